#pragma once
// The desktop app: its command line, and the platform that stands on one window with the
// real services. runDesktopApp (entry.hpp) is parse + DesktopPlatform + QApplication::exec.

#include <optional>

#include "platform/app_hooks.hpp"
#include "platform/platform.hpp"

class QWidget;

namespace sw {

class DesktopCanvas;
class QtAlerts;

struct DesktopOptions {
    int width = 450, height = 800;                            // window size
    std::string resourcesDir;                                 // empty: the built assets folder
    std::string fontsDir;                                     // empty: the fonts beside the build
    std::string documentsDir;                                 // empty: the platform's app-data folder
    std::vector<std::pair<std::string, std::string>> config;  // --config KEY=VALUE, in order
    std::optional<Point> location;                            // --location LAT,LON (x latitude, y longitude)
    std::string nmeaFile;                                     // --nmea FILE
    std::string beaconsFile;                                  // --beacons FILE
    bool traceScreens = false;  // --trace-screens: print "Screen: NAME" at each change
    bool stretch = false;       // --stretch: the logical screen fills the window on each axis
    bool traceFrames =
        false;  // --trace-frames: print "Frame: N drawn D decoded K paint MS ms" after each paint
};

// Parses the desktop options; other arguments are passed over (Qt's own, for one). Throws
// std::invalid_argument with a message for a malformed value.
DesktopOptions parseDesktopOptions(const std::vector<std::string>& args);

// The built assets and fonts folders: the compile-time folders when this library was built
// with them, otherwise found upward from the executable's folder ("" when not found).
std::string defaultResourcesDir();
std::string defaultFontsDir();

class DesktopPlatform {
public:
    // Needs a QApplication. Builds the window (not shown yet), the services and the
    // platform record, and installs it (setPlatform). settings: the app's (AppHooks).
    explicit DesktopPlatform(const DesktopOptions& options, std::vector<Setting> settings = {});
    ~DesktopPlatform();  // uninstalls the platform; the app's hooks.stop must have run
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    Platform& platform();
    QWidget& window();
    DesktopCanvas& canvas();
    QtAlerts& alerts();

    // Runs hooks.start inside the loop's guard, shows the window and starts the frames.
    void start(const AppHooks& hooks);
    // Runs hooks.stop and releases the screens (before the services go).
    void stop(const AppHooks& hooks);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
