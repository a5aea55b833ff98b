// Decoding the shipped photos: the raw JPEG decoder (QImageReader) at the natural size and at
// the size the photo viewer shows a photo in portrait (720 wide), against the app's graphics
// showing a photo for the first time (empty cache: plan, decode at the shown size, paint).
//
//   bench_decode      BM_RawDecode/natural, BM_RawDecode/shown, BM_AppDecode/shown, BM_FirstShow
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>

#include "bench_main.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

std::vector<std::string> photos(const std::string& resources) {
    std::vector<std::string> out;
    for (const QString& f :
         QDir(QString::fromStdString(resources + "/galeria")).entryList({"???.jpg"}, QDir::Files, QDir::Name))
        out.push_back("galeria/" + f.toStdString());
    return out;
}

void rawDecode(benchmark::State& state, bool shown) {
    sw::HeadlessPlatform p;
    const auto list = photos(p.resourcesDir());
    if (list.empty()) return state.SkipWithError("no photos");
    std::size_t next = 0;
    for (auto _ : state) {
        QImageReader reader(QString::fromStdString(p.resourcesDir() + "/" + list[next++ % list.size()]));
        if (shown) {
            const QSize natural = reader.size();
            reader.setScaledSize(QSize(720, int(std::lround(720.0 * natural.height() / natural.width()))));
        }
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_RawDecodeNatural(benchmark::State& state) { rawDecode(state, false); }
void BM_RawDecodeShown(benchmark::State& state) { rawDecode(state, true); }
BENCHMARK(BM_RawDecodeNatural)->Name("BM_RawDecode/natural")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeShown)->Name("BM_RawDecode/shown")->Unit(benchmark::kMillisecond);

// The app's decode of a photo at the size shown in portrait (720 wide), on the calling thread.
void BM_AppDecodeShown(benchmark::State& state) {
    sw::HeadlessPlatform p;
    const auto list = photos(p.resourcesDir());
    if (list.empty()) return state.SkipWithError("no photos");
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto graphics = std::make_unique<sw::QtGraphics>(p.files());
        const std::string path = list[next++ % list.size()];
        graphics->imageSize(sw::Folder::Resources, path);
        state.ResumeTiming();
        QImage image = graphics->picture(sw::Folder::Resources, path, QSize(720, 720));
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        graphics.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppDecodeShown)->Name("BM_AppDecode/shown")->Unit(benchmark::kMillisecond);

// A photo fitted to the portrait screen's width, painted once with an empty picture cache.
void BM_FirstShow(benchmark::State& state) {
    std::vector<std::string> list;
    QImage target(720, 1280, QImage::Format_ARGB32_Premultiplied);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<sw::HeadlessPlatform>();
        sw::setPlatform(&p->platform());
        if (list.empty()) list = photos(p->resourcesDir());
        auto photo = sw::Image::create(list[next++ % list.size()]);
        photo->xScale = photo->yScale = 720 / photo->width();
        photo->x = 360;
        photo->y = 640;
        p->stage().root().insert(photo);
        state.ResumeTiming();
        QPainter painter(&target);
        p->graphics().paint(painter, p->stage(), QSizeF(720, 1280));
        painter.end();
        state.PauseTiming();
        sw::setPlatform(nullptr);
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
