#pragma once
// Small helpers of the frame's tests: a scoped temporary folder, and a headless run of the
// app (or of a bare platform, for the stateless helpers) on the driver.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "support/temp_folder.hpp"
#include "frame/globals.hpp"
#include "platform/headless/driver.hpp"

namespace frame_test {

using TempDir = ::sw::test::TempFolder;

// Hooks that start nothing: the platform is installed, but no screen is shown.
inline sw::AppHooks bareHooks() {
    sw::AppHooks hooks;
    hooks.start = [](sw::Platform&) {};
    hooks.state = [] { return sw::Json::object(); };
    return hooks;
}

// Hooks that run only the frame's own start-up steps for the settings and globals, without
// showing a screen (so that these tests do not depend on the menu).
inline sw::AppHooks settingsHooks() {
    sw::AppHooks hooks;
    hooks.start = [](sw::Platform& platform) {
        stenwald::loadGlobals(platform);
        stenwald::wczytajUstawienia();
    };
    hooks.state = stenwald::appState;
    return hooks;
}

// Console lines, recorded (installed in place of the platform's console).
struct RecordingConsole : sw::Console {
    std::vector<std::string> lines;
    void print(const std::string& line) override { lines.push_back(line); }
};

}  // namespace frame_test
