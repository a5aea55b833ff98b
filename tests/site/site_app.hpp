#pragma once
// The site screens' test app: the real app on the headless backend over the small resources
// folder tests/data/site (pictures of known sizes, tour files of the reserves Turmina (three
// points), Morwinia (one point) and the centre (three beacons); Ordawice has no tour file).
//
// The screens that the site screens lead to and that belong to other parts of the app
// (gallery, map, picture screen, panorama viewer) are replaced by empty recorder
// screens, so that a test sees where a navigation went and with which parameters without
// depending on those screens.

#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "frame/layout.hpp"
#include "support/test_app.hpp"

namespace site_test {

struct Visit {
    std::string screen;
    sw::Json params;
};

// The screens of long texts (the map's description panel) lay their
// text out and remove it after they are hidden, when the screen that follows them has laid out
// its own texts already; their stand-ins do the same.
class RecorderScreen : public sw::Screen {
public:
    RecorderScreen(std::string name, std::vector<Visit>* log, bool longText)
        : name_(std::move(name)), log_(log), longText_(longText) {}
    void willShow(sw::Group& view, const sw::Params& params) override {
        log_->push_back({name_, params});
        if (longText_ && view.numChildren() == 0) {
            sw::TextOptions text;
            text.text = "First paragraph.\nSecond paragraph.";
            text.width = 600;
            lines_.create(view, text);
        }
    }
    // Like every screen of the app, it releases the others once it is shown.
    void didHide(sw::Group&) override {
        if (longText_) lines_.destroy();
        sw::platform().screens->removeHidden();
    }

private:
    std::string name_;
    std::vector<Visit>* log_;
    bool longText_;
    stenwald::NewTextLarge lines_;
};

inline const std::vector<std::string>& recordedScreens() {
    static const std::vector<std::string> names{"geoGaleria", "geoMap", "geoObrazek", "geoGaleriaPanorama"};
    return names;
}

inline bool holdsLongText(const std::string& screen) { return screen == "geoMap"; }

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
        : TestApp(hooks(&visits), siteOptions(width, height), Later) {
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
    const Visit& lastVisit() {
        if (visits.empty()) throw sw::DriverError("no recorded visit");
        return visits.back();
    }

    std::vector<Visit> visits;

private:
    static sw::AppHooks hooks(std::vector<Visit>* log) {
        sw::AppHooks h = stenwald::appHooks();
        auto start = h.start;
        h.start = [start, log](sw::Platform& p) {
            start(p);
            for (const auto& name : recordedScreens())
                p.screens->registerScreen(name, [name, log] {
                    return std::make_unique<RecorderScreen>(name, log, holdsLongText(name));
                });
        };
        return h;
    }
};

}  // namespace site_test
