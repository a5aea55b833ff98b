#include "frame/service_settings.hpp"

namespace stenwald {

std::vector<sw::Setting> serviceSettings() {
    return {
        {"weather.apiBase", "https://api.openweathermap.org"},
        {"weather.iconBase", "https://openweathermap.org"},
        // The key travels in the weather request's query: never logged, shown or dumped.
        {"weather.apiKey", std::nullopt, /*secret=*/true},
        {"weather.latitude", std::nullopt},
        {"weather.longitude", std::nullopt},
        {"facebook.appId", std::nullopt},
        {"park.webSite", std::nullopt},
        {"reservations.email", std::nullopt},
        {"connectivity.host", std::nullopt},
        {"connectivity.port", "80"},
        {"connectivity.timeoutSeconds", "10"},
    };
}

}  // namespace stenwald
