// The settings file: what each kind of file content gives at start-up, saving, and the
// transition options that navigations take from the settings.

#include <gtest/gtest.h>

#include "app/start.hpp"
#include "frame/frame_fixture.hpp"
#include "frame/globals.hpp"
#include "platform/controls.hpp"

namespace {

using frame_test::TempDir;
using stenwald::globals;

struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // documents ustawienia.json; none: no file
    bool decodable;                   // pobierzUstawienia() gives a record
    std::string language;
    sw::Millis animationTime;
    std::string animationType;
    std::string efekt2Effect;
    std::optional<sw::Millis> efekt2Time;
    sw::Millis transitionTime;  // of the default transition options
    // The device, which a first start without a settings file follows.
    std::string deviceLanguage = "pl";  // a tag, or "none"
    bool reducedMotion = false;
};

// A valid English record with an extra member whose value is nested levels deep (the record
// itself is one level more).
std::string withDeepMember(std::size_t levels) {
    return R"({"language":"en","AnimationTime":0,"extra":)" + std::string(levels, '[') +
           std::string(levels, ']') + "}";
}

const SettingsCase kSettingsCases[] = {
    {"missing_file_gives_default_text", std::nullopt, true, "pl", 400, "zoomInOutFade", "zoomInOutFade", 400,
     400},
    // A first start takes English unless the device's first language is Polish (or it has none);
    // a device that asks for less motion starts with transitions off.
    {"first_start_on_an_english_device", std::nullopt, true, "en", 400, "zoomInOutFade", "zoomInOutFade", 400,
     400, "en-GB"},
    {"first_start_on_a_german_device", std::nullopt, true, "en", 400, "zoomInOutFade", "zoomInOutFade", 400,
     400, "de-AT"},
    {"first_start_on_a_polish_regional_device", std::nullopt, true, "pl", 400, "zoomInOutFade",
     "zoomInOutFade", 400, 400, "PL_pl"},
    {"first_start_without_a_language_preference", std::nullopt, true, "pl", 400, "zoomInOutFade",
     "zoomInOutFade", 400, 400, "none"},
    {"first_start_with_reduced_motion", std::nullopt, true, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0,
     "pl", true},
    {"a_file_is_kept_whatever_the_device", R"({"language":"pl","AnimationTime":400})", true, "pl", 400,
     "zoomInOutFade", "zoomInOutFade", 400, 400, "en", true},
    {"language_only", R"({"language":"en"})", true, "en", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"flip_with_time_zero_is_instant", R"({"AnimationTime":0,"AnimationType":"flipFadeOutIn"})", true, "pl",
     0, "flipFadeOutIn", "flipFadeOutIn", 0, 0},
    {"full_record", R"({"language":"en","AnimationTime":400,"AnimationType":"flipFadeOutIn"})", true, "en",
     400, "flipFadeOutIn", "flipFadeOutIn", 400, 400},
    {"unknown_language_is_polish", R"({"language":"de","AnimationTime":400})", true, "pl", 400,
     "zoomInOutFade", "zoomInOutFade", 400, 400},
    {"empty_file_is_polish_without_animation", "", false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"damaged_json", R"({"language":"en",)", false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"array_is_not_a_record", R"(["en",400])", false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"number_is_not_a_record", "400", false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"time_as_text_is_ignored", R"({"language":"en","AnimationTime":"400"})", true, "en", 0, "zoomInOutFade",
     "zoomInOutFade", 0, 0},
    {"language_as_number_is_ignored", R"({"language":5,"AnimationTime":400})", true, "pl", 400,
     "zoomInOutFade", "zoomInOutFade", 400, 400},
    {"type_as_number_is_ignored", R"({"AnimationTime":400,"AnimationType":7})", true, "pl", 400,
     "zoomInOutFade", "zoomInOutFade", 400, 400},
    {"effect_without_time", R"({"AnimationType":"flipFadeOutIn"})", true, "pl", 0, "flipFadeOutIn",
     "flipFadeOutIn", std::nullopt, 0},
    // Times are clamped into 0..5000 ms: a day (or the clock's end) would keep every start on a
    // black screen, out of reach of the settings.
    {"a_day_is_held_at_five_seconds", R"({"AnimationTime":86400000})", true, "pl", 5000, "zoomInOutFade",
     "zoomInOutFade", 5000, 5000},
    {"largest_signed_time", R"({"AnimationTime":9223372036854775807,"AnimationType":"flipFadeOutIn"})", true,
     "pl", 5000, "flipFadeOutIn", "flipFadeOutIn", 5000, 5000},
    {"largest_unsigned_time", R"({"AnimationTime":18446744073709551615})", true, "pl", 5000, "zoomInOutFade",
     "zoomInOutFade", 5000, 5000},
    {"huge_fraction", R"({"AnimationTime":1e300})", true, "pl", 5000, "zoomInOutFade", "zoomInOutFade", 5000,
     5000},
    {"limit_itself", R"({"AnimationTime":5000})", true, "pl", 5000, "zoomInOutFade", "zoomInOutFade", 5000,
     5000},
    {"negative_time_is_zero", R"({"AnimationTime":-400})", true, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0,
     0},
    {"smallest_time_is_zero", R"({"AnimationTime":-9223372036854775808})", true, "pl", 0, "zoomInOutFade",
     "zoomInOutFade", 0, 0},
    {"fraction_is_rounded", R"({"AnimationTime":399.6})", true, "pl", 400, "zoomInOutFade", "zoomInOutFade",
     400, 400},
    // Nesting: at the JSON depth limit the record is read; deeper it cannot be decoded.
    {"nested_at_the_limit", withDeepMember(63), true, "en", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"nested_past_the_limit", withDeepMember(64), false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
    {"nested_100000_levels", withDeepMember(100000), false, "pl", 0, "zoomInOutFade", "zoomInOutFade", 0, 0},
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, StartUpApplies) {
    const SettingsCase& c = GetParam();
    TempDir resources;  // no resource copy of the settings file
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    if (c.file) driver.put("ustawienia.json", *c.file);
    driver.setDeviceLanguage(c.deviceLanguage);
    driver.setReducedMotion(c.reducedMotion);
    driver.start();

    EXPECT_EQ(stenwald::pobierzUstawienia().has_value(), c.decodable);
    EXPECT_EQ(globals.language, c.language);
    EXPECT_EQ(globals.AnimationTime, c.animationTime);
    EXPECT_EQ(globals.AnimationType, c.animationType);
    EXPECT_EQ(globals.efekt2.effect, c.efekt2Effect);
    EXPECT_EQ(globals.efekt2.time, c.efekt2Time);

    const sw::TransitionOptions t = stenwald::defaultTransition();
    EXPECT_EQ(t.effect, c.animationType);
    EXPECT_EQ(t.time, c.transitionTime);
    const sw::TransitionOptions e = stenwald::efekt2Options();
    EXPECT_EQ(e.effect, c.efekt2Effect);
    EXPECT_EQ(e.time, c.efekt2Time.value_or(400));

    // The file is only read: whatever it held is still there.
    if (c.file) {
        EXPECT_EQ(stenwald::pobierzUstawienia().has_value(), c.decodable);
    }
    // What the script driver's dump shows of the app.
    const sw::Json dump = driver.dump();
    EXPECT_EQ(dump["language"], c.language);
    EXPECT_EQ(dump["settings"]["language"], c.language);
    EXPECT_EQ(dump["settings"]["AnimationTime"], c.animationTime);
    EXPECT_EQ(dump["settings"]["AnimationType"], c.animationType);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SettingsFile, ResourceCopyIsReadWhenTheDocumentsHoldNone) {
    TempDir resources;
    resources.write("ustawienia.json",
                    R"({"language":"en","AnimationTime":0,"AnimationType":"zoomInOutFade"})");
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    {
        sw::Driver driver(frame_test::settingsHooks(), options);
        driver.start();
        EXPECT_EQ(globals.language, "en");
        EXPECT_EQ(globals.AnimationTime, 0);
    }
    {
        // A documents file wins over the resource copy.
        sw::Driver driver(frame_test::settingsHooks(), options);
        driver.put("ustawienia.json", R"({"language":"pl","AnimationTime":400})");
        driver.start();
        EXPECT_EQ(globals.language, "pl");
        EXPECT_EQ(globals.AnimationTime, 400);
    }
}

// The resource copy goes through the same decoding: nested too deeply, it cannot be decoded.
TEST(SettingsFile, DeeplyNestedResourceCopyIsUndecodable) {
    TempDir resources;
    resources.write("ustawienia.json", withDeepMember(100000));
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.start();
    EXPECT_FALSE(stenwald::pobierzUstawienia().has_value());
    EXPECT_EQ(globals.language, "pl");
    EXPECT_EQ(globals.AnimationTime, 0);
    EXPECT_EQ(driver.dump()["settings"]["language"], "pl");
}

TEST(SettingsFile, SavedRecordIsReadBackAndReplacesTheWholeFile) {
    TempDir resources, documents;
    documents.write("ustawienia.json",
                    R"({"language":"pl","AnimationTime":400,"AnimationType":"zoomInOutFade","x":1})");
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    options.documentsDir = documents.str();
    {
        sw::Driver driver(frame_test::settingsHooks(), options);
        driver.start();
        stenwald::zapiszUstawienia(
            {{"language", "en"}, {"AnimationTime", 0}, {"AnimationType", "flipFadeOutIn"}});
    }
    const sw::Json onDisk = sw::Json::parse(documents.read("ustawienia.json"));
    EXPECT_EQ(onDisk,
              (sw::Json{{"language", "en"}, {"AnimationTime", 0}, {"AnimationType", "flipFadeOutIn"}}));

    // The next start of the app reads what was saved.
    sw::Driver again(frame_test::settingsHooks(), options);
    again.start();
    EXPECT_EQ(globals.language, "en");
    EXPECT_EQ(globals.AnimationType, "flipFadeOutIn");
    EXPECT_EQ(stenwald::defaultTransition().time, 0);
}

TEST(SettingsFile, UnwritableFileChangesNothingButTheFile) {
    TempDir resources, documents;
    // A folder where the file should be: it can be neither read nor written.
    documents.mkdir("ustawienia.json");
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    options.documentsDir = documents.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.start();
    EXPECT_EQ(globals.language, "pl");  // the default text
    EXPECT_EQ(globals.AnimationTime, 400);

    // What the settings screen does on Save: set the fields, then write the file.
    globals.language = "en";
    globals.AnimationTime = 0;
    globals.efekt2 = {"zoomInOutFade", 0};
    stenwald::zapiszUstawienia(
        {{"language", "en"}, {"AnimationTime", 0}, {"AnimationType", "zoomInOutFade"}});

    EXPECT_EQ(globals.language, "en");
    EXPECT_EQ(stenwald::defaultTransition().time, 0);
    EXPECT_TRUE(std::filesystem::is_directory(documents.str() + "/ustawienia.json"));
    // Still nothing readable: the default text.
    ASSERT_TRUE(stenwald::pobierzUstawienia().has_value());
    EXPECT_EQ((*stenwald::pobierzUstawienia())["AnimationTime"], 400);
}

TEST(Transitions, DefaultOptionsAreReadAtTheMomentOfTheCall) {
    TempDir resources;
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.start();

    globals.AnimationType = "flipFadeOutIn";
    globals.AnimationTime = 400;
    globals.efekt2 = {"flipFadeOutIn", 400};
    auto t = stenwald::defaultTransition({{"sceneName", "geoTurmina"}});
    EXPECT_EQ(t.effect, "flipFadeOutIn");
    EXPECT_EQ(t.time, 400);
    EXPECT_EQ(t.params, (sw::Json{{"sceneName", "geoTurmina"}}));

    globals.AnimationTime = 0;
    globals.efekt2 = {"flipFadeOutIn", 0};
    EXPECT_EQ(stenwald::defaultTransition().time, 0);
    EXPECT_EQ(stenwald::efekt2Options().time, 0);
    EXPECT_TRUE(stenwald::defaultTransition().params.is_object());
}

// Wraps the platform's system to see the start-up's call.
struct SystemSpy : sw::System {
    explicit SystemSpy(sw::System& inner) : inner(inner) {}
    sw::System& inner;
    int statusBarHidden = 0;
    std::string platformName() const override { return inner.platformName(); }
    bool isSimulator() const override { return inner.isSimulator(); }
    bool hasBackKey() const override { return inner.hasBackKey(); }
    void exitApp() override { inner.exitApp(); }
    std::vector<std::string> preferredLanguages() const override { return inner.preferredLanguages(); }
    bool prefersReducedMotion() const override { return inner.prefersReducedMotion(); }
    void hideStatusBar() override {
        ++statusBarHidden;
        inner.hideStatusBar();
    }
};

// The default options take AnimationTime, which such a file leaves at 0; only the record
// efekt2, which has no time, takes the fixed 400 ms.
TEST(Transitions, EffectWithoutTimeSwitchesAtOnceExceptThroughEfekt2) {
    TempDir resources;
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.put("ustawienia.json", R"({"AnimationType":"flipFadeOutIn"})");
    driver.start();
    EXPECT_EQ(stenwald::defaultTransition().time, 0);
    EXPECT_EQ(stenwald::defaultTransition().effect, "flipFadeOutIn");
    EXPECT_EQ(stenwald::efekt2Options().time, 400);

    // The settings screen's "Animation off": both fields and the record are set.
    globals.AnimationTime = 0;
    globals.AnimationType = "zoomInOutFade";
    globals.efekt2 = {"zoomInOutFade", 0};
    EXPECT_EQ(stenwald::defaultTransition().time, 0);
    EXPECT_EQ(stenwald::efekt2Options().time, 0);
}

TEST(StartUp, HidesTheStatusBarGivesTheIosLookAndGoesToTheMenu) {
    TempDir resources;
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(stenwald::appHooks(), options);
    SystemSpy spy(*driver.platform().system);
    driver.platform().system = &spy;
    driver.put("ustawienia.json", R"({"language":"en","AnimationTime":0})");
    driver.start();
    driver.wait(10);

    EXPECT_EQ(spy.statusBarHidden, 1);
    EXPECT_EQ(sw::controlTheme(), "iOS");
    EXPECT_EQ(globals.language, "en");
    EXPECT_EQ(driver.screen(), "menu");
    driver.platform().system = &spy.inner;
}

TEST(StartUp, FirstStartShowsTheMenuWithA400msZoom) {
    TempDir resources;
    sw::DriverOptions options;
    options.resourcesDir = resources.str();
    sw::Driver driver(stenwald::appHooks(), options);
    driver.start();
    driver.wait(1);
    auto& screens = *driver.platform().screens;
    EXPECT_TRUE(screens.inTransition());
    driver.wait(398);
    EXPECT_TRUE(screens.inTransition());
    driver.wait(10);
    EXPECT_FALSE(screens.inTransition());
    EXPECT_EQ(driver.screen(), "menu");
    EXPECT_EQ(driver.dump()["settings"]["AnimationTime"], 400);
}

}  // namespace
