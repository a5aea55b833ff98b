// The panorama viewer: 15 tiles as high as the screen in a ring around the tile dragged, one
// finger only, momentum after a flick, the current tile following the glide, turning, a
// missing tile and the way back.

#include <gtest/gtest.h>

#include <cmath>

#include "gallery_app.hpp"

namespace {

using gallery_test::GalleryApp;
using gallery_test::kEps;
using Phase = sw::TouchPhase;

std::string tile(int k) { return "panorama.tile." + std::to_string(k); }

const sw::Json kParams = {{"root", "geoTurmina"},
                          {"sceneName", "geoZwiedz"},
                          {"nazwaObrazka", "galeria/t16.jpg"},
                          {"nrObrazka", 6}};

// The fixture's tiles are 45 x 80: 16 times as large on the portrait screen, 720 wide.
void openT16(GalleryApp& app) { app.open("geoGaleriaPanorama", kParams); }

TEST(GeoGaleriaPanorama, TilesOfThePictureFromTileOneAtTheLeftEdge) {
    {
        GalleryApp app;
        openT16(app);
        for (int k = 1; k <= 15; ++k) {
            auto* t = app.namedAs<sw::Image>(tile(k));
            ASSERT_NE(t, nullptr) << k;
            EXPECT_EQ(t->path(), "galeria/panoramy/t16_p_" + std::to_string(k) + ".jpg");
            EXPECT_TRUE(t->isLoaded()) << k;
        }
    }
    GalleryApp fixture(GalleryApp::Fixture);
    openT16(fixture);
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(fixture.x(tile(k)), 360 + (k - 1) * 720, kEps);
        EXPECT_NEAR(fixture.y(tile(k)), 640, kEps);
        EXPECT_NEAR(fixture.object(tile(k)).yScale, 16, kEps);
    }
    EXPECT_NEAR(fixture.bounds(tile(1)).left, 0, 1);
    // The back icon in the top-left corner, in front of the tiles.
    EXPECT_NEAR(fixture.x("panorama.back"), 30, kEps);
    EXPECT_NEAR(fixture.y("panorama.back"), 30, kEps);
    EXPECT_EQ(fixture.stage().objectAt(30, 30, [](sw::DisplayObject&) { return true; })->name,
              "panorama.back");
}

TEST(GeoGaleriaPanorama, RingFollowsTheDraggedTileInBothDirections) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    // Tile 1 dragged right: tile 15 appears on its left, seven tiles on either side.
    app.touch(0, Phase::Began, 300, 640);
    app.touch(0, Phase::Moved, 400, 640);
    EXPECT_NEAR(app.x(tile(1)), 460, kEps);
    EXPECT_NEAR(app.x(tile(15)), 460 - 720, kEps);
    EXPECT_NEAR(app.x(tile(8)), 460 + 7 * 720, kEps);
    EXPECT_NEAR(app.x(tile(9)), 460 - 7 * 720, kEps);
    // A vertical move leaves the panorama where it is; a diagonal one moves it sideways only.
    app.touch(0, Phase::Moved, 400, 900);
    EXPECT_NEAR(app.x(tile(1)), 460, kEps);
    EXPECT_NEAR(app.y(tile(1)), 640, kEps);
    app.touch(0, Phase::Moved, 450, 300);
    EXPECT_NEAR(app.x(tile(1)), 510, kEps);
    EXPECT_NEAR(app.y(tile(15)), 640, kEps);
    app.touch(0, Phase::Ended, 450, 300);
    app.wait(2000);
    // Tile 15 dragged left: tile 1 follows on its right.
    const double t15 = app.x(tile(15));
    ASSERT_GT(t15 + 360, 50);
    app.touch(0, Phase::Began, 20, 640);
    app.touch(0, Phase::Moved, 0, 640);
    EXPECT_NEAR(app.x(tile(15)), t15 - 20, kEps);
    EXPECT_NEAR(app.x(tile(1)), t15 - 20 + 720, kEps);
    EXPECT_NEAR(app.x(tile(14)), t15 - 20 - 720, kEps);
}

TEST(GeoGaleriaPanorama, TwoFingersFreezeItAndLiftingOneEndsAllDragging) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    app.touch(0, Phase::Began, 300, 640);
    app.touch(1, Phase::Began, 500, 640);
    app.touch(0, Phase::Moved, 200, 640);
    app.touch(1, Phase::Moved, 600, 640);
    EXPECT_NEAR(app.x(tile(1)), 360, kEps);
    app.wait(50);
    app.touch(1, Phase::Ended, 600, 640);
    app.wait(1000);
    const double after = app.x(tile(1));
    app.touch(0, Phase::Moved, 100, 640);
    EXPECT_NEAR(app.x(tile(1)), after, kEps);
    app.touch(0, Phase::Ended, 100, 640);
}

