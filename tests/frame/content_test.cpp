// Localised content files (which variant is read, invalid files), the file check with its
// console lines, and the connectivity test.

#include <gtest/gtest.h>

#include "frame/frame_fixture.hpp"
#include "frame/globals.hpp"

namespace {

using frame_test::RecordingConsole;
using frame_test::TempDir;
using stenwald::globals;

// A resources folder with a file in both languages, one in Polish only, and broken files.
struct ContentFolder {
    // The base path holds the Polish text and the _en suffix marks the English one. zlyEn and
    // zlyPl are mirror images: one language is readable and the other broken, so a lookup that
    // fell back to the other language would return a value where the test expects none.
    ContentFolder() {
        dir.write("zwiedzanie/opisMiejsc.json", R"({"lang":"pl"})");
        dir.write("zwiedzanie/opisMiejsc_en.json", R"({"lang":"en"})");
        dir.write("praktyczne/ogrod.json", R"([{"lang":"pl"}])");
        dir.write("praktyczne/zlyEn.json", R"({"lang":"pl"})");
        // The bare word en is not a JSON value, so this file exists but cannot be decoded.
        dir.write("praktyczne/zlyEn_en.json", R"({"lang": en})");
        dir.write("praktyczne/zlyPl.json", "{\"lang\":");
        dir.write("praktyczne/zlyPl_en.json", R"({"lang":"en"})");
        // An empty file differs from a missing one: it is found, yet contains no JSON value. Both
        // must end as an absent result.
        dir.write("praktyczne/pusty.json", "");
        // Valid JSON nested past the depth limit: as undecodable as damaged text.
        dir.write("praktyczne/gleboki.json",
                  R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    }
    // Tests declare their ContentFolder before the driver, so the driver is destroyed first and
    // the folder outlives the run that reads from it.
    TempDir dir;
};

// One lookup: the language in force, the base path without the _en suffix, and the outcome. The
// language is visible in the result because the readable files differ in their "lang" value.
struct PlikCase {
    const char* language;
    const char* path;
    std::optional<std::string> expected;  // the decoded value's dump, none: absent
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure messages, instead of dumping the struct's bytes. It has to stay in the namespace of
// PlikCase.
void PrintTo(const PlikCase& c, std::ostream* os) { *os << c.language << " " << c.path; }

class PobierzPlikTest : public testing::TestWithParam<PlikCase> {};

TEST_P(PobierzPlikTest, ChoosesTheVariantByLanguage) {
    const PlikCase& c = GetParam();
    ContentFolder content;
    sw::DriverOptions options;
    options.resourcesDir = content.dir.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.start();
    // Set after start(), whose hook loads the globals and the settings, so that the case's
    // language is the one in force during the lookup.
    globals.language = c.language;

    const std::optional<sw::Json> value = stenwald::pobierzPlik(c.path);
    // ASSERT rather than EXPECT: it leaves the test when a value arrives although none was
    // expected, so the dereference of c.expected below is not reached with an empty optional.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
        // Comparing the compact dump avoids depending on the whitespace of the file.
        EXPECT_EQ(value->dump(), *c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PobierzPlikTest,
    testing::Values(PlikCase{"en", "zwiedzanie/opisMiejsc.json", R"({"lang":"en"})"},
                    PlikCase{"pl", "zwiedzanie/opisMiejsc.json", R"({"lang":"pl"})"},  // _en ignored
                    PlikCase{"en", "praktyczne/ogrod.json", R"([{"lang":"pl"}])"},     // no _en variant
                    PlikCase{"pl", "praktyczne/ogrod.json", R"([{"lang":"pl"}])"},
                    PlikCase{"en", "praktyczne/zlyEn.json", std::nullopt},  // no fallback to Polish
                    PlikCase{"pl", "praktyczne/zlyEn.json", R"({"lang":"pl"})"},
                    PlikCase{"pl", "praktyczne/zlyPl.json", std::nullopt},  // no fallback to English
                    PlikCase{"en", "praktyczne/zlyPl.json", R"({"lang":"en"})"},
                    PlikCase{"en", "praktyczne/pusty.json", std::nullopt},
                    PlikCase{"pl", "praktyczne/gleboki.json", std::nullopt},
                    PlikCase{"en", "praktyczne/brak.json", std::nullopt},
                    PlikCase{"pl", "../poza.json", std::nullopt}));

TEST(ContentFiles, EnglishLookupWritesWhichVariantExists) {
    ContentFolder content;
    sw::DriverOptions options;
    options.resourcesDir = content.dir.str();
    sw::Driver driver(frame_test::settingsHooks(), options);
    driver.start();
    RecordingConsole console;
    // The driver's platform holds a plain pointer, so the original console is kept here and put
    // back at the end. The recorder is declared after the driver and is destroyed before it;
    // without the restore the pointer would dangle during the driver's destruction.
    sw::Console* saved = driver.platform().console;
    driver.platform().console = &console;

    globals.language = "en";
    // The two English lookups give one line each, naming the _en path that was tried. For
    // ogrod.json the Polish file is then read without a second line, and the Polish lookup adds
    // nothing.
    stenwald::pobierzPlik("zwiedzanie/opisMiejsc.json");
    stenwald::pobierzPlik("praktyczne/ogrod.json");
    globals.language = "pl";
    stenwald::pobierzPlik("zwiedzanie/opisMiejsc.json");  // Polish never looks for a variant
    EXPECT_EQ(console.lines, (std::vector<std::string>{"File found: zwiedzanie/opisMiejsc_en.json",
                                                       "File does not exist: praktyczne/ogrod_en.json"}));

    console.lines.clear();
    EXPECT_TRUE(stenwald::doesFileExist("praktyczne/ogrod.json"));
    // The same name exists in the resources but not in the documents folder. The console line
    // shows the path alone, so both checks print the same name and differ in the verdict.
    EXPECT_FALSE(stenwald::doesFileExist("praktyczne/ogrod.json", sw::Folder::Documents));
    EXPECT_EQ(console.lines, (std::vector<std::string>{"File found: praktyczne/ogrod.json",
                                                       "File does not exist: praktyczne/ogrod.json"}));
    driver.platform().console = saved;
}

// Records the probe that testConection asks for and answers it later, as a real one would.
struct ProbeSpy : sw::Connectivity {
    std::string host;
    int port = 0;
    sw::Millis timeoutMs = 0;
    // Kept so that the test decides when the answer arrives. A second probe replaces it, so each
    // answer has to be given before the next call if both are wanted.
    std::function<void(bool)> onResult;
    int calls = 0;
    void probe(const std::string& h, int p, sw::Millis t, std::function<void(bool)> r) override {
        host = h, port = p, timeoutMs = t, onResult = std::move(r);
        ++calls;
    }
};

TEST(Connectivity, ProbesTheConfiguredHostWithoutBlocking) {
    sw::Driver driver(frame_test::settingsHooks());
    // Port and timeout are left unset here, so the first probe shows the defaults: port 80 and
    // 10000 ms.
    driver.config("connectivity.host", "www.example.org");
    driver.start();
    ProbeSpy spy;
    sw::Connectivity* saved = driver.platform().connectivity;
    driver.platform().connectivity = &spy;

    std::vector<bool> answers;
    stenwald::testConection([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(spy.calls, 1);
    EXPECT_EQ(spy.host, "www.example.org");
    EXPECT_EQ(spy.port, 80);
    EXPECT_EQ(spy.timeoutMs, 10000);
    EXPECT_TRUE(answers.empty());  // the call returned before any answer
    spy.onResult(true);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Changed after start() and still effective in the next call, so the values are not frozen at
    // start-up. The timeout is configured in seconds and passed on in milliseconds: "3" becomes
    // 3000.
    driver.config("connectivity.port", "8080");
    driver.config("connectivity.timeoutSeconds", "3");
    stenwald::testConection([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(spy.port, 8080);
    EXPECT_EQ(spy.timeoutMs, 3000);
    spy.onResult(false);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The spy is destroyed before the driver, so the platform must not keep pointing at it.
    driver.platform().connectivity = saved;
}

TEST(Connectivity, HeadlessNetworkAnswersOnlineAndOffline) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.config("connectivity.host", "www.example.org");
    driver.start();
    for (bool online : {true, false}) {
        driver.online(online);
        std::optional<bool> answer;
        stenwald::testConection([&](bool ok) { answer = ok; });
        // Virtual waiting past the default timeout of 10000 ms leaves room for an offline answer
        // that comes only when the probe times out.
        driver.wait(11000);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, online);
    }
}

TEST(Connectivity, NoHostConfiguredIsNoConnectionAnsweredLater) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.config("connectivity.host", "");
    driver.start();
    std::optional<bool> answer;
    stenwald::testConection([&](bool ok) { answer = ok; });
    // The callback must not run inside the call, even though the outcome is already known; callers
    // can rely on the same order as with a real probe. One millisecond of driver time is enough to
    // deliver it.
    EXPECT_FALSE(answer.has_value());
    driver.wait(1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
}

}  // namespace
