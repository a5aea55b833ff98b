// The stenwald executable: the desktop window by default, or one of the headless modes. The
// command line is checked against the table of options (command_line.hpp) before anything
// starts; `stenwald --help` lists them.

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "check/walk_report.hpp"
#include "command_line.hpp"
#include "platform/entry.hpp"
#include "platform/qt/qt_desktop.hpp"
#include "platform/headless/monkey.hpp"
#include "tour/tour.hpp"

namespace {

bool hasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "" && std::string(platform) != "xcb" &&
        std::string(platform) != "wayland")
        return std::string(platform) != "offscreen" && std::string(platform) != "minimal";
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (w && *w) return true;
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) return false;
    // A local display (":N" or ":N.S") is there only when its server's socket is; Qt would
    // abort on a display that is set but gone.
    const std::string display(x);
    if (display[0] == ':') {
        const std::string number = display.substr(1, display.find('.') - 1);
        return std::filesystem::exists("/tmp/.X11-unix/X" + number);
    }
    return true;
}

void useOffscreen() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto value = [&](const std::string& flag) -> const std::string* {
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == flag) return &args[i + 1];
        return nullptr;
    };
    auto has = [&](const std::string& flag) {
        for (auto& a : args)
            if (a == flag) return true;
        return false;
    };
    // A usage error ends the run with one line and status 2, before any window or tour.
    auto usage = [](const std::string& what) {
        std::cerr << "stenwald: " << what << std::endl;
        return 2;
    };
    std::string error;
    const auto invocation = stenwald::cli::parse(args, error);
    if (!invocation) return usage(error);
    const std::string& mode = invocation->mode;
    if (mode == "--help") {
        std::cout << stenwald::cli::helpText();
        return 0;
    }
    if (mode == "window") {
        try {
            const sw::DesktopOptions desktop = sw::parseDesktopOptions(args);
            // The log must hold positions the app can replay, not merely be a text file.
            if (!desktop.nmeaFile.empty()) {
                std::ifstream in(desktop.nmeaFile, std::ios::binary);
                const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                auto track = sw::check::readTrack(log, error);
                if (!track || track->format != "NMEA")
                    return usage("--nmea FILE: " + desktop.nmeaFile + ": " +
                                 (track ? std::string("is not an NMEA log") : error));
            }
        } catch (const std::invalid_argument& e) {
            return usage(e.what());
        }
    }
    // (The walk report's site is checked against the park of its content folder when it runs.)
    const sw::AppHooks hooks = stenwald::appHooks();

    if (auto file = value("--script")) {
        useOffscreen();
        QApplication app(argc, argv);
        return sw::runScriptFile(*file, hooks, args);
    }
    if (auto dir = value("--tour")) {
        useOffscreen();
        QApplication app(argc, argv);
        return sw::runTour(*dir, hooks, args);
    }
    if (mode == "--check-content") {
        useOffscreen();
        QApplication app(argc, argv);
        const std::string dir = invocation->positional.empty() ? STENWALD_ASSETS_DIR : invocation->positional[0];
        std::optional<std::string> ignore;
        if (auto file = value("--ignore")) ignore = *file;
        return sw::runContentCheck(dir, has("--json"), ignore);
    }
    if (mode == "--walk-report") {
        useOffscreen();
        QApplication app(argc, argv);
        std::vector<std::string> rest;
        for (auto it = std::find(args.begin(), args.end(), "--walk-report") + 1; it != args.end(); ++it)
            rest.push_back(*it);
        return sw::check::runWalkReport(rest, STENWALD_ASSETS_DIR);
    }
    if (mode == "--monkey" || mode == "--soak") {
        useOffscreen();
        QApplication app(argc, argv);
        // The soak opens each screen the way the screen tour reaches it (its scenes' steps or
        // parameters), so that a screen gets there with what it needs; a screen without a
        // scene is opened with no parameters.
        auto waysTo = [](const std::string& screen) {
            std::vector<sw::SoakWay> ways;
            for (const auto& scene : sw::tour::scenes()) {
                if (scene.screen != screen || scene.alert) continue;
                sw::SoakWay way;
                way.steps = scene.steps;
                if (!scene.params.empty()) {
                    way.steps.clear();
                    way.params = sw::Json::parse(scene.params, nullptr, false);
                    if (!way.params.is_object()) way.params = sw::Json::object();
                }
                ways.push_back(std::move(way));
            }
            return ways;
        };
        return sw::runMonkeyCommand(hooks, args, waysTo);
    }
    if (!hasDisplay()) {
        std::cout << "No display found: rendering the screen tour into stenwald-tour/ instead "
                     "(open stenwald-tour/index.html)."
                  << std::endl;
        useOffscreen();
        QApplication app(argc, argv);
        return sw::runTour("stenwald-tour", hooks, args);
    }
    return sw::runDesktopApp(argc, argv, hooks);
}
