#pragma once
// The kit's test app: the headless backend with the shipped resources and `globals` loaded,
// and two screens of the test's own, "demo" (made by a factory the test gives) and "other"
// (a recorder), so that the kit's parts are tried on a screen that holds nothing else.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/app_object.hpp"
#include "frame/globals.hpp"
#include "kit/app_screen.hpp"
#include "support/recorder_screen.hpp"
#include "support/test_app.hpp"

namespace kit_test {

using Factory = std::function<std::unique_ptr<sw::Screen>()>;

inline sw::AppHooks hooks(Factory demo, std::vector<test_support::Visit>* visits) {
    sw::AppHooks h;
    h.start = [demo = std::move(demo), visits](sw::Platform& p) {
        stenwald::App::begin();
        stenwald::loadGlobals(p);
        p.screens->registerScreen("demo", demo);
        p.screens->registerScreen(
            "other", [visits] { return std::make_unique<test_support::RecorderScreen>("other", visits); });
        sw::TransitionOptions now;
        now.time = 0;
        p.screens->gotoScreen("demo", now);
    };
    h.state = [] { return sw::Json::object(); };
    h.stop = [] { stenwald::App::end(); };
    return h;
}

class KitApp : public TestApp {
public:
    explicit KitApp(Factory demo, double width = 720, double height = 1280)
        : TestApp(hooks(std::move(demo), &visits), options(width, height)) {
        wait(10);
    }
    void go(const std::string& screen) {
        sw::TransitionOptions now;
        now.time = 0;
        platform().screens->gotoScreen(screen, now);
        wait(10);
    }
    sw::Bounds bounds(const std::string& name) {
        auto* o = named(name);
        if (!o) throw sw::DriverError("no visible object named " + name);
        return o->contentBounds();
    }

    std::vector<test_support::Visit> visits;

private:
    static sw::DriverOptions options(double width, double height) {
        sw::DriverOptions o;
        o.width = width;
        o.height = height;
        return o;
    }
};

}  // namespace kit_test
