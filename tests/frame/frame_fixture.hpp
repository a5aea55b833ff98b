#pragma once
// Small helpers of the frame's tests: a scoped temporary folder, and a headless run of the
// app (or of a bare platform, for the stateless helpers) on the driver.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "platform/headless/driver.hpp"

namespace frame_test {

// A folder under the system's temporary folder, deleted with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("stenwald-frame-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string str() const { return path_.string(); }
    // Writes a file (folders made as needed).
    void write(const std::string& relative, const std::string& content) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void mkdir(const std::string& relative) const { std::filesystem::create_directories(path_ / relative); }
    std::string read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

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
