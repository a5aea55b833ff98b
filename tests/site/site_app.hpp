#pragma once
// The site screens' test app: the real app on the headless backend over the small resources
// folder tests/data/site (pictures of known sizes, tour files of the reserves Turmina (three
// points), Morwinia (one point) and the centre (three beacons); Ordawice has no tour file).
// Every screen that the site screens lead to is the real one.

#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "frame/layout.hpp"
#include "support/test_app.hpp"

namespace site_test {

inline sw::DriverOptions siteOptions(double width, double height) {
    sw::DriverOptions o;
    o.resourcesDir = STENWALD_TEST_DATA_DIR "/site";
    o.width = width;
    o.height = height;
    return o;
}

class SiteApp : public TestApp {
public:
    explicit SiteApp(double width = 720, double height = 1280, StartMode mode = Now)
        : TestApp(stenwald::appHooks(), siteOptions(width, height), Later) {
        if (mode == Now) start();
    }

    // Opens a screen as the screen before it would (the main menu opens a site's home screen
    // with its key), and lets the transition end.
    void open(const std::string& screen, sw::Json params) {
        stenwald::gotoScreen(screen, std::move(params));
        wait(1000);
    }
    void openSite(const std::string& key) { open("geoObiekt", {{"sceneName", key}}); }
    void openTour(const std::string& key) {
        openSite(key);
        tapName("obiekt.tile.zwiedzaj");
        wait(1000);
    }

    sw::Bounds bounds(const std::string& name) {
        auto* o = named(name);
        if (!o) throw sw::DriverError("no visible object named " + name);
        return o->contentBounds();
    }
    sw::Json params() { return platform().screens->currentParams(); }
};

}  // namespace site_test
