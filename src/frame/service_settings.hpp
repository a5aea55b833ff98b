#pragma once
// The app's settings for outside services (assets/config.json, STENWALD_* variables,
// --config KEY=VALUE): every key that it reads, with its built-in default where it has one.

#include <vector>

#include "platform/config.hpp"

namespace stenwald {

// weather.apiBase, weather.iconBase, weather.apiKey (secret), weather.latitude,
// weather.longitude, facebook.appId, park.webSite, reservations.email, connectivity.host,
// connectivity.port (80), connectivity.timeoutSeconds (10).
std::vector<sw::Setting> serviceSettings();

}  // namespace stenwald
