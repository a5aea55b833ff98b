// The cost of one beacon reading, as the site map makes it every 10 ms during a fling: the
// bridge's report decoded (odczytUrzadzen) and matched to the centre's tour points
// (znajdzNajblizszyPunktBluetooth). Budget: well under 1 ms for the whole refresh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench_main.hpp"
#include "frame/globals.hpp"
#include "platform/headless/headless_platform.hpp"
#include "site/bluetooth.hpp"

namespace {

// Built by appending: GCC 12 at -O3 gives a false -Wrestrict on "literal" + std::string.
std::string label(const char* prefix, int n) {
    std::string s(prefix);
    s.append(std::to_string(n));
    return s;
}

std::string report(int devices) {
    sw::Json list = sw::Json::array();
    for (int i = 0; i < devices; ++i)
        list.push_back(
            {{"nazwaPunktu", label("C3:00:00:00:00:", 10 + i)}, {"rssi", -40 - i}, {"txPower", -59}});
    return list.dump();
}

stenwald::TourPoints centrePoints(int count) {
    sw::Json points = sw::Json::array();
    for (int i = 0; i < count; ++i)
        points.push_back({{"nazwaPunktu", label("Punkt ", i + 1)},
                          {"opis", "Opis"},
                          {"nazwaZdjecia", "c01_z.jpg"},
                          {"x", 100 + i},
                          {"y", 200 + i},
                          {"adres", label("C3:00:00:00:00:", 10 + i)}});
    return *stenwald::tourPointsFromJson(points);
}

struct Installed {
    sw::HeadlessPlatform headless;
    Installed() { sw::setPlatform(&headless.platform()); }
    ~Installed() { sw::setPlatform(nullptr); }
};

// A reading of a report with range(0) devices in it.
void BM_odczytUrzadzen(benchmark::State& state) {
    Installed installed;
    installed.headless.bridge().text = report(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto reading = stenwald::odczytUrzadzen();
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_odczytUrzadzen)->Arg(1)->Arg(8)->Arg(32);

// A message reading (Bluetooth switched off).
void BM_odczytUrzadzenMessage(benchmark::State& state) {
    Installed installed;
    installed.headless.bridge().text = label("", 1);  // "1": Bluetooth switched off
    for (auto _ : state) {
        auto reading = stenwald::odczytUrzadzen();
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_odczytUrzadzenMessage);

// The whole refresh: read, then match against 20 tour points; the matching beacon is the
// last of range(0) devices (the worst case).
void BM_nearestPointRefresh(benchmark::State& state) {
    Installed installed;
    const int devices = static_cast<int>(state.range(0));
    sw::Json list = sw::Json::array();
    for (int i = 0; i < devices - 1; ++i)
        list.push_back({{"nazwaPunktu", label("FF:FF:", i)}, {"rssi", -40}});
    list.push_back({{"nazwaPunktu", "C3:00:00:00:00:29"}, {"rssi", -90}});
    installed.headless.bridge().text = list.dump();
    const auto points = centrePoints(20);
    for (auto _ : state) {
        auto reading = stenwald::odczytUrzadzen();
        auto n = reading.isDeviceList() ? stenwald::znajdzNajblizszyPunktBluetooth(points, *reading.result)
                                        : std::nullopt;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_nearestPointRefresh)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
