// The site map: the pin placement by a table (the frame's clamp, zoom and fling are the kit's
// ZoomFrame and Fling, tried in tests/kit), and the screen driven through the headless app over
// tests/data/map (maps of 1200 x 1600 at the reserves and 1000 x 1000 at the centre; Turmina's four points
// lie inside its bounds, the fourth on the second; Morwinia's first point lies near the left edge of the
// map).
#include "site/geoMap.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/start.hpp"
#include "frame/app_object.hpp"
#include "frame/globals.hpp"
#include "frame/sites.hpp"
#include "site/explore_state.hpp"
#include "site/gps.hpp"
#include "support/shipped_park.hpp"
#include "support/test_app.hpp"

using sw::TouchPhase;

namespace {

constexpr double kEps = 1e-6;

// ---------------------------------------------------------------------------- the pins

TEST(UstawPinGPS, CornersAndCentreOfTheBounds) {
    test_support::useShippedPark();
    const stenwald::GeoBounds b =
        *stenwald::findSite("geoTurmina")->graniceGPS;  // 52.2995 19.789 / 52.2905 19.808
    auto map = sw::Rectangle::create(0, 0, 1200, 1600);
    map->x = 360;
    map->y = 640;
    map->xScale = map->yScale = 0.8;
    struct Case {
        const char* what;
        std::optional<double> lat, lon;
        double x, y;
    } cases[] = {
        {"left top", b.lefttop_lat, b.lefttop_lon, 360 - 480, 0},
        {"right bottom", b.rightbottom_lat, b.rightbottom_lon, 360 + 480, 1280},
        {"right top", b.lefttop_lat, b.rightbottom_lon, 840, 0},
        {"left bottom", b.rightbottom_lat, b.lefttop_lon, -120, 1280},
        {"centre", 52.295, 19.7985, 360, 640},
        {"no latitude: stays", std::nullopt, 19.7985, -999, -999},
        {"no longitude: stays", 52.295, std::nullopt, -999, -999},
    };
    for (const auto& c : cases) {
        auto group = sw::Group::create();
        auto pin = sw::Rectangle::create(-999, -999, 10, 10);
        group->insert(map);
        group->insert(pin);
        group->insert(sw::Rectangle::create(0, 0, 1, 1));
        stenwald::ustawPinGPS(*map, b, *pin, stenwald::Place("", c.lat, c.lon));
        EXPECT_NEAR(pin->x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(pin->y, c.y, 1e-6) << c.what;
        const bool placed = c.lat && c.lon;
        EXPECT_EQ(group->child(group->numChildren() - 1).get() == pin.get(), placed)
            << c.what << ": brought to the front";
        map->removeSelf();
    }
    // Bounds of no extent would put the pin at an infinite distance: it stays.
    auto pin = sw::Rectangle::create(-999, -999, 10, 10);
    stenwald::ustawPinGPS(*map, stenwald::GeoBounds{52.3, 19.7, 52.3, 19.8}, *pin,
                          stenwald::Place("", 52.3, 19.75));
    EXPECT_DOUBLE_EQ(pin->x, -999);
}

// ---------------------------------------------------------------------------- the screen

sw::DriverOptions mapOptions(double width, double height) {
    sw::DriverOptions o;
    o.resourcesDir = STENWALD_TEST_DATA_DIR "/map";
    o.width = width;
    o.height = height;
    return o;
}

class MapApp : public TestApp {
public:
    explicit MapApp(double width = 720, double height = 1280, StartMode mode = Now)
        : TestApp(stenwald::appHooks(), mapOptions(width, height), Later) {
        if (mode == Now) start();
    }
    void openMap(const std::string& key) {
        stenwald::gotoScreen("geoMap", {{"root", key}, {"sceneName", "geoZwiedzMap"}});
        wait(1000);
    }
    // The object of that name anywhere in the tree, shown or not (null when there is none).
    sw::DisplayObject* find(const std::string& name) {
        sw::DisplayObject* found = nullptr;
        std::function<void(sw::DisplayObject&)> walk = [&](sw::DisplayObject& o) {
            if (o.name == name) found = &o;
            if (auto* g = o.asGroup())
                for (std::size_t i = 0; i < g->numChildren(); ++i) walk(*g->child(i));
        };
        walk(stage().root());
        return found;
    }
    sw::DisplayObject* obj(const std::string& name) {
        auto* found = find(name);
        if (!found) throw sw::DriverError("no object named " + name);
        return found;
    }
    sw::Text& text(const std::string& name) { return *dynamic_cast<sw::Text*>(obj(name)); }
    double s() { return obj("map.picture")->xScale; }
    double mx() { return obj("map.picture")->x; }
    double my() { return obj("map.picture")->y; }
    sw::Point at(const std::string& name) { return {obj(name)->x, obj(name)->y}; }
    double alpha(const std::string& name) { return obj(name)->alpha; }
    sw::Params params() { return platform().screens->currentParams(); }
    // The position of a child in the map's container (its drawing order).
    int order(const std::string& name) {
        auto* o = obj(name);
        const sw::Group* c = o->parent();
        for (std::size_t i = 0; i < c->numChildren(); ++i)
            if (c->child(i).get() == o) return static_cast<int>(i);
        return -1;
    }
    int selectedRed() {
        int shown = 0;
        for (int n = 1; find("map.pinRed." + std::to_string(n)); ++n)
            if (alpha("map.pinRed." + std::to_string(n)) == 1) {
                EXPECT_EQ(shown, 0) << "two red pins";
                shown = n;
            }
        return shown;
    }
};

// Turmina's points at the reserve's fully zoomed-out portrait map (s = 0.8, centred).
constexpr sw::Point kTurmina1{360, 640}, kTurmina3{258.9473684, 782.2222222};

TEST(GeoMap, LayoutInBothOrientationsStartsFullyZoomedOut) {
    struct Case {
        double W, H, s;
    } cases[] = {{720, 1280, 0.8}, {1280, 720, 1280.0 / 1200.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.W);
        MapApp app(c.W, c.H);
        EXPECT_FALSE(app.stage().multiTouch());
        app.openMap("geoTurmina");
        ASSERT_EQ(app.screen(), "geoMap");
        EXPECT_TRUE(app.stage().multiTouch()) << "the map switches multi-touch on";
        EXPECT_EQ(app.stage().background(), (sw::Color{0, 0, 0, 1}));
        EXPECT_DOUBLE_EQ(app.s(), c.s);
        EXPECT_DOUBLE_EQ(app.mx(), c.W / 2);
        EXPECT_DOUBLE_EQ(app.my(), c.H / 2);
        const double side = std::min(c.W, c.H);

        const sw::Bounds band = app.obj("map.band")->contentBounds();
        EXPECT_NEAR(band.left, 0, kEps);
        EXPECT_NEAR(band.top, 0, kEps);
        EXPECT_NEAR(band.width(), c.W, kEps);
        EXPECT_NEAR(band.height(), 110 * side / 720, kEps);
        EXPECT_DOUBLE_EQ(app.alpha("map.band"), 0.9);
        const sw::Bounds back = app.obj("map.back")->contentBounds();
        EXPECT_NEAR(back.left, 0, kEps);
        EXPECT_NEAR(back.top, 0, kEps);
        EXPECT_NEAR(back.width(), 96, kEps);

        EXPECT_NEAR(app.obj("map.visitor")->contentBounds().width(), 0.15 * side, kEps);
        const sw::Bounds out = app.obj("map.zoomOut")->contentBounds(),
                         in = app.obj("map.zoomIn")->contentBounds();
        EXPECT_NEAR(out.width(), 0.1 * side, kEps);
        EXPECT_NEAR(out.right, c.W, kEps);
        EXPECT_NEAR(out.bottom, c.H, kEps);
        EXPECT_NEAR(in.width(), 0.1 * side, kEps);
        EXPECT_NEAR(in.right, out.left, kEps);
        EXPECT_NEAR(in.bottom, c.H, kEps);

        for (int n = 1; n <= 4; ++n) {
            const std::string i = std::to_string(n);
            EXPECT_NEAR(app.obj("map.pin." + i)->contentBounds().width(), 0.08 * side, kEps);
            EXPECT_NEAR(app.obj("map.pinRed." + i)->contentBounds().width(), 0.088 * side, kEps);
            EXPECT_DOUBLE_EQ(app.at("map.pinRed." + i).x, app.at("map.pin." + i).x);
            EXPECT_DOUBLE_EQ(app.alpha("map.pinRed." + i), 0.01);
        }
        // Point 1 stands at the centre of the bounds: the centre of the map.
        EXPECT_NEAR(app.at("map.pin.1").x, c.W / 2, kEps);
        EXPECT_NEAR(app.at("map.pin.1").y, c.H / 2, kEps);

        // No position yet: the visitor pin out of sight, the band says so in red.
        EXPECT_DOUBLE_EQ(app.at("map.visitor").x, -999);
        const sw::Text& none = app.text("map.noPosition");
        EXPECT_TRUE(none.isVisible);
        EXPECT_EQ(none.text(), "Brak odczytu lokalizacji");
        EXPECT_EQ(none.fill, (sw::Color{1, 0, 0, 1}));
        EXPECT_EQ(none.font(), "Roboto-Bold");
        EXPECT_DOUBLE_EQ(none.fontSize(), 0.8 * 0.45 * 96);
        EXPECT_NEAR(none.y, (band.top + band.bottom) / 2, kEps);
        EXPECT_DOUBLE_EQ(app.text("map.name").fontSize(), 0.45 * 96);

        // From the bottom: map, visitor pin, zoom buttons, band, band texts, back icon, pins.
        const char* order[] = {"map.picture", "map.visitor",  "map.zoomIn",     "map.zoomOut",
                               "map.band",    "map.name",     "map.noPosition", "map.back",
                               "map.pin.1",   "map.pinRed.1", "map.pin.4",      "map.pinRed.4"};
        for (std::size_t i = 1; i < std::size(order); ++i)
            EXPECT_LT(app.order(order[i - 1]), app.order(order[i])) << order[i - 1] << " / " << order[i];
        EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);
    }
}

TEST(GeoMap, OneFingerDragFromTheVeryFirstTouchAndFling) {
    MapApp app;
    app.openMap("geoTurmina");
    // The first touch after the build drags at once (horizontal room: 240 .. 480).
    app.touch(0, TouchPhase::Began, 300, 900);
    app.touch(0, TouchPhase::Moved, 250, 880);
    EXPECT_DOUBLE_EQ(app.mx(), 310);
    EXPECT_DOUBLE_EQ(app.my(), 640);  // the map just covers the height: no vertical room
    EXPECT_NEAR(app.at("map.pin.1").x, 310, kEps);
    EXPECT_NEAR(app.at("map.pinRed.1").x, 310, kEps);
    app.touch(0, TouchPhase::Moved, 0, 880);
    EXPECT_DOUBLE_EQ(app.mx(), 240);  // clamped
    // Released in the millisecond it began: no fling.
    app.touch(0, TouchPhase::Ended, 0, 880);
    app.wait(200);
    EXPECT_DOUBLE_EQ(app.mx(), 240);

    // 60 units in 100 ms: 12 units a step, falling by a tenth each 10 ms.
    app.touch(0, TouchPhase::Began, 300, 900);
    app.wait(100);
    app.touch(0, TouchPhase::Moved, 360, 900);
    EXPECT_DOUBLE_EQ(app.mx(), 300);
    app.touch(0, TouchPhase::Ended, 360, 900);
    EXPECT_DOUBLE_EQ(app.mx(), 300);
    app.wait(10);
    EXPECT_NEAR(app.mx(), 312, kEps);
    EXPECT_NEAR(app.at("map.pin.1").x, 312, kEps) << "the pins follow every fling step";
    app.wait(10);
    EXPECT_NEAR(app.mx(), 322.8, kEps);
    app.wait(1000);
    // 46 steps until the speed is below 0.1 (12 x 0.9^46 < 0.1): 300 + 12 x (1 - 0.9^46) / 0.1.
    const double end = app.mx();
    EXPECT_NEAR(end, 300 + 12 * (1 - std::pow(0.9, 46)) / 0.1, 1e-6);
    app.wait(1000);
    EXPECT_DOUBLE_EQ(app.mx(), end);
}

TEST(GeoMap, PinchZoomsByStepsAndALiftedFingerEndsTheGesture) {
    MapApp app;
    app.openMap("geoTurmina");
    app.touch(0, TouchPhase::Began, 300, 640);
    app.touch(1, TouchPhase::Began, 420, 640);
    // The first pinch move after the build compares against 0: zoom in.
    app.touch(1, TouchPhase::Moved, 440, 640);
    EXPECT_NEAR(app.s(), 0.8 * 1.015, kEps);
    app.touch(1, TouchPhase::Moved, 460, 640);
    EXPECT_NEAR(app.s(), 0.8 * 1.015 * 1.015, kEps);
    app.touch(1, TouchPhase::Moved, 460, 640);  // an equal distance zooms in
    EXPECT_NEAR(app.s(), 0.8 * 1.015 * 1.015 * 1.015, kEps);
    app.touch(1, TouchPhase::Moved, 450, 640);
    EXPECT_NEAR(app.s(), 0.8 * 1.015 * 1.015, kEps);
    EXPECT_NEAR(app.mx(), 360, kEps);  // about the screen's centre
    const double s = app.s();

    // Lifting one finger empties the table: the other one drags nothing.
    app.touch(1, TouchPhase::Ended, 450, 640);
    app.touch(0, TouchPhase::Moved, 250, 600);
    app.touch(0, TouchPhase::Moved, 200, 600);
    EXPECT_NEAR(app.mx(), 360, kEps);
    app.wait(50);
    app.touch(0, TouchPhase::Ended, 200, 600);
    app.wait(500);
    EXPECT_NEAR(app.mx(), 360, kEps) << "no fling from a finger left over from a pinch";
    EXPECT_DOUBLE_EQ(app.s(), s);

    // Put down again, it drags.
    app.touch(0, TouchPhase::Began, 300, 640);
    app.touch(0, TouchPhase::Moved, 280, 640);
    EXPECT_NEAR(app.mx(), 340, kEps);
    app.touch(0, TouchPhase::Ended, 280, 640);

    // After a release the first pinch move only measures.
    app.touch(0, TouchPhase::Began, 300, 640);
    app.touch(1, TouchPhase::Began, 420, 640);
    app.touch(1, TouchPhase::Moved, 300, 640);
    EXPECT_DOUBLE_EQ(app.s(), s);
    app.touch(1, TouchPhase::Moved, 310, 640);
    EXPECT_NEAR(app.s(), s * 1.015, kEps);
    app.touch(1, TouchPhase::Ended, 310, 640);
    app.touch(0, TouchPhase::Ended, 300, 640);
}

TEST(GeoMap, ZoomButtonsCapAtThreeAndFloorAtTheCoveringScale) {
    MapApp app;
    app.openMap("geoTurmina");
    const double steps[] = {1, 1.25, 1.5625, 1.953125, 2.44140625, 3, 3};
    for (double s : steps) {
        app.tapName("map.zoomIn");
        EXPECT_NEAR(app.s(), s, kEps);
    }
    // The pins follow the zoom (point 3 is left of and below the centre).
    EXPECT_NEAR(app.at("map.pin.3").x, 360 + (kTurmina3.x - 360) / 0.8 * 3, 1e-6);
    for (int i = 0; i < 7; ++i) app.tapName("map.zoomOut");
    EXPECT_DOUBLE_EQ(app.s(), 0.8);
    EXPECT_NEAR(app.mx(), 360, kEps);
    EXPECT_NEAR(app.my(), 640, kEps);
}

TEST(GeoMap, PinsSelectOnlyWithExploreModeOffAndExploreModePicksTheNearest) {
    MapApp app;
    app.location(52.295, 19.7985);  // at point 1
    app.openMap("geoTurmina");
    EXPECT_EQ(app.selectedRed(), 0);
    app.wait(1000);
    EXPECT_NEAR(app.at("map.visitor").x, kTurmina1.x, kEps);
    EXPECT_NEAR(app.at("map.visitor").y, kTurmina1.y, kEps);
    EXPECT_FALSE(app.text("map.noPosition").isVisible);
    EXPECT_EQ(app.selectedRed(), 0) << "explore mode off: the map picks nothing by itself";

    app.tapName("map.pinRed.3");
    EXPECT_EQ(app.selectedRed(), 3);
    EXPECT_EQ(app.text("map.name").text(), "Ławica");
    EXPECT_NEAR(app.text("map.name").y, 55, kEps);  // centred on the band
    app.tapName("map.pinRed.1");
    EXPECT_EQ(app.selectedRed(), 1);
    // The selected point's pins come to the front.
    const int last = static_cast<int>(app.obj("map.container")->asGroup()->numChildren()) - 1;
    EXPECT_EQ(app.order("map.pinRed.1"), last);
    EXPECT_EQ(app.order("map.pin.1"), last - 1);

    // A long name is squeezed to 80% of the band.
    app.tapAt(461.05, 497.78);  // points 2 and 4 share a place; 4 is in front
    EXPECT_EQ(app.selectedRed(), 4);
    EXPECT_NEAR(app.text("map.name").contentBounds().width(), 0.8 * 720, 1e-6);

    stenwald::exploreState().czyZwiedzajZGPS = true;
    app.wait(1000);
    EXPECT_EQ(app.selectedRed(), 1);
    EXPECT_EQ(app.text("map.name").text(), "Brama");
    app.tapName("map.pinRed.3");
    EXPECT_EQ(app.selectedRed(), 1) << "explore mode on: a pin does nothing";
    // Points 2 and 4 are equally near: the later one wins.
    app.location(52.296, 19.8005);
    app.wait(1000);
    EXPECT_EQ(app.selectedRed(), 4);
    EXPECT_EQ(stenwald::exploreState().czyZwiedzajZGPS, true) << "the map never changes the mode";
}

TEST(GeoMap, BandOpensThePanelAndBackClosesOnlyThePanel) {
    MapApp app;
    app.openMap("geoTurmina");
    // No selected point: nothing.
    app.tapAt(400, 55);
    app.wait(400);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);

