#include "fuzz_support.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "platform/headless/headless_platform.hpp"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string g_resources;

// A folder of links to the assets, with real folders down to every replaced file.
std::string makeResources(const std::string& replaced) {
    const fs::path assets = STENWALD_ASSETS_DIR;
    fs::path dir = fs::temp_directory_path() / ("stenwald-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<fs::path> keep;
    std::stringstream list(replaced);
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) keep.push_back(item);
    // Links every entry of src into dst, except for folders on the way to a replaced file,
    // which are made real and filled the same way.
    std::function<void(const fs::path&, const fs::path&, const fs::path&)> fill = [&](const fs::path& src,
                                                                                        const fs::path& dst,
                                                                                        const fs::path& rel) {
        for (const auto& entry : fs::directory_iterator(src)) {
            const fs::path r = rel / entry.path().filename();
            bool onTheWay = false, isReplaced = false;
            for (const auto& k : keep) {
                if (k == r) isReplaced = true;
                const std::string ks = k.string(), rs = r.string() + "/";
                if (ks.rfind(rs, 0) == 0) onTheWay = true;
            }
            if (isReplaced) continue;  // written by writeResource
            if (onTheWay) {
                fs::create_directories(dst / entry.path().filename());
                fill(entry.path(), dst / entry.path().filename(), r);
            } else {
                fs::create_symlink(entry.path(), dst / entry.path().filename());
            }
        }
    };
    fill(assets, dir, "");
    for (const auto& k : keep) {
        fs::create_directories((dir / k).parent_path());
        fs::copy_file(assets / k, dir / k, fs::copy_options::overwrite_existing);
    }
    return dir.string();
}

void settle(sw::Driver& d) {
    auto& screens = d.headless().screens();
    for (int i = 0; i < 4 && (i == 0 || screens.inTransition() || screens.hasPendingChange()); ++i) d.wait(1500);
}

}  // namespace

sw::Driver& app(const std::string& replaced) {
    // Released by an exit handler registered after Qt's own (which therefore runs before
    // them): the driver first, then Qt's application object.
    static QApplication* qt = nullptr;
    static std::unique_ptr<sw::Driver> driver;
    if (driver) return *driver;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!qt) qt = new QApplication(argc, argv);
    g_resources = makeResources(replaced);
    sw::DriverOptions options;
    options.resourcesDir = g_resources;
    driver = std::make_unique<sw::Driver>(stenwald::appHooks(), options);
    driver->setNow("2026-06-01T10:00:00");
    driver->start();
    settle(*driver);
    std::atexit([] {
        driver.reset();
        delete qt;
        qt = nullptr;
        if (!g_resources.empty()) fs::remove_all(g_resources);
    });
    return *driver;
}

void writeResource(const std::string& path, const std::string& text) {
    std::ofstream out(fs::path(g_resources) / path, std::ios::binary | std::ios::trunc);
    out << text;
}

void visit(const std::string& screen, const std::string& params, const std::string& language) {
    sw::Driver& d = app();
    stenwald::globals.language = language;
    sw::TransitionOptions go;
    go.params = sw::Json::parse(params, nullptr, false);
    if (!go.params.is_object()) go.params = sw::Json::object();
    d.headless().screens().gotoScreen(screen, go);
    settle(d);
    // A target whose screen was never reached tests nothing: its name or parameters are wrong.
    if (d.headless().screens().currentName() != screen) {
        std::fprintf(stderr, "fuzz: screen %s was not reached (now %s)\n", screen.c_str(),
                     d.headless().screens().currentName().c_str());
        std::abort();
    }
    d.headless().screens().gotoScreen("menu", {});
    settle(d);
    d.headless().console().lines.clear();
}

std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
