// The picture screen: fitted and centred on the colour of `root`, zoom by the icons and by a
// pinch between the fitted scale and 3, the limits that keep the picture in place, momentum,
// turning, the special pictures and every way back.

#include <gtest/gtest.h>

#include <cmath>

#include "gallery_app.hpp"

namespace {

using gallery_test::GalleryApp;
using gallery_test::kEps;
using Phase = sw::TouchPhase;

// The fixture's 1000 x 800 picture, opened from the explore screen.
void openPicture(GalleryApp& app, const std::string& path = "galeria/p1000.jpg") {
    app.open("geoObrazek",
             {{"root", "geoTurmina"}, {"sceneName", "geoZwiedz"}, {"nazwaObrazka", path}, {"nrObrazka", 2}});
}

double scale(GalleryApp& app) { return app.object("picture.image").xScale; }

void zoomIn(GalleryApp& app, int times) {
    for (int i = 0; i < times; ++i) app.tapName("picture.zoomIn");
}

TEST(GeoObrazek, FittedAndCentredOnTheColourOfRoot) {
    struct Case {
        double W, H;
        const char* root;
        double sMin;
        sw::Color colour;
    };
    const Case cases[] = {
        {720, 1280, "geoTurmina", 0.72, {0.682, 0.004, 0.153}},
        {720, 1280, "geoPraktyczne", 0.72, {0.922, 0.635, 0}},
        {1280, 720, "geoCentrum", 0.9, {0.49, 0.6, 0.136}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        GalleryApp app(GalleryApp::Fixture, c.W, c.H);
        app.open("geoObrazek",
                 {{"root", c.root}, {"sceneName", "geoZwiedz"}, {"nazwaObrazka", "galeria/p1000.jpg"}});
        EXPECT_NEAR(scale(app), c.sMin, kEps);
        EXPECT_NEAR(app.object("picture.image").yScale, c.sMin, kEps);
        EXPECT_NEAR(app.x("picture.image"), c.W / 2, kEps);
        EXPECT_NEAR(app.y("picture.image"), c.H / 2, kEps);
        auto* area = app.namedAs<sw::Container>("picture.area");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->background, c.colour);
        EXPECT_NEAR(area->width(), c.W, kEps);
        // Both zoom icons 72 units wide (10% of the shorter side), zoom out in the corner.
        EXPECT_NEAR(app.object("picture.zoomOut").xScale, 0.75, kEps);
        EXPECT_NEAR(app.object("picture.zoomIn").xScale, 0.75, kEps);
        EXPECT_NEAR(app.x("picture.zoomOut"), c.W - 36, kEps);
        EXPECT_NEAR(app.y("picture.zoomOut"), c.H - 36, kEps);
        EXPECT_NEAR(app.x("picture.zoomIn"), c.W - 108, kEps);
        EXPECT_NEAR(app.y("picture.zoomIn"), c.H - 36, kEps);
        EXPECT_NEAR(app.x("picture.back"), 30, kEps);
        EXPECT_NEAR(app.y("picture.back"), 30, kEps);
    }
}

TEST(GeoObrazek, ZoomIconsBetweenTheFittedScaleAndThree) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    app.tapName("picture.zoomOut");
    EXPECT_NEAR(scale(app), 0.72, kEps);
    zoomIn(app, 5);
    EXPECT_NEAR(scale(app), 0.72 * std::pow(1.25, 5), 1e-9);
    zoomIn(app, 1);
    EXPECT_NEAR(scale(app), 0.72 * std::pow(1.25, 6), 1e-9);
    zoomIn(app, 1);
    EXPECT_EQ(scale(app), 3);
    zoomIn(app, 1);
    EXPECT_EQ(scale(app), 3);
    EXPECT_NEAR(app.bounds("picture.image").right - app.bounds("picture.image").left, 3000, kEps);
    app.tapName("picture.zoomOut");
    EXPECT_NEAR(scale(app), 2.4, kEps);
    zoomIn(app, 1);
    EXPECT_EQ(scale(app), 3);
}

