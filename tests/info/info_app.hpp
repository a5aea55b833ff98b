#pragma once
// The information pages' test app: the real app on the headless backend over a private copy
// of the small resources folder tests/data/info (pictures of known sizes, curiosities, three
// sights, the geology and garden texts, descriptions of three sites: Ordawice has none), so
// that a test can break or remove a file first. The wall clock stands at a fixed time.
//
// The picture screen and the gallery grid belong to the gallery and are replaced by recorder
// screens: a test sees where a navigation went and with which parameters.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "support/recorder_screen.hpp"
#include "support/test_app.hpp"

namespace info_test {

namespace fs = std::filesystem;

using test_support::RecorderScreen;
using test_support::Visit;

// A copy of tests/data/info in a new temporary folder, removed with the object.
class Resources {
public:
    Resources() {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("stenwald_info_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::copy(STENWALD_TEST_DATA_DIR "/info", dir_, fs::copy_options::recursive);
    }
    ~Resources() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    const fs::path& dir() const { return dir_; }
    void write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }
    void remove(const std::string& path) { fs::remove(dir_ / path); }

private:
    fs::path dir_;
};

// 2026-06-01 10:00:00 UTC, the wall clock of every test app.
constexpr std::int64_t kNowSeconds = 1780308000;

// Made before the test app, which reads the folder's name.
struct InfoAppState {
    Resources resources;
    std::vector<Visit> visits;
};

class InfoApp : private InfoAppState, public TestApp {
public:
    using InfoAppState::resources;
    using InfoAppState::visits;

    // Started at once in Polish unless Later. Transitions take no time (AnimationTime 0).
    explicit InfoApp(double width = 720, double height = 1280, const std::string& language = "pl",
                     StartMode mode = Now)
        : TestApp(hooks(&visits), options(width, height), Later) {
        setNow("2026-06-01T10:00:00");
        put("ustawienia.json", R"({"AnimationTime":0,"language":")" + language + R"("})");
        if (mode == Now) start();
    }

    // Opens a screen by name, as the screen before it would, and lets the transition end.
    void open(const std::string& screen, sw::Json params = sw::Json::object()) {
        stenwald::gotoScreen(screen, std::move(params));
        wait(1000);
    }
    sw::Bounds bounds(const std::string& name) {
        auto* o = named(name);
        if (!o) throw sw::DriverError("no visible object named " + name);
        return o->contentBounds();
    }
    sw::Text& textOf(const std::string& name) {
        auto* t = namedAs<sw::Text>(name);
        if (!t) throw sw::DriverError("no text named " + name);
        return *t;
    }
    sw::Json params() { return platform().screens->currentParams(); }
    // The texts inside a scroll view's content, in order.
    std::vector<std::string> contentTexts(const std::string& viewName) {
        std::vector<std::string> out;
        auto* view = namedAs<sw::ScrollView>(viewName);
        if (!view) return out;
        for (auto& child : view->content().children())
            if (auto* t = dynamic_cast<sw::Text*>(child.get())) out.push_back(t->text());
        return out;
    }

private:
    sw::DriverOptions options(double width, double height) {
        sw::DriverOptions o;
        o.resourcesDir = resources.dir().string();
        o.width = width;
        o.height = height;
        return o;
    }
    static sw::AppHooks hooks(std::vector<Visit>* log) {
        sw::AppHooks h = stenwald::appHooks();
        auto start = h.start;
        h.start = [start, log](sw::Platform& p) {
            start(p);
            for (const char* name : {"geoObrazek", "geoGaleria"})
                p.screens->registerScreen(
                    name, [name, log] { return std::make_unique<RecorderScreen>(name, log); });
        };
        return h;
    }
};

}  // namespace info_test