TEST(GeoGaleriaPanorama, FlickGlidesWithDecayingMomentum) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    // 300 units to the left in 150 ms: 60 units a tick, times 0.9 each tick.
    app.touch(0, Phase::Began, 600, 640);
    for (double x : {500, 400, 300}) {
        app.wait(50);
        app.touch(0, Phase::Moved, x, 640);
    }
    app.touch(0, Phase::Ended, 300, 640);
    const double start = app.x(tile(1));
    ASSERT_NEAR(start, 60, kEps);
    double glide = 0;
    for (int i = 0; i < 61; ++i) glide += 60 * std::pow(0.9, i);
    ASSERT_NEAR(glide, 599.03, 0.01);
    app.wait(600);
    EXPECT_NEAR(app.x(tile(1)), start - (glide - 60 * std::pow(0.9, 60)), 1e-6);
    app.wait(10);  // the 61st tick, the last
    EXPECT_NEAR(app.x(tile(1)), start - glide, 1e-6);
    app.wait(1000);
    EXPECT_NEAR(app.x(tile(1)), start - glide, 1e-6);
    // The ring is still whole around the tile it glided to.
    for (int k = 1; k <= 15; ++k) {
        const int next = k % 15 + 1;
        if (std::abs(app.x(tile(next)) - app.x(tile(k))) < 1000) {
            EXPECT_NEAR(app.x(tile(next)) - app.x(tile(k)), 720, kEps) << k;
        }
    }
}

TEST(GeoGaleriaPanorama, TouchOfNoDurationStartsNoMomentum) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    app.touch(0, Phase::Began, 600, 640);
    app.touch(0, Phase::Moved, 500, 640);
    app.touch(0, Phase::Ended, 500, 640);
    EXPECT_NEAR(app.x(tile(1)), 260, kEps);
    app.wait(1000);
    EXPECT_NEAR(app.x(tile(1)), 260, kEps);
}

TEST(GeoGaleriaPanorama, LongGlideKeepsTheScreenCovered) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    // 1000 units in 20 ms: a glide of about twenty tiles, more than the ring holds on one side
    // of the tile first dragged; the current tile follows the screen.
    app.touch(0, Phase::Began, 700, 640);
    app.wait(20);
    app.touch(0, Phase::Moved, -300, 640);
    app.touch(0, Phase::Ended, -300, 640);
    for (int step : {10, 40, 100, 200, 400, 1000}) {
        app.wait(step);
        SCOPED_TRACE(app.now());
        for (double x : {1.0, 360.0, 719.0}) {
            bool covered = false;
            for (int k = 1; k <= 15; ++k) {
                const sw::Bounds b = app.bounds(tile(k));
                covered = covered || (b.left <= x && x <= b.right);
            }
            EXPECT_TRUE(covered) << x;
        }
    }
}

TEST(GeoGaleriaPanorama, TurningStartsAgainFromTileOne) {
    GalleryApp app(GalleryApp::Fixture);
    openT16(app);
    app.drag(600, 640, 100, 640, 300);
    app.wait(2000);
    app.toLandscape();
    app.wait(10);
    // 720 / 80 = 9 times as large: 405 wide.
    for (int k = 1; k <= 15; ++k) EXPECT_NEAR(app.x(tile(k)), 202.5 + (k - 1) * 405, kEps) << k;
    EXPECT_NEAR(app.y(tile(1)), 360, kEps);
}

TEST(GeoGaleriaPanorama, MissingTileIsABandOfTheSameSize) {
    GalleryApp app(GalleryApp::Fixture);
    app.open("geoGaleriaPanorama", {{"root", "geoTurmina"},
                                    {"sceneName", "geoZwiedz"},
                                    {"nazwaObrazka", "galeria/t15.jpg"},
                                    {"nrObrazka", 5}});
    auto* band = app.namedAs<sw::Rectangle>(tile(7));
    ASSERT_NE(band, nullptr);
    EXPECT_NEAR(band->height() * band->yScale, 1280, kEps);
    EXPECT_NEAR(app.x(tile(7)), 360 + 6 * 720, kEps);
    EXPECT_NEAR(app.x(tile(8)), 360 + 7 * 720, kEps);
}

TEST(GeoGaleriaPanorama, BackGivesTheExploreScreenItsParametersBack) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back icon");
        GalleryApp app;
        openT16(app);
        if (key)
            app.back();
        else
            app.tapName("panorama.back");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoZwiedz");
        EXPECT_EQ(app.params(),
                  (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoZwiedz"}, {"nrObrazka", 6}}));
    }
}

}  // namespace
