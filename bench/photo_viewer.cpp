// The photo viewer on the headless backend with the real Qt graphics, at 720 x 1280.
//
// ViewerBuildToFirstFrame: from the navigation to the viewer (what a tap on a thumbnail asks
// for) to the end of its first painted frame, on a visitor's cold path: a new app whose
// picture cache is empty, so the frame decodes the photo shown and its two neighbours. Its
// counter raw_decode_ms is, in the same run, the raw decode of those same three photos with
// the same decoder (Qt's JPEG reader scaling while decoding) at the size the viewer shows them,
// and x_raw_decode the build's time over it (the budget: 1.5).
//
// RawDecodeOfTheViewersPhotos: that raw decode alone.
//
// SwipeWithEveryFramePainted: a swipe to the next photo, the finger's moves and the 400 ms
// slide painted at 60 Hz (32 frames), through the largest gallery and round again; items per
// second are frames per second, and the counters give the resident memory at its highest and
// the decoded bytes held at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImageReader>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/start.hpp"
#include "bench_main.hpp"
#include "gallery/galeria.hpp"
#include "platform/headless/driver.hpp"
#include "platform/qt/qt_graphics.hpp"

namespace {

const char* kSettings = R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";
const std::string kSite = "geoCentrum";  // the largest gallery (24 photos)
constexpr int kPhoto = 12;               // a middle photo: it has both neighbours

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

QImage paintFrame(sw::Driver& driver) {
    auto* graphics = dynamic_cast<sw::QtGraphics*>(driver.platform().graphics);
    return graphics->render(*driver.platform().stage, 720, 1280);
}

std::unique_ptr<sw::Driver> startedApp() {
    auto driver = std::make_unique<sw::Driver>(stenwald::appHooks());
    driver->put("ustawienia.json", kSettings);
    driver->online(false);
    driver->start();
    driver->wait(500);
    return driver;
}

void goToViewer(sw::Driver& driver, int photo) {
    sw::TransitionOptions go;
    go.time = 0;
    go.params = {{"nazwaGalerii", kSite}, {"ktoryObrazek", photo}};
    driver.platform().screens->gotoScreen("geoGaleriaObrazek", go);
    driver.wait(0);
}

// Decodes the photo shown and its neighbours as the viewer shows them: each fitted into
// 720 x (1280 - header) and decoded at that size by the JPEG reader itself.
double rawDecode(const std::string& assets) {
    const auto& photos = *stenwald::galeria().pliki(kSite);
    const double areaH = 1280 - 0.09 * 1280;
    const auto start = Clock::now();
    for (int k = kPhoto - 1; k <= kPhoto + 1; ++k) {
        QImageReader reader(QString::fromStdString(assets + "/" + photos[k - 1]));
        const QSize natural = reader.size();
        const double s = std::min(720.0 / natural.width(), areaH / natural.height());
        reader.setScaledSize(
            QSize(int(std::lround(natural.width() * s)), int(std::lround(natural.height() * s))));
        QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
    }
    return ms(Clock::now() - start);
}

std::string assetsDir(sw::Driver& driver) {
    return driver.platform().files->folderPath(sw::Folder::Resources);
}

void ViewerBuildToFirstFrame(benchmark::State& state) {
    double built = 0, raw = 0;
    for (auto _ : state) {
        auto driver = startedApp();
        raw += rawDecode(assetsDir(*driver));
        const auto start = Clock::now();
        goToViewer(*driver, kPhoto);
        QImage frame = paintFrame(*driver);
        benchmark::DoNotOptimize(frame.constBits());
        const double elapsed = ms(Clock::now() - start);
        state.SetIterationTime(elapsed / 1000);
        built += elapsed;
        if (driver->screen() != "geoGaleriaObrazek") state.SkipWithError("the viewer was not shown");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_decode_ms"] = raw / n;
    state.counters["x_raw_decode"] = raw > 0 ? built / raw : 0;
}
BENCHMARK(ViewerBuildToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void RawDecodeOfTheViewersPhotos(benchmark::State& state) {
    auto driver = startedApp();
    const std::string assets = assetsDir(*driver);
    for (auto _ : state) benchmark::DoNotOptimize(rawDecode(assets));
}
BENCHMARK(RawDecodeOfTheViewersPhotos)->Unit(benchmark::kMillisecond);

double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void SwipeWithEveryFramePainted(benchmark::State& state) {
    auto driver = startedApp();
    goToViewer(*driver, 1);
    paintFrame(*driver);
    const int n = static_cast<int>(stenwald::galeria().pliki(kSite)->size());
    int shown = 1, frames = 0, swipes = 0;
    double peak = residentMB();
    // One swipe: the finger's moves, then the slide, a frame every 16 ms.
    auto swipe = [&] {
        driver->touch(0, sw::TouchPhase::Began, 600, 700);
        for (int i = 1; i <= 6; ++i) {
            driver->wait(16);
            driver->touch(0, sw::TouchPhase::Moved, 600 - 50 * i, 700);
            paintFrame(*driver);
            ++frames;
        }
        driver->touch(0, sw::TouchPhase::Ended, 300, 700);
        for (int i = 0; i < 26; ++i) {
            driver->wait(16);
            paintFrame(*driver);
            ++frames;
        }
    };
    for (auto _ : state) {
        swipe();
        ++swipes;
        if (++shown == n) {
            state.PauseTiming();
            peak = std::max(peak, residentMB());
            driver->wait(1000);
            // The viewer is current: leave it for the grid and come back at photo 1.
            sw::TransitionOptions go;
            go.time = 0;
            go.params = {{"nazwaGal", kSite}};
            driver->platform().screens->gotoScreen("geoGaleria", go);
            driver->wait(0);
            goToViewer(*driver, 1);
            shown = 1;
            state.ResumeTiming();
        }
    }
    peak = std::max(peak, residentMB());
    auto* graphics = dynamic_cast<sw::QtGraphics*>(driver->platform().graphics);
    state.counters["frames_per_swipe"] = swipes ? double(frames) / swipes : 0;
    state.counters["rss_MB"] = peak;
    state.counters["cache_MB"] = double(graphics->cacheBytesUsed()) / (1024 * 1024);
    state.SetItemsProcessed(frames);
}
BENCHMARK(SwipeWithEveryFramePainted)->Unit(benchmark::kMillisecond)->Iterations(46);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
