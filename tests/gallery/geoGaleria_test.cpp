// The thumbnail grid: its cells in both layouts, the thumbnails' scales and frames, the header,
// and every way in and out.

#include <gtest/gtest.h>

#include "gallery/galeria.hpp"
#include "gallery_app.hpp"

namespace {

using gallery_test::GalleryApp;
using gallery_test::kEps;

std::string thumb(int k) { return "galeria.thumb." + std::to_string(k); }

// An odd list (the second park's reserve has five photos) puts the larger half in the first
// row in landscape, and the last photo alone in the left column in portrait.
TEST(GeoGaleria, ThumbnailsSitOnTheirCellsInBothLayouts) {
    struct Case {
        const char* key;
        bool landscape;  // turned after a start in portrait
        int photo;
        double column, row;  // of the cell, from 1
        GalleryApp::Resources resources = GalleryApp::Real;
    };
    const auto odd = GalleryApp::SecondPark;
    const Case cases[] = {
        {"geoCentrum", false, 1, 1, 1},       {"geoCentrum", false, 2, 2, 1},
        {"geoCentrum", false, 13, 1, 7},      {"geoCentrum", false, 24, 2, 12},
        {"geoCentrum", true, 1, 1, 1},        {"geoCentrum", true, 12, 12, 1},
        {"geoCentrum", true, 13, 1, 2},       {"geoCentrum", true, 24, 12, 2},
        {"geoOrdawice", false, 16, 2, 8},     {"geoOrdawice", true, 8, 8, 1},
        {"geoOrdawice", true, 9, 1, 2},       {"geoTurmina", true, 12, 1, 2},
        {"geoSkalisko", false, 4, 2, 2, odd}, {"geoSkalisko", false, 5, 1, 3, odd},
        {"geoSkalisko", true, 3, 3, 1, odd},  {"geoSkalisko", true, 4, 1, 2, odd},
        {"geoSkalisko", true, 5, 2, 2, odd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.landscape ? " landscape " : " portrait ") +
                     std::to_string(c.photo));
        GalleryApp app(c.resources);
        app.openGrid(c.key);
        if (c.landscape) {
            app.toLandscape();
            app.wait(10);
        }
        // The header keeps the height it had at start (9% of 1280) in both layouts.
        const double h = 115.2, cell = c.landscape ? (720 - h) / 2 : 360;
        auto* grid = app.namedAs<sw::ScrollView>("galeria.grid");
        ASSERT_NE(grid, nullptr);
        EXPECT_NEAR(grid->contentBounds().top, h, kEps);
        EXPECT_NEAR(grid->contentBounds().bottom, c.landscape ? 720 : 1280, kEps);
        // The larger half of an odd list: (n + 1) / 2 columns in landscape, rows in portrait.
        const std::size_t half = (stenwald::galeria().pliki(c.key)->size() + 1) / 2;
        EXPECT_NEAR(grid->scrollSize().width, c.landscape ? half * cell : 720, kEps);
        EXPECT_NEAR(grid->scrollSize().height, c.landscape ? 2 * cell : half * cell, kEps);
        EXPECT_NEAR(app.x(thumb(c.photo)), (c.column - 0.5) * cell, kEps);
        EXPECT_NEAR(app.y(thumb(c.photo)), (c.row - 0.5) * cell, kEps);
        // A thumbnail (360 x 225 shipped, 240 x 150 in the second park) is fitted by its longer side.
        EXPECT_NEAR(app.object(thumb(c.photo)).xScale, cell / (c.resources == odd ? 240 : 360), kEps);
    }
}

TEST(GeoGaleria, ThumbnailOpensTheViewerAtItsNumber) {
    GalleryApp app(GalleryApp::Real, 1280, 720);
    app.openGrid("geoCentrum");
    // The first thumbnail of the bottom row of the centre's landscape grid.
    app.tapName("galeria.frame.13");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoGaleriaObrazek");
    EXPECT_EQ(app.params(), (sw::Json{{"nazwaGalerii", "geoCentrum"}, {"ktoryObrazek", 13}}));
}

TEST(GeoGaleria, ThumbnailsFittedToTheCellWithAGreyFrame) {
    struct Case {
        int photo;
        double w, h, scale;
    };
    // c51_g is 400 x 300, c52_g 300 x 400, c53_g 200 x 150 (enlarged), cells 360 wide.
    const Case cases[] = {{1, 400, 300, 0.9}, {2, 300, 400, 0.9}, {3, 200, 150, 1.8}};
    GalleryApp app(GalleryApp::Fixture);
    app.openGrid("geoCentrum");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        auto& t = app.object(thumb(c.photo));
        EXPECT_NEAR(t.xScale, c.scale, kEps);
        EXPECT_NEAR(t.yScale, c.scale, kEps);
        auto* frame = app.namedAs<sw::Rectangle>("galeria.frame." + std::to_string(c.photo));
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frame->width(), c.w * c.scale, kEps);
        EXPECT_NEAR(frame->height(), c.h * c.scale, kEps);
        EXPECT_EQ(frame->fill.a, 0);
        EXPECT_EQ(frame->stroke, sw::Color::grey(0.8));
        EXPECT_EQ(frame->strokeWidth, 8);
        EXPECT_NEAR(frame->x, t.x, kEps);
        EXPECT_NEAR(frame->y, t.y, kEps);
    }
}

