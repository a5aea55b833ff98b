// Painting the display graph of a steady screen (budget: under 8 ms a frame): every screen
// as a visitor reaches it, in both orientations, at 720 x 1280 pixels and at the desktop's
// default window of 450 x 800 (landscape: 1280 x 720 and 800 x 450), and a synthetic heavy
// tree (a grid of photo thumbnails, a long text, rotated and stretched pictures, nested
// clipping containers) at 720 x 1280.
//
//   bench_paint_bench [--benchmark_filter=...]     BM_PaintScreen/NAME/ORIENTATION/WxH
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdlib>

#include "app/start.hpp"
#include "bench_main.hpp"
#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

void paintFrames(benchmark::State& state, sw::HeadlessPlatform& p, int w = 720, int h = 1280) {
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&target);  // the first frame decodes the pictures: not measured
        p.graphics().paint(warm, p.stage(), QSizeF(w, h));
    }
    for (auto _ : state) {
        QPainter painter(&target);
        p.graphics().paint(painter, p.stage(), QSizeF(w, h));
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["objects"] = 0;
    std::function<int(const sw::DisplayObject&)> count = [&](const sw::DisplayObject& o) {
        int n = 1;
        if (auto* g = o.asGroup())
            for (std::size_t i = 0; i < g->numChildren(); ++i) n += count(*g->child(i));
        return n;
    };
    state.counters["objects"] = count(p.stage().root());
}

// Screen parameters that every screen of a site reads, for the Turmina reserve and its
// first photo; screens take the ones they know.
sw::Json siteParams() {
    return sw::Json{{"sceneName", "geoTurmina"},    {"root", "geoTurmina"},   {"nazwaGal", "geoTurmina"},
                    {"nazwaGalerii", "geoTurmina"}, {"parent", "geoTurmina"}, {"ktoryObrazek", 1}};
}

// A screen of the app reached by a navigation, painted at w x h pixels.
void paintScreen(benchmark::State& state, const std::string& screen, const sw::Json& params, bool landscape,
                 int w, int h) {
    sw::Driver driver(stenwald::appHooks());
    if (landscape) driver.size(1280, 720);
    driver.start();
    driver.wait(2000);
    if (screen != "menu") {
        auto& p = driver.headless();
        if (!p.screens().isRegistered(screen)) {
            state.SkipWithError(("screen not registered: " + screen).c_str());
            return;
        }
        p.loop().runGuarded([&] { p.screens().gotoScreen(screen, {"crossFade", 0, params}); });
        driver.wait(2000);
    }
    paintFrames(state, driver.headless(), w, h);
}

// A tree heavier than any screen: 60 thumbnails in a clipped grid, 60 lines of text, four
// full-width photos (one rotated, one stretched on one axis), embossed titles.
void BM_PaintHeavyTree(benchmark::State& state) {
    sw::Driver driver(sw::AppHooks{});
    auto& p = driver.headless();
    auto& root = p.stage().root();
    p.stage().setBackground({0.1, 0.1, 0.1, 1});

    QStringList thumbs = QDir(QString::fromStdString(p.resourcesDir() + "/galeria"))
                             .entryList({"*_g.jpg"}, QDir::Files, QDir::Name);
    QStringList photos = QDir(QString::fromStdString(p.resourcesDir() + "/galeria"))
                             .entryList({"???.jpg"}, QDir::Files, QDir::Name);
    if (thumbs.isEmpty() || photos.isEmpty()) {
        state.SkipWithError("no gallery pictures in the assets");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        auto photo = sw::Image::create("galeria/" + photos[i % photos.size()].toStdString());
        if (photo->width() > 0) photo->xScale = photo->yScale = 720 / photo->width();
        photo->x = 360;
        photo->y = 200 + i * 300;
        if (i == 1) photo->rotation = 8;
        if (i == 2) photo->yScale *= 1.3;
        photo->alpha = i == 3 ? 0.6 : 1;
        root.insert(photo);
    }
    auto grid = sw::Container::create(720, 1000);
    grid->x = 360;
    grid->y = 700;
    grid->background = sw::Color{1, 1, 1, 1};
    root.insert(grid);
    for (int i = 0; i < 60; ++i) {
        auto cell = sw::Container::create(170, 170);
        cell->anchorX = cell->anchorY = 0;
        cell->x = 8 + (i % 4) * 178;
        cell->y = 8 + (i / 4) * 178 - 400;
        auto thumb = sw::Image::create("galeria/" + thumbs[i % thumbs.size()].toStdString());
        if (thumb->width() > 0)
            thumb->xScale = thumb->yScale = 170 / std::min(thumb->width(), thumb->height());
        thumb->x = 85;
        thumb->y = 85;
        cell->insert(thumb);
        grid->insert(cell);
    }
    auto text = sw::Group::create();
    for (int i = 0; i < 60; ++i) {
        sw::TextOptions o;
        o.text = "Line " + std::to_string(i) + ": the reserve's rocks were laid down in a warm shallow sea";
        o.font = i % 3 == 0 ? "Roboto-Bold" : "Roboto-Regular";
        o.fontSize = 20;
        o.width = 680;
        auto line = sw::Text::create(o);
        line->anchorY = 0;
        line->x = 360;
        line->y = 20 + i * 21;
        line->fill = sw::Color::grey(0.1);
        text->insert(line);
    }
    root.insert(text);
    for (int i = 0; i < 6; ++i) {
        sw::TextOptions o;
        o.text = "MORWINIA";
        o.font = "Roboto-Bold";
        o.fontSize = 46;
        auto title = sw::Text::createEmbossed(o);
        title->x = 200;
        title->y = 100 + i * 200;
        root.insert(title);
    }
    paintFrames(state, p);
}

}  // namespace

BENCHMARK(BM_PaintHeavyTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithQt(argc, argv, [] {
        // One benchmark per registered screen, so that every screen added to the app is measured.
        std::vector<std::string> screens;
        {
            sw::Driver probe(stenwald::appHooks());
            probe.start();
            screens = probe.headless().screens().registeredNames();
        }
        struct Target {
            const char* name;
            bool landscape;
            int w, h;
        };
        const Target targets[] = {{"portrait/720x1280", false, 720, 1280},
                                  {"landscape/1280x720", true, 1280, 720},
                                  {"portrait/450x800", false, 450, 800},
                                  {"landscape/800x450", true, 800, 450}};
        for (const std::string& screen : screens)
            for (const Target& t : targets)
                benchmark::RegisterBenchmark(
                    ("BM_PaintScreen/" + screen + "/" + t.name).c_str(),
                    [screen, t](benchmark::State& state) {
                        paintScreen(state, screen, screen == "menu" ? sw::Json::object() : siteParams(),
                                    t.landscape, t.w, t.h);
                    })
                    ->Unit(benchmark::kMillisecond);
    });
}
