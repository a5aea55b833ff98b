// The photo viewer and its swipe strip: photos fitted under the header, the waiting places,
// drags, the 40-unit threshold, the slide animation, the thumbnail fallback, turning the
// device, the pictures held and the way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gallery_app.hpp"

namespace {

using gallery_test::GalleryApp;
using gallery_test::kEps;

std::string photo(int k) { return "obrazek.photo." + std::to_string(k); }

// The photo at the shown place, with its neighbours waiting on either side: the number shown.
int shownPhoto(GalleryApp& app, double W = 720) {
    int shown = 0;
    for (const auto& name : app.namesStarting("obrazek.photo.")) {
        const int k = std::stoi(name.substr(std::string("obrazek.photo.").size()));
        if (std::abs(app.x(name) - 0.5 * W) < kEps) shown = k;
    }
    if (shown == 0) return 0;
    if (app.named(photo(shown - 1))) {
        EXPECT_NEAR(app.x(photo(shown - 1)), -(0.5 * W + 20), kEps);
    }
    if (app.named(photo(shown + 1))) {
        EXPECT_NEAR(app.x(photo(shown + 1)), 1.5 * W + 20, kEps);
    }
    return shown;
}

TEST(GeoGaleriaObrazek, StripSlidesOnlyBeyondFortyUnitsAndNeverWraps) {
    struct Case {
        int start;
        double drag;  // horizontal travel from the touch's start to its end
        int shown;
    };
    const Case cases[] = {
        {1, -39, 1}, {1, -40, 1}, {1, -41, 2},   {5, 41, 4},   {5, 40, 5},     {5, 39, 5},
        {5, 0, 5},   {1, 300, 1}, {24, -41, 24}, {24, 41, 23}, {23, -200, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("photo " + std::to_string(c.start) + ", drag " + std::to_string(c.drag));
        GalleryApp app;
        app.openViewer("geoCentrum", c.start);
        ASSERT_EQ(shownPhoto(app), c.start);
        if (c.drag == 0)
            app.tapAt(360, 700);
        else
            app.drag(400, 700, 400 + c.drag, 760, 200);
        app.wait(400);
        EXPECT_EQ(shownPhoto(app), c.shown);
        // Only the photo shown and its neighbours exist as pictures.
        std::vector<std::string> held;
        for (int k = c.shown - 1; k <= c.shown + 1; ++k)
            if (k >= 1 && k <= 24) held.push_back(photo(k));
        auto names = app.namesStarting("obrazek.photo.");
        std::sort(names.begin(), names.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(names, held);
    }
}

TEST(GeoGaleriaObrazek, DragMovesThePhotoAndItsNeighboursSideways) {
    GalleryApp app;
    app.openViewer("geoTurmina", 7);
    const double y = app.y(photo(7));
    app.touch(0, sw::TouchPhase::Began, 400, 700);
    app.touch(0, sw::TouchPhase::Moved, 350, 900);
    EXPECT_NEAR(app.x(photo(7)), 310, kEps);
    EXPECT_NEAR(app.x(photo(6)), -430, kEps);
    EXPECT_NEAR(app.x(photo(8)), 1050, kEps);
    EXPECT_NEAR(app.y(photo(7)), y, kEps);
    app.touch(0, sw::TouchPhase::Moved, 300, 500);
    EXPECT_NEAR(app.x(photo(7)), 260, kEps);
    // Let go 100 units left of the start: photo 8 slides in with an exponential ease-out.
    app.touch(0, sw::TouchPhase::Ended, 300, 500);
    app.wait(100);
    const double eased = 1 - std::exp2(-10 * 0.25);
    EXPECT_NEAR(app.x(photo(8)), 1000 + (360 - 1000) * eased, 1e-6);
    EXPECT_NEAR(app.x(photo(7)), 260 + (-380 - 260) * eased, 1e-6);
    app.wait(300);
    EXPECT_NEAR(app.x(photo(8)), 360, kEps);
    EXPECT_NEAR(app.x(photo(7)), -380, kEps);
    EXPECT_NEAR(app.x(photo(9)), 1100, kEps);
}

TEST(GeoGaleriaObrazek, PhotosFittedUnderTheHeaderAndMissingOnesFromTheirThumbnail) {
    GalleryApp app(GalleryApp::Fixture);
    app.openViewer("geoCentrum", 1);
    // c51 is 1000 x 800: fitted to the width, centred on the area under the 115.2 header.
    EXPECT_NEAR(app.object(photo(1)).xScale, 0.72, kEps);
    EXPECT_NEAR(app.bounds(photo(1)).top + app.bounds(photo(1)).bottom, 2 * (115.2 + (1280 - 115.2) / 2),
                kEps);
    // c52 has no photo: its 300 x 400 thumbnail, enlarged to fit.
    auto* second = app.namedAs<sw::Image>(photo(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->path(), "galeria/c52_g.jpg");
    EXPECT_NEAR(second->xScale, 2.4, kEps);
    EXPECT_NEAR(second->x, 1100, kEps);
    // c60 (photo 10) has neither: its place stays empty and is swiped past like any other.
    app.openGrid("geoCentrum");
    app.openViewer("geoCentrum", 9);
    app.drag(500, 700, 300, 700, 200);
    app.wait(400);
    EXPECT_FALSE(app.namedAs<sw::Image>(photo(10))->isLoaded());
    EXPECT_NEAR(app.x(photo(10)), 360, kEps);
    app.drag(500, 700, 300, 700, 200);
    app.wait(400);
    EXPECT_EQ(shownPhoto(app), 11);
}

TEST(GeoGaleriaObrazek, TurningKeepsThePhotoShown) {
    GalleryApp app;
    app.openViewer("geoMorwinia", 5);
    app.drag(500, 700, 300, 700, 200);
    app.wait(400);
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(shownPhoto(app, 1280), 6);
    // A 1024 x 640 photo fitted to the height under the header.
    EXPECT_NEAR(app.object(photo(6)).xScale, (720 - 115.2) / 640, kEps);
    EXPECT_NEAR(app.bounds("obrazek.header").right, 1280, kEps);
    app.drag(900, 400, 1000, 400, 200);
    app.wait(400);
    app.toPortrait();
    app.wait(10);
    EXPECT_EQ(shownPhoto(app), 5);
}

TEST(GeoGaleriaObrazek, SwipingThroughTheLargestGalleryHoldsThreePictures) {
    GalleryApp app;
    app.openViewer("geoCentrum", 1);
    for (int k = 2; k <= 24; ++k) {
        app.drag(600, 700, 300, 700, 100);
        app.wait(400);
        ASSERT_EQ(shownPhoto(app), k);
        EXPECT_LE(app.namesStarting("obrazek.photo.").size(), 3u);
    }
}

TEST(GeoGaleriaObrazek, BackLeadsToTheGridOfTheSameSite) {
    for (const char* how : {"icon", "bar", "key"}) {
        SCOPED_TRACE(how);
        GalleryApp app;
        app.openViewer("geoOrdawice", 6);
        EXPECT_EQ(app.namedAs<sw::Text>("obrazek.title")->text(), "ORDAWICE");
        app.drag(600, 700, 300, 700, 100);
        app.wait(400);
        ASSERT_EQ(shownPhoto(app), 7);
        const std::string h = how;
        if (h == "icon")
            app.tapName("obrazek.back");
        else if (h == "bar")
            app.tapAt(600, 50);
        else
            app.back();
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoGaleria");
        EXPECT_EQ(app.params(), (sw::Json{{"nazwaGal", "geoOrdawice"}}));
        EXPECT_EQ(app.namedAs<sw::ScrollView>("galeria.grid")->contentPosition().y, 0);
    }
}

TEST(GeoGaleriaObrazek, BuiltAfreshAtEveryVisit) {
    GalleryApp app;
    app.openGrid("geoCentrum");
    app.tapName("galeria.frame.3");
    app.wait(1000);
    // Nothing of the view outlives it: the screen's state, which stays, lets go of its header.
    std::weak_ptr<sw::DisplayObject> header = app.named("obrazek.header")->weak_from_this();
    app.drag(600, 700, 300, 700, 100);
    app.wait(400);
    ASSERT_EQ(shownPhoto(app), 4);
    app.back();
    app.wait(1000);
    EXPECT_TRUE(header.expired());
    app.tapName("galeria.frame.2");
    app.wait(1000);
    EXPECT_EQ(shownPhoto(app), 2);
}

}  // namespace