TEST(GeoGaleria, MissingThumbnailLeavesAFramedCellThatStillOpensItsPhoto) {
    GalleryApp app(GalleryApp::Fixture);
    app.openGrid("geoCentrum");
    // c60, photo 10, has no thumbnail: an empty frame of 90% of the cell.
    auto* frame = app.namedAs<sw::Rectangle>("galeria.frame.10");
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->width(), 324, kEps);
    EXPECT_NEAR(frame->height(), 324, kEps);
    EXPECT_NEAR(frame->x, 540, kEps);
    EXPECT_NEAR(frame->y, 4.5 * 360, kEps);
    EXPECT_FALSE(app.namedAs<sw::Image>(thumb(10))->isLoaded());
    // Scrolled into sight, it opens the viewer at photo 10.
    app.drag(360, 1200, 360, 400, 2000);
    app.wait(3000);
    app.tapName("galeria.frame.10");
    app.wait(1000);
    EXPECT_EQ(app.params(), (sw::Json{{"nazwaGalerii", "geoCentrum"}, {"ktoryObrazek", 10}}));
}

TEST(GeoGaleria, HeaderInTheGalleryColourWithTheSiteTitle) {
    struct Case {
        const char* key;
        const char* language;
        std::vector<std::string> titles;
        sw::Color colour;
    };
    const Case cases[] = {
        {"geoCentrum", "pl", {"Centrum ", "NORTELII"}, {0.49, 0.6, 0.136}},
        {"geoCentrum", "en", {"The Center of ", "NORTELIA"}, {0.49, 0.6, 0.136}},
        {"geoTurmina", "en", {"TURMINA"}, {0.682, 0.004, 0.153}},
        {"geoOrdawice", "pl", {"ORDAWICE"}, {0, 0.251, 0.196}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.language);
        GalleryApp app(GalleryApp::Real, 720, 1280, GalleryApp::Later);
        app.put("ustawienia.json", std::string(R"({"language":")") + c.language + "\"}");
        app.start();
        app.openGrid(c.key);
        EXPECT_EQ(app.stage().background(), c.colour);
        auto* bar = app.namedAs<sw::Rectangle>("galeria.header");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->fill, c.colour);
        EXPECT_NEAR(app.bounds("galeria.header").right, 720, kEps);
        EXPECT_NEAR(app.bounds("galeria.header").bottom, 115.2, kEps);
        EXPECT_NEAR(app.x("galeria.back"), 36, kEps);
        EXPECT_NEAR(app.y("galeria.back"), 57.6, kEps);
        const bool two = c.titles.size() == 2;
        auto* first = app.namedAs<sw::Text>(two ? "galeria.title.1" : "galeria.title");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), c.titles[0]);
        EXPECT_EQ(first->font(), two ? "Roboto-Thin" : "Roboto-Bold");
        EXPECT_NEAR(first->fontSize(), 0.35 * 115.2, kEps);
        EXPECT_NEAR(first->x, 72, kEps);
        EXPECT_NEAR(first->y, 57.6, kEps);
        if (two) {
            auto* second = app.namedAs<sw::Text>("galeria.title.2");
            EXPECT_EQ(second->text(), c.titles[1]);
            EXPECT_EQ(second->font(), "Roboto-Bold");
            EXPECT_NEAR(second->x, first->x + first->width(), kEps);
        }
    }
}

TEST(GeoGaleria, EveryWayBackLeadsToTheSitesHomeScreen) {
    struct Case {
        const char* how;
        const char* key;
    };
    const Case cases[] = {
        {"icon", "geoMorwinia"}, {"bar", "geoTurmina"}, {"title", "geoCentrum"}, {"key", "geoOrdawice"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GalleryApp app;
        // Opened as the reservations screen opens it: the parent names another screen.
        app.open("geoGaleria", {{"nazwaGal", c.key}, {"parent", "geoCentrumRezerwacje"}});
        const std::string how = c.how;
        if (how == "icon")
            app.tapName("galeria.back");
        else if (how == "bar")
            app.tapAt(650, 40);
        else if (how == "title")
            app.tapName("galeria.title.2");
        else
            app.back();
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoObiekt");
        EXPECT_EQ(app.params(), (sw::Json{{"root", c.key}, {"sceneName", c.key}}));
    }
    // Without a back key (iPhone) the key is left to the system.
    GalleryApp app(GalleryApp::Real, 720, 1280, GalleryApp::Later);
    app.setPlatformName("iPhone OS");
    app.start();
    app.openGrid("geoCentrum");
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoGaleria");
}

TEST(GeoGaleria, OpenedFromTheHomeScreenAndTurnedStartsTheGridAfresh) {
    GalleryApp app;
    app.open("geoObiekt", {{"sceneName", "geoMorwinia"}});
    app.tapName("obiekt.tile.galeria");
    app.wait(1000);
    ASSERT_EQ(app.screen(), "geoGaleria");
    app.drag(360, 1100, 360, 400, 300);
    app.wait(3000);
    ASSERT_LT(app.namedAs<sw::ScrollView>("galeria.grid")->contentPosition().y, -100);
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(app.screen(), "geoGaleria");
    auto* grid = app.namedAs<sw::ScrollView>("galeria.grid");
    EXPECT_EQ(grid->contentPosition().y, 0);
    EXPECT_EQ(grid->contentPosition().x, 0);
    // The Morwinia grid (20 photos) in two rows of ten.
    EXPECT_NEAR(app.x(thumb(11)), 302.4 / 2, kEps);
    EXPECT_NEAR(app.y(thumb(11)), 1.5 * 302.4, kEps);
    app.toPortrait();
    app.wait(10);
    EXPECT_NEAR(app.y(thumb(11)), 5.5 * 360, kEps);
}

}  // namespace
