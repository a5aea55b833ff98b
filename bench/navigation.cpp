// Start-up and navigation timing on the headless backend with the real Qt graphics: from
// nothing to the first painted frame of the menu, and from a tap on a menu tile to the first
// painted frame of the site's home screen (build + lay out + paint), at 720 x 1280.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app/start.hpp"
#include "bench_main.hpp"
#include "platform/headless/driver.hpp"
#include "platform/qt/qt_graphics.hpp"

namespace {

const char* kSettings = R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";

QImage paintFrame(sw::Driver& driver) {
    auto* graphics = dynamic_cast<sw::QtGraphics*>(driver.platform().graphics);
    return graphics->render(*driver.platform().stage, 720, 1280);
}

void StartToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto driver = std::make_unique<sw::Driver>(stenwald::appHooks());
        driver->put("ustawienia.json", kSettings);
        driver->online(false);
        driver->start();
        QImage frame = paintFrame(*driver);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();  // tearing the app down is not start-up
        if (driver->screen() != "menu") state.SkipWithError("the menu was not shown");
        driver.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void TileTapToFirstSiteFrame(benchmark::State& state) {
    sw::Driver driver(stenwald::appHooks());
    driver.put("ustawienia.json", kSettings);
    driver.online(false);
    driver.start();
    driver.wait(500);
    const std::vector<std::string> tiles = {"geoCentrum", "geoTurmina", "geoMorwinia", "geoOrdawice"};
    std::size_t next = 0;
    for (auto _ : state) {
        driver.tap("name:tile." + tiles[next++ % tiles.size()]);  // time 0: switches at once
        QImage frame = paintFrame(driver);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (driver.screen() != "geoObiekt") state.SkipWithError("the site home screen was not shown");
        driver.back();  // to the menu again
        driver.wait(500);
        state.ResumeTiming();
    }
}
BENCHMARK(TileTapToFirstSiteFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
