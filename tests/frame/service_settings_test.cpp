// The app's service settings: the keys it reads, their defaults and the secret one, as the
// backends receive them through the app's hooks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/start.hpp"
#include "frame/service_settings.hpp"
#include "support/temp_folder.hpp"
#include "support/test_app.hpp"

namespace {

TEST(ServiceSettings, KeysDefaultsAndTheSecretOne) {
    struct Expected {
        const char* key;
        std::optional<std::string> defaultValue;
        bool secret;
    };
    const Expected expected[] = {
        {"weather.apiBase", "https://api.openweathermap.org", false},
        {"weather.iconBase", "https://openweathermap.org", false},
        {"weather.apiKey", std::nullopt, true},
        {"weather.latitude", std::nullopt, false},
        {"weather.longitude", std::nullopt, false},
        {"facebook.appId", std::nullopt, false},
        {"park.webSite", std::nullopt, false},
        {"reservations.email", std::nullopt, false},
        {"connectivity.host", std::nullopt, false},
        {"connectivity.port", "80", false},
        {"connectivity.timeoutSeconds", "10", false},
    };
    const auto settings = stenwald::serviceSettings();
    ASSERT_EQ(settings.size(), std::size(expected));
    for (std::size_t i = 0; i < settings.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(settings[i].key, expected[i].key);
        EXPECT_EQ(settings[i].defaultValue, expected[i].defaultValue);
        EXPECT_EQ(settings[i].secret, expected[i].secret);
    }
    EXPECT_EQ(stenwald::appHooks().settings.size(), settings.size());
}

TEST(ServiceSettings, TheHeadlessAppStartsFromThemWithoutASettingsFile) {
    // A content folder without config.json: the app's defaults, and the environment can set
    // a known key that no file named.
    sw::test::TempFolder resources("stenwald-no-config");
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    setenv("STENWALD_FACEBOOK_APPID", "4242", 1);
    TestApp app(stenwald::appHooks(), options, TestApp::Later);
    unsetenv("STENWALD_FACEBOOK_APPID");
    const sw::Config& config = *app.platform().config;
    EXPECT_EQ(config.get("weather.apiBase"), "https://api.openweathermap.org");
    EXPECT_EQ(config.getInt("connectivity.port", 0), 80);
    EXPECT_EQ(config.getInt("connectivity.timeoutSeconds", 0), 10);
    EXPECT_EQ(config.get("facebook.appId"), "4242");
    EXPECT_FALSE(config.find("weather.apiKey").has_value());

    // The secret one never shows in the dump.
    app.config("weather.apiKey", "fedcba9876543210fedcba9876543210");
    app.platform().console->print("key fedcba9876543210fedcba9876543210");
    EXPECT_EQ(app.dump().dump().find("fedcba9876543210fedcba9876543210"), std::string::npos);
}

}  // namespace
