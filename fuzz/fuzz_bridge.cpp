// The Bluetooth bridge's report: decoded, and matched against the centre's tour points.
#include "fuzz_support.hpp"
#include "platform/json_limits.hpp"
#include "site/bluetooth.hpp"
#include "site/tour_points.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Parsed once, on the first input, and reused after that; the third record's adres is a number
    // where the others hold strings.
    static const auto points = stenwald::tourPointsFromJson(sw::parseJson(R"([
        {"nazwa":"Sala 1","adres":"STW-C01"},{"nazwa":"Sala 2","adres":"STW-C02"},{"nazwa":"Sala 3","adres":7}])")
                                                                .value_or(nullptr));
    const auto reading = stenwald::decodeBluetoothReport(fuzz::text(data, size));
    // The search dereferences both values, so it runs only for a device list and points that
    // parsed.
    if (reading.isDeviceList() && points) (void)stenwald::znajdzNajblizszyPunktBluetooth(*points, *reading.result);
    return 0;
}
