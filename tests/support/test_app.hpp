#pragma once
// TestApp: the app on the headless backend, driven as a visitor would drive it (taps by
// object name, text, picture or point, raw touches, drags, the back key, orientation changes,
// virtual time) and read back through the display tree and the recorded services.
//
//   TestApp app;                       // stenwald::appHooks(), started at once
//   TestApp app(TestApp::Later);       // set documents, platform, time ... then app.start()
//   TestApp app(myHooks, options);     // demo screens of a test
//
// Everything runs on the test's thread on a virtual clock: nothing happens between calls.

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"

class TestApp : public sw::Driver {
public:
    enum StartMode { Now, Later };

    explicit TestApp(StartMode mode = Now);
    explicit TestApp(sw::AppHooks hooks, sw::DriverOptions options = {}, StartMode mode = Now);

    // --- taps (each throws sw::DriverError when nothing visible matches)
    void tapName(const std::string& name) { tap("name:" + name); }
    void tapText(const std::string& text) { tap("text:" + text); }
    void tapImage(const std::string& path) { tap("image:" + path); }
    void toLandscape() { size(1280, 720); }
    void toPortrait() { size(720, 1280); }

    // --- reading the tree
    sw::DisplayObject* named(const std::string& name) const { return find("name:" + name); }
    bool showsText(const std::string& text) const { return find("text:" + text) != nullptr; }
    bool showsImage(const std::string& path) const { return find("image:" + path) != nullptr; }
    // Every text shown (visible through its ancestors), front to back.
    std::vector<std::string> texts();
    // The front-most visible object of that name as a T (null when absent or of another type).
    template <class T>
    T* namedAs(const std::string& name) const {
        return dynamic_cast<T*>(named(name));
    }
    sw::Json tree() const { return dump()["tree"]; }

    // --- services
    const std::vector<sw::HeadlessAlerts::Shown>& openAlerts() { return headless().alerts().open(); }
    // Title of the front alert, or "" when none is open.
    std::string frontAlertTitle();
    const std::vector<std::string>& console() { return headless().console().lines; }
    bool consoleHas(const std::string& part);
    // A document's contents, or nullopt when the file does not exist.
    std::optional<std::string> document(const std::string& path);
    sw::Stage& stage() { return *platform().stage; }
    sw::Millis now() { return platform().loop->now(); }
};
