/*
 * Feeds platform location updates into an optional visitor position and measures distances between
 * places. activate subscribes handleUpdate, which copies a complete update into the public fields
 * and into the first entry of places_; deactivate ends that flow and clears the entry alone. The
 * visitor is reached through front(), so resetForStart has to put that entry in before the sites.
 */
#include "site/gps.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frame/translations.hpp"

namespace stenwald {

namespace {

constexpr double kEarthRadius = 6367000.0;

long long roundHalfUp(double x) { return static_cast<long long>(std::floor(x + 0.5)); }

}  // namespace

void Gps::resetForStart() {
    latitude = longitude = altitude = accuracy = speed = direction = time = std::nullopt;
    active_ = false;
    places_ = {Place("current", std::nullopt, std::nullopt)};
    for (const auto& key : siteKeys()) {
        const SiteRecord& site = *findSite(key);
        places_.emplace_back(site.placeName, site.locGPS.latitude, site.locGPS.longitude);
    }
}

const std::vector<Place>& Gps::miejscaGPS() {
    return places_;
}

double Gps::distance(const Place& a, const Place& b) {
    if (!a.known() || !b.known()) return 0;
    const double k = std::numbers::pi / 180.0;
    const double s1 = std::sin(k * (*a.latitude - *b.latitude) / 2);
    const double s2 = std::sin(k * (*a.longitude - *b.longitude) / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would return
    // NaN; min caps it.
    const double c =
        2 * std::asin(std::min(
                1.0, std::sqrt(s1 * s1 + std::cos(k * *a.latitude) * std::cos(k * *b.latitude) * s2 * s2)));
    return std::fabs(kEarthRadius * c);
}

std::string Gps::distanceText(double d) {
    if (d < 1500) return std::to_string(roundHalfUp(d)) + " m";
    // Subtracting 0.5 turns the rounding into a floor: 1500 m gives km 1 and m 500.
    const long long km = roundHalfUp(d / 1000 - 0.5);
    const long long m = roundHalfUp(d - 1000.0 * static_cast<double>(km));
    // The rest can round up to a full kilometre: 2999.6 m gives km 2 and m 1000, shown as "3 km ".
    if (m == 0 || m == 1000) return std::to_string(km + m / 1000) + " km ";
    return std::to_string(km) + " km  " + std::to_string(m) + " m";
}

std::string Gps::distancetx(const Place& a, const Place& b) { return distanceText(distance(a, b)); }

void Gps::activate() {
    active_ = true;
    sw::platform().location->start([this](const sw::LocationEvent& e) { handleUpdate(e); });
}

void Gps::deactivate() {
    if (sw::hasPlatform() && sw::platform().location) sw::platform().location->stop();
    active_ = false;
    reset();
}

void Gps::reset() {
    places_.front().latitude.reset();
    places_.front().longitude.reset();
}

void Gps::handleUpdate(const sw::LocationEvent& event) {
    if (!active_) return;  // a late update after stop()
    if (event.errorMessage) {
        const std::string& text = tr("BladGPS");
        sw::platform().alerts->show(text, text, {"OK"});
        return;
    }
    // An update lacking either coordinate is ignored, so the previous position stays.
    if (event.latitude && event.longitude) {
        latitude = event.latitude;
        longitude = event.longitude;
        altitude = event.altitude;
        accuracy = event.accuracy;
        speed = event.speed;
        direction = event.direction;
        time = event.time;
        places_.front().latitude = latitude;
        places_.front().longitude = longitude;
    }
    // On the simulator the fields keep the update, but positionKnown() stays false.
    if (globals.isSimulator) {
        places_.front().latitude.reset();
        places_.front().longitude.reset();
    }
}

}  // namespace stenwald
