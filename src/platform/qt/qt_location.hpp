#pragma once
// The location service on Qt Positioning. Three sources:
//   - the platform's default source (geoclue2 on a Linux desktop), with a time-out of our
//     own: when there is no source, or no position arrives in time, an error update is sent
//     (geoclue may be missing or refuse access);
//   - a fixed position (--location LAT,LON): one update at start, then one every second;
//   - an NMEA log (--nmea FILE, or any device): replayed in real time from its time stamps.
// Updates and errors are posted to the event loop; nothing is delivered after stop().

#include <optional>

#include "platform/event_loop.hpp"
#include "platform/services.hpp"

class QIODevice;

namespace sw {

struct LocationOptions {
    std::optional<Point> fixed;  // x = latitude, y = longitude
    std::string nmeaFile;        // replay this NMEA log
    Millis fixedIntervalMs = 1000;
    Millis firstFixTimeoutMs = 20000;  // default source: no position by then is an error
};

class QtLocation : public Location {
public:
    QtLocation(EventLoop& loop, LocationOptions options);
    // Replays NMEA sentences read from device (not owned; must outlive the object).
    QtLocation(EventLoop& loop, QIODevice* nmeaDevice);
    ~QtLocation() override;
    QtLocation(const QtLocation&) = delete;
    QtLocation& operator=(const QtLocation&) = delete;

    void start(std::function<void(const LocationEvent&)> listener) override;
    void stop() override;
    bool isActive() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Parses "LAT,LON" (decimal degrees); nothing when malformed or out of range.
std::optional<Point> parseLatLon(const std::string& text);

}  // namespace sw