TEST(GeoObrazek, DragStopsAtThePicturesEdgesAndASmallerAxisStaysCentred) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    // Fitted: centred on both axes, a drag does not move it.
    app.touch(0, Phase::Began, 300, 600);
    app.touch(0, Phase::Moved, 500, 800);
    EXPECT_NEAR(app.x("picture.image"), 360, kEps);
    EXPECT_NEAR(app.y("picture.image"), 640, kEps);
    app.touch(0, Phase::Ended, 500, 800);
    zoomIn(app, 7);  // 3000 x 2400
    struct Move {
        double dx, dy, x, y;
    };
    const Move moves[] = {
        {100, 50, 460, 690},       // free
        {5000, 0, 1500, 690},      // the left edge on the screen's left edge
        {0, 5000, 1500, 1200},     // the top edge on the screen's top
        {-9000, -9000, -780, 80},  // the right and bottom edges on the screen's
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.x);
        // Each drag begins and ends in one millisecond: no momentum follows it.
        app.touch(0, Phase::Began, 360, 640);
        app.touch(0, Phase::Moved, 360 + m.dx, 640 + m.dy);
        app.touch(0, Phase::Ended, 360 + m.dx, 640 + m.dy);
        app.wait(500);
        EXPECT_NEAR(app.x("picture.image"), m.x, kEps);
        EXPECT_NEAR(app.y("picture.image"), m.y, kEps);
    }
    // Zooming out is kept in place too: at 2.4 the picture is 2400 x 1920.
    app.tapName("picture.zoomOut");
    EXPECT_NEAR(app.x("picture.image"), 720 - 1200, kEps);
    EXPECT_NEAR(app.y("picture.image"), 1280 - 960, kEps);
}

TEST(GeoObrazek, PinchZoomsOneStepAMoveTheWayTheFingersGo) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    app.touch(0, Phase::Began, 300, 640);
    app.touch(1, Phase::Began, 420, 640);
    app.touch(1, Phase::Moved, 440, 640);  // the first move only measures
    EXPECT_NEAR(scale(app), 0.72, kEps);
    app.touch(1, Phase::Moved, 460, 640);
    EXPECT_NEAR(scale(app), 0.72 * 1.015, 1e-12);
    app.touch(1, Phase::Moved, 900, 640);  // however far: one step
    EXPECT_NEAR(scale(app), 0.72 * 1.015 * 1.015, 1e-12);
    app.touch(1, Phase::Moved, 900, 640);  // the same distance zooms in
    EXPECT_NEAR(scale(app), 0.72 * std::pow(1.015, 3), 1e-12);
    app.touch(0, Phase::Moved, 400, 640);
    EXPECT_NEAR(scale(app), 0.72 * std::pow(1.015, 2), 1e-12);
    for (int i = 0; i < 5; ++i) app.touch(0, Phase::Moved, 450 + 10 * i, 640);
    EXPECT_NEAR(scale(app), 0.72, kEps);  // never below the fitted scale
    // Lifting one finger ends the pinch; the other does not drag until it touches again.
    app.touch(1, Phase::Ended, 900, 640);
    zoomIn(app, 2);
    const double x = app.x("picture.image");
    app.touch(0, Phase::Moved, 300, 640);
    EXPECT_NEAR(app.x("picture.image"), x, kEps);
    app.touch(0, Phase::Ended, 300, 640);
}