    app.tapName("map.pinRed.3");
    // A touch that moves more than 10 units is given up.
    app.touch(0, TouchPhase::Began, 400, 55);
    app.touch(0, TouchPhase::Moved, 411, 55);
    app.touch(0, TouchPhase::Moved, 400, 55);
    app.touch(0, TouchPhase::Ended, 400, 55);
    app.wait(400);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);

    app.tapAt(400, 55);
    app.wait(150);
    EXPECT_GT(app.alpha("map.panel"), 0);
    EXPECT_LT(app.alpha("map.panel"), 1);
    app.wait(150);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 1);
    const sw::Bounds bar = app.obj("map.panel.bar")->contentBounds();
    EXPECT_NEAR(bar.top, 0, kEps);
    EXPECT_NEAR(bar.width(), 720, kEps);
    EXPECT_NEAR(bar.height(), 0.14 * 720, kEps);
    EXPECT_EQ(dynamic_cast<sw::Rectangle*>(app.obj("map.panel.bar"))->fill,
              (sw::Color{0.682, 0.004, 0.153, 1}));
    const sw::Bounds close = app.obj("map.panel.close")->contentBounds();
    EXPECT_NEAR(close.height(), 0.07 * 720, kEps);
    EXPECT_NEAR((close.left + close.right) / 2, 36, kEps);
    EXPECT_NEAR((close.top + close.bottom) / 2, 0.07 * 720, kEps);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel.close"), 0.6);
    const sw::Text& title = app.text("map.panel.title");
    EXPECT_EQ(title.text(), "Ławica");
    EXPECT_EQ(title.font(), "Roboto-Regular");
    EXPECT_NEAR(title.fontSize(), 0.35 * 0.14 * 720, kEps);
    EXPECT_NEAR(title.contentBounds().left, 72, 1);
    auto* view = dynamic_cast<sw::ScrollView*>(app.obj("map.panel.description"));
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->contentBounds().top, 0.14 * 720, kEps);
    EXPECT_NEAR(view->contentBounds().bottom, 1280, kEps);
    std::vector<std::string> lines;
    for (auto& child : view->content().children())
        if (auto* t = dynamic_cast<sw::Text*>(child.get())) lines.push_back(t->text());
    EXPECT_EQ(lines, (std::vector<std::string>{"Ławica skamieniałości.", "Drugi akapit opisu."}));

    // While the panel shows, the map and its buttons take no touch.
    const double s = app.s();
    app.touch(0, TouchPhase::Began, 300, 900);
    app.touch(0, TouchPhase::Moved, 250, 900);
    app.touch(0, TouchPhase::Ended, 250, 900);
    EXPECT_DOUBLE_EQ(app.mx(), 360);
    app.tapAt(684, 1244);  // where the zoom-out button is, under the panel
    EXPECT_DOUBLE_EQ(app.s(), s);

    // Back closes the panel in 100 ms and the screen stays.
    app.back();
    app.wait(100);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);
    EXPECT_EQ(app.screen(), "geoMap");
    // The bar closes it in 200 ms.
    app.tapAt(400, 55);
    app.wait(300);
    ASSERT_DOUBLE_EQ(app.alpha("map.panel"), 1);
    app.tapAt(400, 50);
    app.wait(100);
    EXPECT_GT(app.alpha("map.panel"), 0);
    app.wait(100);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);

    // A touch on the band over the back icon is the back icon's: with the panel hidden,
    // back leads to the explore screen.
    app.tapAt(40, 55);
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoZwiedz");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoTurminaZwiedz"}}));
    // The map removes its description once hidden; the explore screen's, laid out before, stays.
    lines.clear();
    if (auto* d = dynamic_cast<sw::ScrollView*>(app.find("zwiedz.description")))
        for (auto& child : d->content().children())
            if (auto* t = dynamic_cast<sw::Text*>(child.get())) lines.push_back(t->text());
    EXPECT_EQ(lines, std::vector<std::string>{"Brama z wapienia."});
    EXPECT_EQ(app.find("map.panel.description"), nullptr);
}

