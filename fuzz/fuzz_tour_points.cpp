// A tour-point file's decoding and the nearest-point rules run on what it gives (a position in
// the park, a beacon list).
#include "fuzz_support.hpp"
#include "platform/json_limits.hpp"
#include "site/bluetooth.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = sw::parseJson(fuzz::text(data, size));
    if (!json) return 0;
    auto points = stenwald::tourPointsFromJson(*json);
    if (!points) return 0;
    (void)stenwald::najblizszyPunktGPS(*points, stenwald::Place("", 52.315, 19.76));
    auto devices = sw::Json::parse(R"([{"nazwaPunktu":"STW-C01"},{"nazwaPunktu":"STW-C03"},{"x":1}])");
    (void)stenwald::znajdzNajblizszyPunktBluetooth(*points, devices);
    return 0;
}