TEST(GeoObrazek, FlickGlidesAndStopsEarlyAtAnEdge) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    zoomIn(app, 7);
    // 300 units in 150 ms: 40 units a tick, times 0.9 each tick, for 57 ticks.
    auto flick = [&] {
        app.touch(0, Phase::Began, 400, 640);
        for (double x : {300, 200, 100}) {
            app.wait(50);
            app.touch(0, Phase::Moved, x, 640);
        }
        app.touch(0, Phase::Ended, 100, 640);
    };
    flick();
    const double start = app.x("picture.image");
    ASSERT_NEAR(start, 60, kEps);
    const double glide = 400 * (1 - std::pow(0.9, 57));
    ASSERT_NEAR(glide, 399.0, 0.02);
    app.wait(560);
    EXPECT_NEAR(app.x("picture.image"), start - (glide - 40 * std::pow(0.9, 56)), 1e-6);
    app.wait(10);
    EXPECT_NEAR(app.x("picture.image"), start - glide, 1e-6);
    app.wait(1000);
    EXPECT_NEAR(app.x("picture.image"), start - glide, 1e-6);
    EXPECT_NEAR(app.y("picture.image"), 640, kEps);
    // The next flick would glide past the right edge: it stops there.
    flick();
    app.wait(1000);
    EXPECT_NEAR(app.x("picture.image"), -780, kEps);
}

TEST(GeoObrazek, TouchOfNoDurationStartsNoMomentum) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    zoomIn(app, 7);
    app.touch(0, Phase::Began, 400, 640);
    app.touch(0, Phase::Moved, 300, 640);
    app.touch(0, Phase::Ended, 300, 640);
    app.wait(1000);
    EXPECT_NEAR(app.x("picture.image"), 260, kEps);
}

TEST(GeoObrazek, PictureFittedAboveThreeStaysFitted) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app, "galeria/tiny.jpg");  // 100 x 80: fitted at 7.2
    EXPECT_NEAR(scale(app), 7.2, kEps);
    zoomIn(app, 2);
    EXPECT_NEAR(scale(app), 7.2, kEps);
    app.tapName("picture.zoomOut");
    EXPECT_NEAR(scale(app), 7.2, kEps);
}

TEST(GeoObrazek, MissingPictureLeavesTheColourAndTheBackIcon) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app, "galeria/none.jpg");
    EXPECT_FALSE(app.namedAs<sw::Image>("picture.image")->isLoaded());
    EXPECT_NEAR(app.object("picture.zoomIn").alpha, 0.3, kEps);
    EXPECT_NEAR(app.object("picture.zoomOut").alpha, 0.3, kEps);
    zoomIn(app, 1);
    app.tapName("picture.back");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoZwiedz");
}

TEST(GeoObrazek, TurningFitsThePictureAgain) {
    GalleryApp app(GalleryApp::Fixture);
    openPicture(app);
    zoomIn(app, 3);
    app.toLandscape();
    app.wait(10);
    EXPECT_NEAR(scale(app), 0.9, kEps);
    EXPECT_NEAR(app.x("picture.image"), 640, kEps);
    EXPECT_NEAR(app.y("picture.image"), 360, kEps);
    EXPECT_NEAR(app.x("picture.zoomOut"), 1244, kEps);
}

TEST(GeoObrazek, BackLeadsToTheScreenThatOpenedItWithRootAndSceneName) {
    struct Case {
        const char* root;
        const char* sceneName;
        const char* picture;
    };
    const Case cases[] = {
        {"geoTurmina", "geoZwiedz", "galeria/t02.jpg"},
        {"geoPraktyczne", "geoPraktCoZwiedzic", "praktyczne/ogrod.jpg"},
        {"geoCentrum", "geoOgrodBotaniczny", "praktyczne/ogrod.jpg"},
    };
    for (const auto& c : cases) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(c.sceneName) + (key ? " back key" : " back icon"));
            GalleryApp app;
            app.open("geoObrazek",
                     {{"root", c.root}, {"sceneName", c.sceneName}, {"nazwaObrazka", c.picture}});
            ASSERT_TRUE(app.namedAs<sw::Image>("picture.image")->isLoaded());
            if (key)
                app.back();
            else
                app.tapName("picture.back");
            app.wait(1000);
            EXPECT_EQ(app.screen(), c.sceneName);
            EXPECT_EQ(app.params(), (sw::Json{{"root", c.root}, {"sceneName", c.sceneName}}));
        }
    }
}

}  // namespace
