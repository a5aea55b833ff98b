// The stenwald executable: the desktop window by default, or one of the headless modes.
//
//   stenwald [--size WxH] [--documents DIR] [--config KEY=VALUE] [--location LAT,LON]
//            [--nmea FILE] [--beacons FILE]        the app in a window
//   stenwald --script FILE [--config KEY=VALUE]    run a script on the headless backend
//   stenwald --tour DIR                             render every screen into DIR
//   stenwald --check-content [DIR]                  check the shipped content (default: assets)
//   stenwald --walk-report SITE TRACK [--svg FILE]  replay a recorded walk through a site
//   stenwald --monkey [--seed S] [--events N] [--seeds K] [--long] | --replay FILE | --shrink FILE
//                                                   the seeded random driver
//   stenwald --soak [--rounds N]                    open and leave every screen N times

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/entry.hpp"
#include "app/start.hpp"
#include "check/walk_report.hpp"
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
    if (has("--check-content")) {
        useOffscreen();
        QApplication app(argc, argv);
        std::string dir = STENWALD_ASSETS_DIR;
        if (auto d = value("--check-content"); d && d->rfind("--", 0) != 0) dir = *d;
        return sw::runContentCheck(dir, has("--json"));
    }
    if (has("--walk-report")) {
        useOffscreen();
        QApplication app(argc, argv);
        std::vector<std::string> rest;
        for (auto it = std::find(args.begin(), args.end(), "--walk-report") + 1; it != args.end(); ++it)
            rest.push_back(*it);
        return sw::check::runWalkReport(rest, STENWALD_ASSETS_DIR);
    }
    if (has("--monkey") || has("--soak")) {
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
