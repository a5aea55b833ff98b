#include <gtest/gtest.h>

#include <set>

#include "platform/config.hpp"
#include "platform/services.hpp"

namespace sw {
namespace {

TEST(Config, DefaultsForTheOutsideServices) {
    Config c;
    EXPECT_EQ(c.get("weather.apiBase"), "https://api.openweathermap.org");
    EXPECT_EQ(c.get("weather.iconBase"), "https://openweathermap.org");
    EXPECT_EQ(c.getInt("connectivity.port", 0), 80);
    EXPECT_EQ(c.getInt("connectivity.timeoutSeconds", 0), 10);
    EXPECT_FALSE(c.find("weather.apiKey").has_value());
    EXPECT_EQ(c.get("weather.apiKey", "none"), "none");
}

TEST(Config, FileThenEnvironmentThenOptions) {
    Config c;
    ASSERT_TRUE(c.loadJson(R"({"weather": {"apiKey": "from-file", "latitude": 50.25},
                               "connectivity.port": 8080, "park": {"webSite": "https://park.example"},
                               "flag": true})"));
    EXPECT_EQ(c.get("weather.apiKey"), "from-file");
    EXPECT_EQ(c.get("weather.latitude"), "50.25");  // numbers keep their JSON text
    EXPECT_DOUBLE_EQ(c.getDouble("weather.latitude", 0), 50.25);
    EXPECT_EQ(c.getInt("connectivity.port", 0), 8080);
    EXPECT_EQ(c.get("flag"), "true");
    EXPECT_EQ(c.get("weather.apiBase"), "https://api.openweathermap.org");  // untouched default

    c.applyEnvironment({"STENWALD_WEATHER_APIKEY=from-env", "STENWALD_CONNECTIVITY_TIMEOUTSECONDS=3",
                        "STENWALD_FACEBOOK_APPID=123", "PATH=/usr/bin", "STENWALD_BROKEN", "OTHER_WEATHER_APIKEY=x"});
    EXPECT_EQ(c.get("weather.apiKey"), "from-env");
    EXPECT_EQ(c.getInt("connectivity.timeoutSeconds", 0), 3);
    EXPECT_EQ(c.get("facebook.appId"), "123");  // a known key that the file did not have

    c.set("weather.apiKey", "from-option");
    EXPECT_EQ(c.get("weather.apiKey"), "from-option");
    const auto keys = c.keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).count("park.webSite"), 1u);
}

TEST(Config, RejectsWhatIsNotAnObject) {
    for (const char* text : {"", "[1,2]", "\"text\"", "{broken", "42"}) {
        Config c;
        c.set("weather.apiKey", "kept");
        EXPECT_FALSE(c.loadJson(text)) << text;
        EXPECT_EQ(c.get("weather.apiKey"), "kept");
    }
}

// flatten() and dump() recurse per level: a file nested deeper than the JSON depth limit is
// refused as not JSON before either runs, and one at the limit is read as usual.
TEST(Config, NestingIsLimited) {
    const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
    for (const std::string& text :
         {R"({"weather":{"apiKey":"x","deep":)" + deep + "}}", std::string(100000, '{')}) {
        Config c;
        c.set("weather.apiKey", "kept");
        EXPECT_FALSE(c.loadJson(text));
        EXPECT_EQ(c.get("weather.apiKey"), "kept");
    }
    std::string atLimit = R"("v")", key = "a";
    for (int i = 0; i < 64; ++i) atLimit = R"({"a":)" + atLimit + "}";
    for (int i = 1; i < 64; ++i) key += ".a";
    Config c;
    ASSERT_TRUE(c.loadJson(atLimit));
    EXPECT_EQ(c.get(key), "v");
}

TEST(Config, NumbersThatDoNotParseFallBack) {
    Config c;
    c.set("connectivity.port", "eighty");
    c.set("weather.longitude", "18.5x");
    EXPECT_EQ(c.getInt("connectivity.port", 80), 80);
    EXPECT_DOUBLE_EQ(c.getDouble("weather.longitude", 1.5), 1.5);
    EXPECT_EQ(c.getInt("missing", -1), -1);
}

TEST(Config, NamesAndSecrets) {
    EXPECT_EQ(Config::environmentName("weather.apiKey"), "STENWALD_WEATHER_APIKEY");
    EXPECT_EQ(Config::environmentName("connectivity.timeoutSeconds"), "STENWALD_CONNECTIVITY_TIMEOUTSECONDS");
    EXPECT_TRUE(Config::isSecret("weather.apiKey"));
    EXPECT_FALSE(Config::isSecret("weather.apiBase"));
}

// The small helpers of the service interfaces.
TEST(ServiceHelpers, SafeRelativePaths) {
    const std::pair<const char*, bool> cases[] = {
        {"ustawienia.json", true},
        {"galeria/panoramy/p1.jpg", true},
        {"a..b/c.txt", true},
        {"./x.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"a\\..\\x", false},
        {"C:/x", false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(isSafeRelativePath(path), safe) << path;
}

TEST(ServiceHelpers, SeededRandomRepeatsItsDraws) {
    auto a = makeStandardRandom(7);
    auto b = makeStandardRandom(7);
    std::vector<int> drawsA, drawsB;
    for (int i = 0; i < 20; ++i) {
        drawsA.push_back(a->uniform(1, 6));
        drawsB.push_back(b->uniform(1, 6));
    }
    EXPECT_EQ(drawsA, drawsB);
    for (int d : drawsA) {
        EXPECT_GE(d, 1);
        EXPECT_LE(d, 6);
    }
    a->seed(7);
    EXPECT_EQ(a->uniform(1, 6), drawsA.front());
    const double u = a->uniform01();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
}

}  // namespace
}  // namespace sw
