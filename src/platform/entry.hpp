#pragma once
// The modes of the stenwald executable. main() picks one from the command line; each is
// implemented by the layer that owns it.

#include <optional>
#include <string>
#include <vector>

#include "platform/app_hooks.hpp"

namespace sw {

// The real window on Qt (src/platform/qt). args are the command-line arguments after the
// program name (--size WxH, --documents DIR, --config K=V, --location LAT,LON, --nmea FILE,
// --beacons FILE).
int runDesktopApp(int argc, char** argv, const AppHooks& hooks);

// The app on a web page (src/platform/web, emscripten builds): hands the hooks to the page,
// which starts the app once its fonts, files and documents are loaded. Returns at once.
int runWebApp(const AppHooks& hooks);

// `--script FILE`: runs FILE on the headless backend (src/platform/headless).
int runScriptFile(const std::string& file, const AppHooks& hooks, const std::vector<std::string>& args);

// `--tour DIR`: renders every screen into PNG files and an index.html (src/tour).
int runTour(const std::string& dir, const AppHooks& hooks, const std::vector<std::string>& args);

// `--check-content [DIR] [--json] [--ignore FILE]`: checks a content folder and prints its
// findings (or one JSON object), less those that the ignore file accepts (ignoreFile, or
// DIR/check-ignore.json when there is one); 1 when a fault (not a warning) is left (src/check).
int runContentCheck(const std::string& dir, bool asJson = false,
                    const std::optional<std::string>& ignoreFile = std::nullopt);

}  // namespace sw
