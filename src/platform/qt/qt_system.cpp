/*
 * Supplies time, app exit, the language list and console output on top of Qt and stdio. Monotonic
 * time counts from the clock's construction; the other times are read from the system on each
 * call.
 */
#include "platform/qt/qt_system.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <cstdio>

namespace sw {

QtClock::QtClock() { elapsed_.start(); }

Millis QtClock::monotonicMs() const { return elapsed_.elapsed(); }

std::int64_t QtClock::unixSeconds() const { return QDateTime::currentSecsSinceEpoch(); }

LocalDateTime QtClock::localTime() const {
    // Date and time come from a single reading, so they cannot fall on two sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    LocalDateTime out;
    out.year = d.year();
    out.month = d.month();
    out.day = d.day();
    out.hour = t.hour();
    out.minute = t.minute();
    out.second = t.second();
    // Sunday's 7 becomes 0 and Saturday stays 6, giving 0 to 6.
    out.weekday = d.dayOfWeek() % 7;  // Qt: 1 Monday .. 7 Sunday
    return out;
}

QtSystem::QtSystem(std::function<void()> exit)
    : exit_(exit ? std::move(exit) : std::function<void()>([] { QCoreApplication::quit(); })) {}

// The timer holds its own copy of the function, so it does not depend on this object still
// existing.
void QtSystem::exitApp() {
    // Not from inside the unit of work that asked: the app finishes its step first.
    QTimer::singleShot(0, [exit = exit_] { exit(); });
}

std::vector<std::string> preferredLanguagesOf(const QStringList& uiLanguages) {
    std::vector<std::string> out;
    for (const QString& tag : uiLanguages)
        if (tag != "C" && tag != "POSIX" && !tag.isEmpty()) out.push_back(tag.toStdString());
    return out;
}

std::vector<std::string> QtSystem::preferredLanguages() const {
    return preferredLanguagesOf(QLocale::system().uiLanguages());
}

void StdoutConsole::print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace sw