TEST(GeoMap, PanelInLandscapeAndAfterATurn) {
    MapApp app;
    app.openMap("geoTurmina");
    app.tapName("map.pinRed.1");
    app.tapAt(400, 55);
    app.wait(300);
    app.toLandscape();
    app.wait(10);
    // Fully visible: built again for the new size; the bar keeps its base height, drawn at half.
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 1);
    EXPECT_NEAR(app.obj("map.panel.bar")->contentBounds().width(), 1280, kEps);
    EXPECT_NEAR(app.obj("map.panel.bar")->contentBounds().height(), 0.07 * 720, kEps);
    EXPECT_NEAR(app.obj("map.panel.description")->contentBounds().bottom, 720, kEps);
    EXPECT_NEAR(app.text("map.panel.title").fontSize(), 0.35 * 0.14 * 720, kEps);
    EXPECT_EQ(app.text("map.panel.title").text(), "Brama");
    app.back();
    app.wait(100);
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoZwiedz");
}

TEST(GeoMap, CentreFollowsTheBridgeWhateverTheModeWithThePinOnThePixel) {
    for (const char* platform : {"Android", "iPhone OS"}) {
        SCOPED_TRACE(platform);
        MapApp app(720, 1280, MapApp::Later);
        app.setPlatformName(platform);
        app.start();
        app.bridge(R"([{"nazwaPunktu":"X9"},{"nazwaPunktu":"B2"}])");
        app.openMap("geoCentrum");
        // s = 1.28: the 1000 x 1000 plan spans -280 .. 1000 across, 0 .. 1280 down.
        EXPECT_DOUBLE_EQ(app.s(), 1.28);
        EXPECT_EQ(app.selectedRed(), 2);
        EXPECT_EQ(app.text("map.name").text(), "Sala minerałów");
        EXPECT_NEAR(app.at("map.visitor").x, -280 + 500 * 1.28, kEps);
        EXPECT_NEAR(app.at("map.visitor").y, 500 * 1.28, kEps);
        EXPECT_NEAR(app.at("map.pin.1").x, -280 + 300 * 1.28, kEps);
        EXPECT_NEAR(app.at("map.pin.1").y, 400 * 1.28, kEps);
        EXPECT_FALSE(app.text("map.noPosition").isVisible);

        struct Message {
            std::optional<std::string> report;
            const char* text;
        } messages[] = {
            {"1", "Włącz Bluetooth!"},
            {"2", "Nie znaleziono urzadzeń"},
            {"0", "Urządzenie nie obsługuje Bluetooth v 4.0!"},
            {std::nullopt, "Urządzenie nie obsługuje Bluetooth v 4.0!"},
            {"not json", "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        };
        for (const auto& m : messages) {
            app.bridge(m.report);
            app.wait(1000);
            const sw::Text& none = app.text("map.noPosition");
            EXPECT_TRUE(none.isVisible) << m.text;
            EXPECT_EQ(none.text(), m.text);
            EXPECT_EQ(none.fill, (sw::Color{1, 0, 0, 1}));
            // The selected point's name above the band's centre, the message below.
            EXPECT_NEAR(app.text("map.name").y, 55 - 27.5, kEps);
            EXPECT_NEAR(none.y, 55 + 27.5, kEps);
        }
        // A list that matches no point keeps the last text.
        app.bridge(R"([{"nazwaPunktu":"X9"}])");
        app.wait(1000);
        EXPECT_TRUE(app.text("map.noPosition").isVisible);
        EXPECT_EQ(app.text("map.noPosition").text(), "Urządzenie nie obsługuje Bluetooth v 4.0!");

        // Explore mode off or on, the nearest beacon's point is selected at every refresh,
        // and touching a pin is overruled at the next one.
        for (bool mode : {false, true}) {
            stenwald::exploreState().czyZwiedzajZGPS = mode;
            app.bridge(R"([{"nazwaPunktu":"B3"},{"nazwaPunktu":"B1"}])");
            app.wait(1000);
            EXPECT_EQ(app.selectedRed(), 3);
            EXPECT_FALSE(app.text("map.noPosition").isVisible);
            EXPECT_NEAR(app.at("map.visitor").x, -280 + 700 * 1.28, kEps);
            EXPECT_NEAR(app.at("map.visitor").y, 600 * 1.28, kEps);
            app.tapName("map.pinRed.1");
            EXPECT_EQ(app.selectedRed(), mode ? 3 : 1);
            app.bridge(R"([{"nazwaPunktu":"B1"}])");
            app.wait(1000);
            EXPECT_EQ(app.selectedRed(), 1);
        }
        // The same pixel in landscape: (500, 500) is the screen's centre there as well.
        app.bridge(R"([{"nazwaPunktu":"B2"}])");
        app.toLandscape();
        app.wait(10);
        EXPECT_NEAR(app.at("map.visitor").x, 640, kEps);
        EXPECT_NEAR(app.at("map.visitor").y, 360, kEps);
        EXPECT_EQ(app.headless().location().starts, 0) << "the centre never starts the location service";
    }
}

TEST(GeoMap, RecentresOnceWhenTheFirstPinIsNearAnEdgeAndATurnLosesThePin) {
    MapApp app;
    app.location(52.34125, 19.713);  // Morwinia's point 1, 40 units from the left edge
    app.openMap("geoMorwinia");
    auto& location = app.headless().location();
    EXPECT_TRUE(location.isActive());
    // The layout's refresh came before the service was on: no pin yet.
    EXPECT_DOUBLE_EQ(app.at("map.visitor").x, -999);
    app.wait(1000);
    // Shifted so that the pin comes to 20% of the width; the height has no room.
    EXPECT_NEAR(app.mx(), 360 + 104, kEps);
    EXPECT_NEAR(app.at("map.visitor").x, 144, kEps);
    EXPECT_NEAR(app.at("map.visitor").y, 640, kEps);
    EXPECT_NEAR(app.at("map.pin.1").x, 144, kEps);
    EXPECT_NEAR(app.at("map.pin.2").x, 464, kEps);
    // Once per showing: dragged back near the edge, it stays there.
    app.touch(0, TouchPhase::Began, 500, 900);
    app.touch(0, TouchPhase::Moved, 400, 900);
    app.touch(0, TouchPhase::Ended, 400, 900);
    EXPECT_NEAR(app.at("map.visitor").x, 44, kEps);
    app.wait(2000);
    EXPECT_NEAR(app.at("map.visitor").x, 44, kEps);

    // A turn hides and shows the screen: the service restarts and the pin is out of sight
    // until the next update is refreshed; the map starts fully zoomed out again.
    const int starts = location.starts;
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(location.starts, starts + 1);
    EXPECT_DOUBLE_EQ(app.at("map.visitor").x, -999);
    EXPECT_TRUE(app.text("map.noPosition").isVisible);
    EXPECT_DOUBLE_EQ(app.s(), 1280.0 / 1200.0);
    EXPECT_DOUBLE_EQ(app.mx(), 640);
    app.wait(1000);
    // 213 units from the left of 1280: no recentre in landscape.
    EXPECT_NEAR(app.at("map.visitor").x, 640 - 0.006 / 0.018 * 1200 * 1280.0 / 1200.0, 1e-6);
    EXPECT_FALSE(app.text("map.noPosition").isVisible);

    // Hidden: the service is off.
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoZwiedz");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoMorwinia"}, {"sceneName", "geoMorwiniaZwiedz"}}));
    app.back();
    app.wait(1000);
    EXPECT_FALSE(location.isActive());
}

TEST(GeoMap, SiteWithoutATourFileShowsTheMapWithoutPins) {
    MapApp app;
    app.openMap("geoOrdawice");
    ASSERT_EQ(app.screen(), "geoMap");
    EXPECT_TRUE(app.openAlerts().empty());
    EXPECT_DOUBLE_EQ(app.s(), 0.8);
    app.tapName("map.zoomIn");
    app.tapAt(400, 55);
    app.wait(400);
    EXPECT_DOUBLE_EQ(app.alpha("map.panel"), 0);
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoZwiedz");
}

}  // namespace
