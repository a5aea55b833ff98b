#pragma once
// The gallery screens' test app: the real app on the headless backend, over the shipped
// resources (Real) or over the small folder tests/data/gallery (Fixture: thumbnails of
// 400 x 300, 300 x 400 and 200 x 150, a 1000 x 800 picture, a picture too small to zoom, the
// photo c52 and the thumbnail and photo c60 missing, panorama t16 of 45 x 80 tiles and t15
// without its tile 7). Screens that the gallery screens return to and that other parts of
// the app build are stood in for by empty screens while they are not registered, so that a
// test sees where a way back leads.

#include <cmath>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "support/test_app.hpp"

namespace gallery_test {

inline constexpr double kEps = 1e-6;

class StandIn : public sw::Screen {
public:
    void didHide(sw::Group&) override { sw::platform().screens->removeHidden(); }
};

class GalleryApp : public TestApp {
public:
    // The shipped resources, the small fixture folder, or the second park (tests/data/second-park).
    enum Resources { Real, Fixture, SecondPark };

    explicit GalleryApp(Resources resources = Real, double width = 720, double height = 1280,
                        StartMode mode = Now)
        : TestApp(hooks(), options(resources, width, height), Later) {
        if (mode == Now) start();
    }

    // Goes to a screen with parameters, as the screen before it would, and lets the
    // transition end.
    void open(const std::string& screen, sw::Json params) {
        stenwald::gotoScreen(screen, std::move(params));
        wait(1000);
    }
    void openGrid(const std::string& key) { open("geoGaleria", {{"nazwaGal", key}, {"parent", key}}); }
    void openViewer(const std::string& key, int photo) {
        open("geoGaleriaObrazek", {{"nazwaGalerii", key}, {"ktoryObrazek", photo}});
    }

    sw::Json params() { return platform().screens->currentParams(); }
    sw::DisplayObject& object(const std::string& name) {
        auto* o = named(name);
        if (!o) throw sw::DriverError("no visible object named " + name);
        return *o;
    }
    double x(const std::string& name) { return object(name).x; }
    double y(const std::string& name) { return object(name).y; }
    sw::Bounds bounds(const std::string& name) { return object(name).contentBounds(); }
    // Every object of the tree whose name starts with prefix.
    std::vector<std::string> namesStarting(const std::string& prefix) {
        std::vector<std::string> out;
        walk(platform().stage->root(), prefix, out);
        return out;
    }

private:
    static void walk(const sw::DisplayObject& o, const std::string& prefix, std::vector<std::string>& out) {
        if (o.name.rfind(prefix, 0) == 0) out.push_back(o.name);
        if (const sw::Group* g = o.asGroup())
            for (std::size_t i = 0; i < g->numChildren(); ++i) walk(*g->child(i), prefix, out);
    }
    static sw::DriverOptions options(Resources resources, double width, double height) {
        sw::DriverOptions o;
        if (resources == Fixture) o.resourcesDir = STENWALD_TEST_DATA_DIR "/gallery";
        if (resources == SecondPark) o.resourcesDir = STENWALD_TEST_DATA_DIR "/second-park";
        o.width = width;
        o.height = height;
        return o;
    }
    static sw::AppHooks hooks() {
        sw::AppHooks h = stenwald::appHooks();
        auto start = h.start;
        h.start = [start](sw::Platform& p) {
            start(p);
            for (const char* name : {"geoPraktCoZwiedzic", "geoOgrodBotaniczny", "geoCentrumRezerwacje"})
                if (!p.screens->isRegistered(name))
                    p.screens->registerScreen(name, [] { return std::make_unique<StandIn>(); });
        };
        return h;
    }
};

}  // namespace gallery_test
