#pragma once
// Settings for outside services, by dotted keys ("weather.apiKey"). Loaded from
// assets/config.json, then overridden by environment variables (STENWALD_ + the key in upper
// case with "_" for ".": STENWALD_WEATHER_APIKEY) and by --config KEY=VALUE options.
// Values are never logged; isSecret() tells which keys must never be shown.

#include <map>
#include <optional>

#include "platform/types.hpp"

namespace sw {

class Config {
public:
    // The built-in defaults: weather.apiBase https://api.openweathermap.org, weather.iconBase
    // https://openweathermap.org, connectivity.port 80, connectivity.timeoutSeconds 10.
    Config();

    // Merges a JSON object: nested objects give dotted keys ({"weather":{"apiKey":..}} and
    // {"weather.apiKey":..} are the same); numbers and booleans are kept as their JSON text.
    // False when the text is not a JSON object (nothing is changed then).
    bool loadJson(const std::string& text);
    // Applies STENWALD_* variables of an environment block (entries "NAME=VALUE").
    void applyEnvironment(const std::vector<std::string>& environment);
    void applyEnvironment();  // of this process

    void set(const std::string& key, const std::string& value);
    std::optional<std::string> find(const std::string& key) const;
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;
    double getDouble(const std::string& key, double fallback) const;
    std::vector<std::string> keys() const;

    static bool isSecret(const std::string& key);           // weather.apiKey
    static std::string environmentName(const std::string& key);  // STENWALD_WEATHER_APIKEY

private:
    std::map<std::string, std::string> values_;
};

}  // namespace sw
