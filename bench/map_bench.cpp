// The site map's position refresh where it runs most often: at every 10 ms step of a fling
// (the map moves, the position is read again and every pin is placed anew) and at every touch
// event of a drag. On the headless backend over the shipped resources, at the centre (a beacon
// report of 8 devices read and matched at each refresh) and at Turmina (a known position).
// Budget: the refresh during a fling within 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "app/start.hpp"
#include "bench_main.hpp"
#include "frame/globals.hpp"
#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

const char* kSettings = R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";

// 7 beacons that stand at no tour point, then the one of the centre's point 3: the matching
// walks the whole list.
std::string centreReport() {
    std::ifstream in(std::string(STENWALD_ASSETS_DIR) + "/zwiedzanie/centrumPunkty.json");
    const sw::Json points = sw::Json::parse(in);
    sw::Json list = sw::Json::array();
    for (int i = 0; i < 7; ++i)
        list.push_back({{"nazwaPunktu", "FF:FF:" + std::to_string(i)}, {"rssi", -40}});
    list.push_back({{"nazwaPunktu", points.at(2).at("adres")}, {"rssi", -70}});
    return list.dump();
}

// The map of a site, zoomed in to scale 3 so that flings have room both ways.
std::unique_ptr<sw::Driver> openMap(const std::string& key) {
    auto driver = std::make_unique<sw::Driver>(stenwald::appHooks());
    driver->put("ustawienia.json", kSettings);
    driver->online(false);
    driver->start();
    driver->bridge(centreReport());
    driver->location(52.2950, 19.7985);
    stenwald::gotoScreen("geoMap", {{"root", key}});
    driver->wait(1500);
    for (int i = 0; i < 6; ++i) driver->tap("name:map.zoomIn");
    return driver;
}

// A swipe of 100 units in 50 ms one way or the other: a fling of 40 units a step.
void swipe(sw::Driver& driver, bool right) {
    const double from = right ? 300 : 400, to = right ? 400 : 300;
    driver.touch(0, sw::TouchPhase::Began, from, 700);
    driver.wait(50);
    driver.touch(0, sw::TouchPhase::Moved, to, 700);
    driver.touch(0, sw::TouchPhase::Ended, to, 700);
}

// One fling step: 10 ms of virtual time, in which the fling timer moves the map, refreshes the
// position and places the pins. A new swipe (not timed) starts a fling whenever the last one
// is near its end.
void FlingStepWithRefresh(benchmark::State& state, const std::string& key) {
    auto driver = openMap(key);
    if (driver->screen() != "geoMap") state.SkipWithError("the map was not shown");
    // The steps measured are those of a running fling: the map moves at each of them.
    swipe(*driver, true);
    const double before = driver->find("name:map.picture")->x;
    driver->wait(10);
    if (driver->find("name:map.picture")->x == before) state.SkipWithError("the swipe started no fling");
    driver->wait(1000);
    int left = 0;
    bool right = true;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            swipe(*driver, right);
            right = !right;
            left = 40;  // 40 x 0.9^40 > 0.1: the fling is still going after 40 steps
            state.ResumeTiming();
        }
        driver->wait(10);
        --left;
    }
}
BENCHMARK_CAPTURE(FlingStepWithRefresh, centre, std::string("geoCentrum"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FlingStepWithRefresh, turmina, std::string("geoTurmina"))->Unit(benchmark::kMicrosecond);

// One move event of a one-finger drag (the map follows, then the refresh and the pins).
void DragMoveWithRefresh(benchmark::State& state, const std::string& key) {
    auto driver = openMap(key);
    driver->touch(0, sw::TouchPhase::Began, 360, 700);
    double x = 360;
    for (auto _ : state) {
        x = x == 360 ? 340 : 360;
        driver->touch(0, sw::TouchPhase::Moved, x, 700);
    }
    driver->touch(0, sw::TouchPhase::Ended, x, 700);
}
BENCHMARK_CAPTURE(DragMoveWithRefresh, centre, std::string("geoCentrum"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DragMoveWithRefresh, turmina, std::string("geoTurmina"))->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
