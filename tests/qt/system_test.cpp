// The desktop's languages as a first start takes them: the system's UI languages, where the
// "C" and "POSIX" locales state no preference (and keep the app in Polish).
#include <gtest/gtest.h>

#include "frame/globals.hpp"
#include "platform/qt/qt_system.hpp"

namespace {

TEST(QtSystem, UiLanguagesGiveTheFirstStartsLanguage) {
    struct Case {
        QStringList ui;
        std::vector<std::string> languages;
        const char* firstStart;
    } cases[] = {
        {{"C"}, {}, "pl"},
        {{"POSIX"}, {}, "pl"},
        {{}, {}, "pl"},
        {{"pl-PL", "pl-Latn-PL", "pl"}, {"pl-PL", "pl-Latn-PL", "pl"}, "pl"},
        {{"en", "en-Latn-US", "en-US", "pl"}, {"en", "en-Latn-US", "en-US", "pl"}, "en"},
        {{"de-DE", "de"}, {"de-DE", "de"}, "en"},
        {{"C", "pl"}, {"pl"}, "pl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ui.join(",").toStdString());
        EXPECT_EQ(sw::preferredLanguagesOf(c.ui), c.languages);
        EXPECT_EQ(stenwald::firstStartLanguage(c.languages), c.firstStart);
    }
}

}  // namespace
