/*
 * Turns the bridge's report into a reading, a device list into the number of a tour point, and a
 * pixel of the map picture into a pin's position. The map's refresh uses them in that order for an
 * indoor site. A missing report and an unreadable one both end as a message without a result, so
 * isDeviceList has to be asked before the result is used.
 */
#include "site/bluetooth.hpp"

#include "frame/translations.hpp"
#include "platform/json_limits.hpp"

namespace stenwald {

BluetoothReading decodeBluetoothReport(const std::optional<std::string>& text) {
    BluetoothReading reading;
    if (!text) {
        reading.message = tr("BladBleDostepna");
        return reading;
    }
    std::optional<Json> decoded = sw::parseJson(*text);
    if (!decoded || decoded->is_null()) {
        reading.message = tr("BladBleDostepna");
        return reading;
    }
    Json value = std::move(*decoded);
    if (value.is_number()) {
        const double n = value.get<double>();
        const char* key = n == 0   ? "BladBleDostepna"
                          : n == 1 ? "BladBleNieWlaczony"
                          : n == 2 ? "BrakUrzadzen"
                                   : nullptr;
        if (key) reading.message = tr(key);
    }
    // Another number, such as 7, comes out without a message and counts as a device list; the
    // array check in znajdzNajblizszyPunktBluetooth then matches it to nothing.
    reading.result = std::move(value);
    return reading;
}

BluetoothReading odczytUrzadzen() {
    auto* bridge = sw::platform().bluetooth;
    return decodeBluetoothReport(bridge ? bridge->report() : std::nullopt);
}

std::optional<int> znajdzNajblizszyPunktBluetooth(const TourPoints& points, const Json& devices) {
    if (!devices.is_array()) return std::nullopt;
    // The devices' order outranks the points' order: devices B, A with points A, B give 2.
    for (const auto& device : devices) {
        if (!device.is_object()) continue;
        auto id = device.find("nazwaPunktu");
        if (id == device.end() || !id->is_string()) continue;
        const auto& name = id->get_ref<const std::string&>();
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].adres && *points[i].adres == name) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

void ustawPinBluetooth1(const sw::DisplayObject& map, sw::DisplayObject& pin, double px, double py) {
    // The pixel (px, py) of the picture is the point (px, py) of its local frame, whose
    // origin is the picture's top-left corner at natural size.
    const sw::Point onScreen = map.localToContent({px, py});
    // A pin's x and y count in its parent's coordinates, not the screen's.
    const sw::Point local = pin.parent() ? pin.parent()->contentToLocal(onScreen) : onScreen;
    pin.x = local.x;
    pin.y = local.y;
    pin.toFront();
}

}  // namespace stenwald
