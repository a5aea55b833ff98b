#pragma once
// Bluetooth LE beacon positioning at the education centre: reading the app's native bridge,
// matching the nearest reported beacon to a tour point, and placing a pin on the centre's map
// picture at a tour point's pixel position.

#include <optional>
#include <string>

#include "frame/globals.hpp"
#include "site/tour_points.hpp"

namespace stenwald {

// One reading of the bridge: a result (the bridge's decoded JSON value) and/or a localised
// message. No text, text that is not JSON and JSON null give no result and the message
// BladBleDostepna; the numbers 0, 1, 2 give themselves with BladBleDostepna,
// BladBleNieWlaczony, BrakUrzadzen; anything else is a device list without a message.
struct BluetoothReading {
    std::optional<Json> result;
    std::optional<std::string> message;

    // A result that is present and is none of 0, 1 and 2.
    bool isDeviceList() const { return result.has_value() && !message.has_value(); }
};

// Reads platform().bluetooth->report() once. Cheap: it is called every 10 ms during a map
// fling (see bench/bluetooth_bench.cpp).
BluetoothReading odczytUrzadzen();
// The same decoding for a given bridge answer (nullopt: no bridge).
BluetoothReading decodeBluetoothReport(const std::optional<std::string>& text);

// The number (from 1) of the tour point at the nearest reported beacon: for each device in
// list order, the first point in file order whose `adres` equals the device's `nazwaPunktu`.
// Absent when no device matches a point. Devices without a string `nazwaPunktu`, points
// without a string `adres` and a value that is not an array match nothing.
std::optional<int> znajdzNajblizszyPunktBluetooth(const TourPoints& points, const Json& devices);

// Places pin's centre on the pixel (px, py) of the map picture (pixels of its natural size
// from its top-left corner), at whatever scale and position the picture has, and brings the
// pin to the front. The same on every platform.
void ustawPinBluetooth1(const sw::DisplayObject& map, sw::DisplayObject& pin, double px, double py);

}  // namespace stenwald
