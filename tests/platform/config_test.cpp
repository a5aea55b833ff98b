/*
 * Checks how settings are gathered and read, and then a few small helpers for paths, URLs and
 * random numbers. Values reach a Config in layers, the app's defaults, a JSON file, the
 * environment and single options, and a later layer replaces what an earlier one set under the
 * same dotted key. Values are kept as text and turned into numbers when read, with the caller's
 * fallback for text that is no number. Each test builds its own Config, so none depends on
 * another; the decimal comma test also changes the locale for its duration.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/config.hpp"
#include "platform/services.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

// Settings as an app hands them over: keys, defaults, one secret.
const std::vector<Setting> kSettings = {
    {"weather.apiBase", "https://api.openweathermap.org"},
    {"weather.iconBase", "https://openweathermap.org"},
    {"weather.apiKey", std::nullopt, true},
    {"weather.latitude", std::nullopt},
    {"facebook.appId", std::nullopt},
    {"park.webSite", std::nullopt},
    {"connectivity.port", "80"},
    {"connectivity.timeoutSeconds", "10"},
};

TEST(Config, DefaultsComeFromTheKnownSettings) {
    Config c(kSettings);
    EXPECT_EQ(c.get("weather.apiBase"), "https://api.openweathermap.org");
    EXPECT_EQ(c.get("weather.iconBase"), "https://openweathermap.org");
    // The fallback is 0, so 80 can only come from the app's list.
    EXPECT_EQ(c.getInt("connectivity.port", 0), 80);
    EXPECT_EQ(c.getInt("connectivity.timeoutSeconds", 0), 10);
    // A key can be known and still have no value: find() is then empty and get() returns the
    // caller's fallback.
    EXPECT_FALSE(c.find("weather.apiKey").has_value());
    EXPECT_EQ(c.get("weather.apiKey", "none"), "none");

    // Without the app's list there is no default, and no key for the environment to set.
    Config bare;
    EXPECT_TRUE(bare.keys().empty());
    // A variable's name has lost the capitals of the key, so APIKEY can be matched to apiKey only
    // through the list of known keys. Without a list the variable is ignored.
    bare.applyEnvironment({"STENWALD_WEATHER_APIKEY=x"});
    EXPECT_FALSE(bare.find("weather.apiKey").has_value());
}

TEST(Config, FileThenEnvironmentThenOptions) {
    Config c(kSettings);
    // Nested objects and keys already written with dots end up under the same kind of name, so
    // both forms can stand in one file. A key the app did not list, such as flag, is kept too.
    ASSERT_TRUE(c.loadJson(R"({"weather": {"apiKey": "from-file", "latitude": 50.25},
                               "connectivity.port": 8080, "park": {"webSite": "https://park.example"},
                               "flag": true})"));
    EXPECT_EQ(c.get("weather.apiKey"), "from-file");
    EXPECT_EQ(c.get("weather.latitude"), "50.25");  // numbers keep their JSON text
    EXPECT_DOUBLE_EQ(c.getDouble("weather.latitude", 0), 50.25);
    EXPECT_EQ(c.getInt("connectivity.port", 0), 8080);
    EXPECT_EQ(c.get("flag"), "true");
    EXPECT_EQ(c.get("weather.apiBase"), "https://api.openweathermap.org");  // untouched default

    // The last three entries must change nothing: one has no prefix, one has the prefix but no
    // equals sign, and one ends like a real setting under another prefix. Were the last accepted,
    // the key would read x below.
    c.applyEnvironment({"STENWALD_WEATHER_APIKEY=from-env", "STENWALD_CONNECTIVITY_TIMEOUTSECONDS=3",
                        "STENWALD_FACEBOOK_APPID=123", "PATH=/usr/bin", "STENWALD_BROKEN", "OTHER_WEATHER_APIKEY=x"});
    EXPECT_EQ(c.get("weather.apiKey"), "from-env");
    EXPECT_EQ(c.getInt("connectivity.timeoutSeconds", 0), 3);
    EXPECT_EQ(c.get("facebook.appId"), "123");  // a known key that the file did not have

    c.set("weather.apiKey", "from-option");
    EXPECT_EQ(c.get("weather.apiKey"), "from-option");
    // The keys are put in a set so that the check does not depend on their order.
    const auto keys = c.keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).count("park.webSite"), 1u);
}

// A refused text must leave the earlier values as they were. Valid JSON that is not an object,
// such as 42 or a list, is refused like broken text.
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
    // In the first text a good apiKey stands before the deep member and must still not be taken
    // over, so a file is accepted as a whole or not at all. The second is never closed.
    for (const std::string& text :
         {R"({"weather":{"apiKey":"x","deep":)" + deep + "}}", std::string(100000, '{')}) {
        Config c;
        c.set("weather.apiKey", "kept");
        EXPECT_FALSE(c.loadJson(text));
        EXPECT_EQ(c.get("weather.apiKey"), "kept");
    }
    std::string atLimit = R"("v")", key = "a";
    // This wraps the value in 64 objects. The key starts as one "a" and gains 63 more, which gives
    // one name for each level.
    for (int i = 0; i < 64; ++i) atLimit = R"({"a":)" + atLimit + "}";
    for (int i = 1; i < 64; ++i) key += ".a";
    Config c;
    ASSERT_TRUE(c.loadJson(atLimit));
    EXPECT_EQ(c.get(key), "v");
}

TEST(Config, OnlyWholeNumbersParse) {
    // A value with anything before or after the number is not a number: the fallback.
    for (const char* bad : {"eighty", "80x", "80 ", " 80", "", "8 0", "0x50", "80.5", "+80"}) {
        Config c;
        c.set("connectivity.port", bad);
        EXPECT_EQ(c.getInt("connectivity.port", -1), -1) << "'" << bad << "'";
    }
    for (const char* bad : {"18.5x", "18,5", "", "1e", "nan(x)x"}) {
        Config c;
        c.set("weather.longitude", bad);
        EXPECT_DOUBLE_EQ(c.getDouble("weather.longitude", 1.5), 1.5) << "'" << bad << "'";
    }
    Config c;
    c.set("connectivity.port", "-8080");
    EXPECT_EQ(c.getInt("connectivity.port", 0), -8080);
    EXPECT_EQ(c.getInt("missing", -1), -1);
}

TEST(Config, NumbersReadTheSameUnderADecimalCommaLocale) {
    // The locale applies to the whole process, and the scoped object limits the change to this
    // test.
    test::ScopedLocale polish("pl_PL.UTF-8");
    if (!polish.active()) GTEST_SKIP() << "no pl_PL.UTF-8 locale (tools/deps.sh generates it)";
    Config c;
    ASSERT_TRUE(c.loadJson(R"({"weather": {"latitude": 52.29, "longitude": "19.79"}})"));
    EXPECT_EQ(c.get("weather.latitude"), "52.29");
    EXPECT_DOUBLE_EQ(c.getDouble("weather.latitude", 0), 52.29);
    EXPECT_DOUBLE_EQ(c.getDouble("weather.longitude", 0), 19.79);
    c.set("weather.longitude", "19,79");  // the locale's own way is no number in a setting
    // The result is the fallback 0, not 19: the part before the comma is not taken for the number.
    EXPECT_DOUBLE_EQ(c.getDouble("weather.longitude", 0), 0);
}

TEST(Config, NamesAndSecrets) {
    // Dots become underscores and letters capitals, but a capital inside a word adds no
    // underscore.
    EXPECT_EQ(Config::environmentName("weather.apiKey"), "STENWALD_WEATHER_APIKEY");
    EXPECT_EQ(Config::environmentName("connectivity.timeoutSeconds"), "STENWALD_CONNECTIVITY_TIMEOUTSECONDS");
    const Config c(kSettings);
    EXPECT_TRUE(c.isSecret("weather.apiKey"));
    EXPECT_FALSE(c.isSecret("weather.apiBase"));
    EXPECT_FALSE(c.isSecret("unknown.key"));
    EXPECT_FALSE(Config().isSecret("weather.apiKey"));  // secret only where the app says so
}

// The small helpers of the service interfaces.
TEST(ServiceHelpers, SafeRelativePaths) {
    // Two dots are refused where they form a whole path segment, so "a..b" passes while "a/.."
    // fails even though it would not leave the folder. Backslashes count as separators on every
    // platform.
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

TEST(ServiceHelpers, MessagesShowAUrlWithoutItsQuery) {
    // The cut comes at the first question mark or hash sign, so in the second case the question
    // mark inside the fragment plays no part.
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.example/data?lat=1&APPID=secret", "https://api.example/data"},
        {"https://api.example/a#frag?x", "https://api.example/a"},
        {"http://h/p", "http://h/p"},
        {"", ""},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(urlWithoutQuery(url), shown) << url;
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
    // Seeding an existing generator again restarts its sequence, so the next draw equals the first
    // one.
    a->seed(7);
    EXPECT_EQ(a->uniform(1, 6), drawsA.front());
    const double u = a->uniform01();
    EXPECT_GE(u, 0);
    // The upper end is excluded: 0 can be drawn, 1 cannot.
    EXPECT_LT(u, 1);
}

}  // namespace
}  // namespace sw
