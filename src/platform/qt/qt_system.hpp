#pragma once
// The small desktop services: the clock (monotonic since start, wall clock, local time), the
// system (platform "Linux", Escape is the back key, exit closes the app) and the console
// (standard output), the system's languages.

#include <QElapsedTimer>
#include <QStringList>

#include "platform/services.hpp"

namespace sw {

class QtClock : public Clock {
public:
    QtClock();
    Millis monotonicMs() const override;
    std::int64_t unixSeconds() const override;
    LocalDateTime localTime() const override;

private:
    QElapsedTimer elapsed_;
};

class QtSystem : public System {
public:
    // exit is called (later, from the Qt event loop) by exitApp; default: QCoreApplication::quit.
    explicit QtSystem(std::function<void()> exit = {});
    std::string platformName() const override { return "Linux"; }
    bool isSimulator() const override { return false; }
    bool hasBackKey() const override { return true; }
    void exitApp() override;
    void hideStatusBar() override {}  // a desktop window has no status bar
    // The system's UI languages (QLocale::system().uiLanguages()); the "C" or "POSIX" locale
    // states no preference.
    std::vector<std::string> preferredLanguages() const override;
    // Qt reports no such setting of the desktop.
    bool prefersReducedMotion() const override { return false; }

private:
    std::function<void()> exit_;
};

// The languages of QLocale::uiLanguages() as the app takes them: the "C" and "POSIX" locales
// state no preference and are left out.
std::vector<std::string> preferredLanguagesOf(const QStringList& uiLanguages);

class StdoutConsole : public Console {
public:
    void print(const std::string& line) override;
};

}  // namespace sw
