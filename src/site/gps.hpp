#pragma once
// The module `gps`: the app's location service. While a screen needs the visitor's position
// it listens to the platform's location updates and keeps the last good one; it holds the
// list of places `miejscaGPS` (the visitor first, then the park's sites) and computes
// great-circle distances.
//
// The module belongs to the app object of the run (`gps()`, registered by
// registerSiteScreens), so each start of the app begins with a fresh one: no visitor
// position, listening off, the site entries copied from `params_`.

#include <optional>
#include <string>
#include <vector>

#include "frame/app_object.hpp"
#include "frame/globals.hpp"

namespace stenwald {

// A place record: a label (never shown) and a position in decimal degrees, each coordinate
// absent while there is no value.
struct Place {
    std::string ort;
    std::optional<double> latitude, longitude;

    Place() = default;
    Place(std::string label, std::optional<double> lat, std::optional<double> lon)
        : ort(std::move(label)), latitude(lat), longitude(lon) {}
    Place(const GeoPoint& p) : latitude(p.latitude), longitude(p.longitude) {}  // NOLINT: implicit by design
    bool known() const { return latitude.has_value() && longitude.has_value(); }
};

class Gps {
public:
    Gps() { resetForStart(); }

    // The last good location update (each absent until the first one; deactivate leaves them).
    std::optional<double> latitude, longitude, altitude, accuracy, speed, direction, time;

    // The places: 1 "current" (the visitor), then each site of the park in its order, by its
    // place name (index 0.. here). The visitor's position is known when entry 1 has both
    // coordinates.
    const std::vector<Place>& miejscaGPS();
    // Entry 1 of miejscaGPS.
    const Place& visitor() { return miejscaGPS().front(); }
    bool positionKnown() { return visitor().known(); }

    // Great-circle distance in metres (haversine on a sphere of 6367000 m); 0 when any of
    // the four coordinates is absent.
    static double distance(const Place& a, const Place& b);
    // The distance as display text: "1499 m", "1 km  500 m", "2 km ".
    static std::string distancetx(const Place& a, const Place& b);
    // The text of a distance in metres (the rule of distancetx).
    static std::string distanceText(double metres);

    // Starts listening to location updates (platform default accuracy and rate); keeps the
    // position it has.
    void activate();
    // Stops listening, then reset().
    void deactivate();
    // Forgets the visitor's position (clears entry 1's coordinates).
    void reset();
    bool isActive() const { return active_; }

    // Puts the module in the state of a fresh start of the app.
    void resetForStart();

    // The update handler (public for the platform's listener).
    void handleUpdate(const sw::LocationEvent& event);

private:
    std::vector<Place> places_;
    bool active_ = false;
};

// The location service of the current run.
inline Gps& gps() { return app().get<Gps>(); }

}  // namespace stenwald
