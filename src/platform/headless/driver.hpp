#pragma once
// The headless driver: runs the app on the headless backend (virtual clock, scriptable
// services, offscreen Qt graphics) and drives it as a visitor would. It is both the engine of
// the script driver (`stenwald --script FILE`) and of the TestApp fixture of the tests; the
// command names below are the script's.
//
// A command that cannot be carried out (nothing matches a selector, a bad argument) throws
// DriverError with a clear message; the script runner adds the line number.

#include <optional>
#include <stdexcept>

#include "platform/app_hooks.hpp"
#include "platform/platform.hpp"

namespace sw {

class HeadlessPlatform;

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DriverOptions {
    std::string resourcesDir;  // the assets folder; empty: the built-in default
    std::string fontsDir;      // empty: the built-in default
    std::string documentsDir;  // empty: a new temporary folder, deleted at the end
    double width = 720, height = 1280;
};

class Driver {
public:
    Driver(AppHooks hooks, DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    HeadlessPlatform& headless();
    Platform& platform();

    // --- set-up (before or after start, as the script allows)
    void size(double width, double height);  // after start: an orientation change
    void rotate();
    void setPlatformName(const std::string& name);  // "Android" (default), "iPhone OS", "Linux"
    void setSimulator(bool on);
    // The device's first language as a BCP 47 tag ("pl" by default, "en", "de-AT"); "none":
    // the device states no preference. What a first start without a settings file follows.
    void setDeviceLanguage(const std::string& tag);
    void setReducedMotion(bool on);  // the device asks for less motion (default no)
    void setNow(const std::string& isoLocal);   // "YYYY-MM-DDTHH:MM:SS", local = UTC
    void setDocuments(const std::string& dir);  // before start
    // Runs against another content folder: its pictures, pages and config.json (settings
    // given with config() stay on top). Before start.
    void setResources(const std::string& dir);
    void put(const std::string& documentPath, const std::string& text);
    void putFile(const std::string& documentPath, const std::string& sourceFile);
    void rm(const std::string& documentPath);
    void config(const std::string& key, const std::string& value);
    void start();

    // --- time and input
    void wait(Millis ms);
    // A touch that begins at a point and ends there 50 ms later (the stage makes the tap).
    // name:N, text:T, image:P; at the bounds' centre of the front-most match whose centre is
    // in sight (on the screen, inside every clipping container around it).
    void tap(const std::string& selector);
    void tapAt(double x, double y);
    void touch(int id, TouchPhase phase, double x, double y);
    void drag(double x1, double y1, double x2, double y2, Millis ms);
    // A touchpad's two-finger scroll at a point: the content under it moves by (dx, dy)
    // content units (continuous, see WheelEvent).
    void wheel(double x, double y, double dx, double dy);
    void back();

    // --- services
    void location(double latitude, double longitude);
    void locationError();
    void bridge(std::optional<std::string> text);  // nullopt: no bridge
    void http(const std::string& prefix, int status, const std::string& body);
    void httpFail(const std::string& prefix);
    void online(bool yes);
    // Alerts are modal: while one is open, touches and the back key reach nothing else (a
    // touch that was down when it opened is cancelled). alert() presses button N (from 1)
    // of the front alert.
    void alert(int button);
    // The outcome of the next Facebook log-in: "ok" (the default), "cancel" or "fail".
    void facebook(const std::string& outcome);
    // Sets the text of the text input named NAME (selector "name:NAME" or "NAME") as a
    // visitor types it: the input's listener receives began, editing and ended.
    void type(const std::string& selector, const std::string& text);
    // The offline store (off unless enabled, as on the desktop): enabled with the content's
    // size in bytes; while the app downloads, progress(bytes) brings that many more and
    // fail(text) stops the download with that error.
    void offlineStore(std::int64_t totalBytes);
    void offlineProgress(std::int64_t bytes);
    void offlineFail(const std::string& error);

    // --- reading
    Json dump() const;
    void dump(const std::string& file) const;  // "-" writes to standard output
    void shot(const std::string& file) const;  // PNG of the screen as drawn (720 x 1280 px)
    // The front-most visible object that matches a selector, or null.
    DisplayObject* find(const std::string& selector) const;
    std::vector<DisplayObject*> findAll(const std::string& selector) const;
    std::string screen() const;

    // Runs a script, one command a line; throws DriverError("line N: COMMAND: ...") at the
    // first command that cannot be carried out. A line whose first character is "#" is a
    // comment; so is a trailing " # ..." on commands without free text (all but platform,
    // documents, resources, put, config, bridge, http, type, offline-fail, dump and shot, whose last
    // argument runs to the end of the line verbatim). Relative file names are taken from the working folder.
    void runScript(const std::string& text);
    void runCommand(const std::string& line);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
