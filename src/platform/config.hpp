#pragma once
// Settings for outside services, by dotted keys ("weather.apiKey"). Loaded from
// assets/config.json, then overridden by environment variables (STENWALD_ + the key in upper
// case with "_" for ".": STENWALD_WEATHER_APIKEY) and by --config KEY=VALUE options.
// Values are never logged; isSecret() tells which keys must never be shown.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace sw {

// One setting that the app reads: its dotted key, its built-in default (none: unset until a
// file, the environment or an option gives it) and whether its value is a secret (never
// logged or shown). The app hands its list to the backend (AppHooks::settings).
struct Setting {
    std::string key;
    std::optional<std::string> defaultValue;
    bool secret = false;
};

class Config {
public:
    // Starts from the defaults of the known settings; their keys are also the ones that
    // environment variables can set before any file names them.
    explicit Config(std::vector<Setting> known = {});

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
    // The whole value as a number, whatever the process's locale; the fallback when the key
    // is missing or its value is not wholly a number ("80x", "", " 80").
    int getInt(const std::string& key, int fallback) const;
    double getDouble(const std::string& key, double fallback) const;
    std::vector<std::string> keys() const;

    bool isSecret(const std::string& key) const;                 // a known setting marked secret
    static std::string environmentName(const std::string& key);  // STENWALD_WEATHER_APIKEY

private:
    std::vector<Setting> known_;
    std::map<std::string, std::string> values_;
};

}  // namespace sw
