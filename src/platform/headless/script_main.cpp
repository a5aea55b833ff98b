// `stenwald --script FILE [--resources DIR] [--config KEY=VALUE]...`: the app on the headless
// backend, driven by a script; --resources runs it on another content folder (a park of its
// own), as the script's `resources` command does.
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/entry.hpp"
#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"

namespace sw {

int runScriptFile(const std::string& file, const AppHooks& hooks, const std::vector<std::string>& args) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "stenwald: cannot read script " << file << std::endl;
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        Driver driver(hooks);
        // A person running a script sees the app's console and its uncaught errors.
        driver.headless().console().echo = true;
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == "--resources") driver.setResources(args[i + 1]);
            if (args[i] != "--config") continue;
            const std::string& kv = args[i + 1];
            const auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                std::cerr << "stenwald: --config expects KEY=VALUE, got '" << kv << "'" << std::endl;
                return 1;
            }
            driver.config(kv.substr(0, eq), kv.substr(eq + 1));
        }
        driver.runScript(text.str());
    } catch (const DriverError& e) {
        std::cerr << file << ": " << e.what() << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << file << ": " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace sw
