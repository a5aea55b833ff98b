// The reservations screen driven through the headless app: both layouts, the opening hours
// exactly as written, the title, every navigation and the Facebook check-in.
#include <gtest/gtest.h>

#include "reservations_app.hpp"

using res_test::Options;
using res_test::ResApp;

namespace {

// Checks where the reservations screen places its parts, what it writes and where its taps lead.
// Each test builds a ResApp, opens the screen with openReservations and reads the result back by
// element name: rez.* bounds, text properties, the current screen with its parameters, and open
// alerts. With default options the app is 720 x 1280 and Polish; landscape runs pass 1280 x 720.
// Taps come after the screen is open, and a wait lets the app move on before the outcome is read.
// Layout edges are compared within this tolerance, most text positions within the coarser 1e-3.
constexpr double kEps = 1e-6;

// Looks the text up by name and turns a null result into a DriverError carrying that name. Callers
// can therefore use the reference directly, and a misspelt or absent name shows up in the test
// report instead of ending in a null dereference.
sw::Text& textNamed(ResApp& app, const std::string& name) {
    auto* t = app.namedAs<sw::Text>(name);
    if (!t) throw sw::DriverError("no text named " + name);
    return *t;
}

double centreY(const sw::Bounds& b) { return (b.top + b.bottom) / 2; }

// Walks the parts from top to bottom and carries each bottom edge over as the next expected top.
// The order of the names thus matters: a gap, an overlap or a swapped pair fails at the first part
// that is out of place.
TEST(GeoCentrumRezerwacje, PortraitOneColumnEndingOnTheBottomEdge) {
    ResApp app;
    app.openReservations();
    ASSERT_EQ(app.screen(), "geoCentrumRezerwacje");
    EXPECT_EQ(app.stage().background(), (sw::Color{0, 0, 0, 1}));
    double top = 0;
    for (const char* name : {"rez.header", "rez.banner", "rez.hoursBox", "rez.tile.rezerwuj", "rez.tile.galeria",
                             "rez.tile.zwiedzaj", "rez.tile.fb"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.left, 0, kEps) << name;
        EXPECT_NEAR(b.right, 720, kEps) << name;
        top = b.bottom;
    }
    // After the loop top holds the bottom of the Facebook tile, so the chain has to fill the
    // height exactly.
    EXPECT_NEAR(top, 1280, kEps);
    // Header 96 and banner 170 at full width; the four 200-unit tiles and the box of 0.3 H
    // do not fit under them: the box keeps what its texts need, the tiles share the rest.
    EXPECT_NEAR(app.bounds("rez.banner").height(), 170, kEps);
    const sw::Bounds box = app.bounds("rez.hoursBox");
    // At full size the parts would need 96 + 170 + 384 + 4 x 200 = 1450 units of the 1280 there
    // are, so the box has to end up below its 0.3 H of 384. The next check sets the other limit:
    // the box may not shrink past the end of its last text.
    EXPECT_LT(box.height(), 0.3 * 1280);
    EXPECT_GE(box.bottom, app.bounds("rez.hours.info").bottom);
    const double tile = app.bounds("rez.tile.rezerwuj").height();
    // What remains under the box is split into four equal tiles. With the box at its limit of 384
    // it would end at 650 and leave 630 / 4 = 157.5 for each, so a smaller box gives taller tiles.
    EXPECT_NEAR(tile, (1280 - box.bottom) / 4, kEps);
    EXPECT_GT(tile, 150);
    auto* rect = app.namedAs<sw::Rectangle>("rez.hoursBox");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->fill, (sw::Color{0.325, 0.48, 0.039}));
}

TEST(GeoCentrumRezerwacje, LandscapeTwoColumnsWithFacebookLevelWithBooking) {
    ResApp app({.width = 1280, .height = 720});
    app.openReservations();
    // Half of the 1280 width is a 640-unit column, against the 720 units the tile height of 200
    // belongs to. The factor is 0.889, which makes the book tile about 177.8 high.
    const double s = 640.0 / 720.0;
    double top = 0;
    // Same chain as in portrait, but for the left column alone; it ends with the book tile at 720.
    for (const char* name : {"rez.header", "rez.banner", "rez.hoursBox", "rez.tile.rezerwuj"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.left, 0, kEps) << name;
        EXPECT_NEAR(b.right, 640, kEps) << name;
        top = b.bottom;
    }
    EXPECT_NEAR(top, 720, kEps);
    // The book tile keeps its proportions; the box (at most 0.32 W) gives up the height.
    EXPECT_NEAR(app.bounds("rez.tile.rezerwuj").height(), 200 * s, kEps);
    EXPECT_LE(app.bounds("rez.hoursBox").height(), 0.32 * 1280 + kEps);
    EXPECT_GE(app.bounds("rez.hoursBox").bottom, app.bounds("rez.hours.info").bottom);

    const sw::Bounds book = app.bounds("rez.tile.rezerwuj"), fb = app.bounds("rez.tile.fb");
    // Equal centres and equal heights together mean equal top and bottom edges. As the book tile
    // ends at 720, this also fixes the lower end of the right column.
    EXPECT_NEAR(centreY(fb), centreY(book), kEps);
    EXPECT_NEAR(fb.height(), book.height(), kEps);
    // Right column: the gallery beside the banner, explore, Facebook, edge to edge.
    EXPECT_NEAR(app.bounds("rez.tile.galeria").top, app.bounds("rez.banner").top, kEps);
    EXPECT_NEAR(app.bounds("rez.tile.galeria").bottom, app.bounds("rez.tile.zwiedzaj").top, kEps);
    EXPECT_NEAR(app.bounds("rez.tile.zwiedzaj").bottom, fb.top, kEps);
    for (const char* name : {"rez.tile.galeria", "rez.tile.zwiedzaj", "rez.tile.fb"}) {
        EXPECT_NEAR(app.bounds(name).left, 640, kEps) << name;
        EXPECT_NEAR(app.bounds(name).right, 1280, kEps) << name;
    }

    // Turning the device lays the screen out anew as one column.
    app.rotate();
    app.wait(100);
    EXPECT_NEAR(app.bounds("rez.tile.fb").right, 720, kEps);
    EXPECT_NEAR(app.bounds("rez.tile.fb").bottom, 1280, kEps);
}

TEST(GeoCentrumRezerwacje, OpeningHoursExactlyAsWrittenInBothLanguages) {
    // The lines are compared character by character, including the leading spaces and the
    // differing runs of dashes. Their order matches the names array below: three lines of hours,
    // then the note about the last entry.
    struct Case {
        std::string language;
        std::vector<std::string> lines;
    } cases[] = {
        {"pl",
         {"    Poniedziałek ----------- NIECZYNNE", "    Wtorek - Piątek --------- 10.00 - 17.00",
          "    Sobota - Niedziela ----- 12.00 - 18.00",
          " Ostatnie wejście na Galerię Varnu odbywa się na godzinę przed zamknięciem."}},
        {"en",
         {"    Monday ----------- CLOSED", "    Tuesday - Friday --------- 10.00 - 17.00",
          "    Saturday - Sunday ----- 12.00 - 18.00",
          " Last entry for the Gallery of Varnu takes place one hour before closing."}},
    };
    for (const auto& c : cases) {
        // Each language runs in both layouts with an app of its own, which gives four runs; the
        // string built below tells them apart in a failure message.
        for (bool landscape : {false, true}) {
            ResApp app({.width = landscape ? 1280.0 : 720.0, .height = landscape ? 720.0 : 1280.0,
                        .language = c.language});
            app.openReservations();
            const std::string where = c.language + (landscape ? " landscape" : " portrait");
            const char* names[] = {"rez.hours.1", "rez.hours.2", "rez.hours.3", "rez.hours.info"};
            // Starting from the box's top edge makes the first line begin inside the box. Each
            // later line then has to start at or below the end of the one before it, so texts
            // cannot overlap.
            double previousBottom = app.bounds("rez.hoursBox").top;
            for (int i = 0; i < 4; ++i) {
                sw::Text& t = textNamed(app, names[i]);
                EXPECT_EQ(t.text(), c.lines[i]) << where;
                EXPECT_EQ(t.font(), "Roboto-Regular") << where;
                EXPECT_EQ(t.fill, (sw::Color{1, 1, 1, 1})) << where;
                EXPECT_GE(t.contentBounds().top, previousBottom - kEps) << where << " " << names[i];
                EXPECT_LE(t.contentBounds().right, (landscape ? 640 : 720) + kEps) << where << " " << names[i];
                previousBottom = t.contentBounds().bottom;
            }
            // Lines at 5 % of the shorter side; the note at 4 % of H (landscape) or 4.5 % of
            // W, wrapping within its column and starting 5 units from the left edge.
            EXPECT_DOUBLE_EQ(textNamed(app, "rez.hours.1").fontSize(), 36) << where;
            sw::Text& note = textNamed(app, "rez.hours.info");
            // That is 28.8 in landscape and 32.4 in portrait.
            EXPECT_DOUBLE_EQ(note.fontSize(), landscape ? 0.04 * 720 : 0.045 * 720) << where;
            EXPECT_NEAR(note.contentBounds().left, 5, kEps) << where;
            // Wrapping is judged by height: more than one and a half font sizes, 43.2 in landscape
            // or 48.6 in portrait, is taken to mean a second line.
            EXPECT_GT(note.height(), 1.5 * note.fontSize()) << where << ": the note wraps";
        }
    }
}

TEST(GeoCentrumRezerwacje, TitleAndTileLabels) {
    for (bool landscape : {false, true}) {
        ResApp app({.width = landscape ? 1280.0 : 720.0, .height = landscape ? 720.0 : 1280.0,
                    .language = "en"});
        app.openReservations();
        sw::Text& t1 = textNamed(app, "rez.title.1");
        sw::Text& t2 = textNamed(app, "rez.title.2");
        EXPECT_EQ(t1.text(), "The Center of ");
        EXPECT_EQ(t2.text(), "NORTELIA");
        EXPECT_EQ(t1.font(), "Roboto-Thin");
        EXPECT_EQ(t2.font(), "Roboto-Bold");
        // 38.4 in both layouts: the font size does not shrink with the narrower landscape column.
        EXPECT_DOUBLE_EQ(t1.fontSize(), 0.4 * 96);
        const sw::Bounds banner = app.bounds("rez.banner");
        // Both halves of the title share one horizontal scale, which keeps them within three
        // quarters of the banner and never stretches them. For example, halves 600 units wide
        // together on a 720-unit banner would get 540 / 600 = 0.9, while halves of 500 would stay
        // at 1. The widths have to be the unscaled ones for this to work out.
        const double squeeze = std::min(1.0, 0.75 * banner.width() / (t1.width() + t2.width()));
        EXPECT_DOUBLE_EQ(t1.xScale, squeeze);
        EXPECT_DOUBLE_EQ(t2.xScale, squeeze);
        EXPECT_NEAR(t1.contentBounds().left, banner.left + 0.03 * banner.width(), 1e-3);
        // The second half starts where the first one ends after scaling. The gap between the words
        // is the trailing space in the first text.
        EXPECT_NEAR(t2.contentBounds().left, t1.contentBounds().right, 1e-3);
        EXPECT_NEAR(centreY(t1.contentBounds()), centreY(banner), 1e-3);

        struct Label {
            const char* tile;
            const char* first;
            const char* second;
            double below;  // the label's centre below the tile's middle, in tile heights
        } labels[] = {{"rezerwuj", "Book a ", "VISIT", 0},
                      {"galeria", "Photo ", "GALLERY", 0.25},
                      {"zwiedzaj", "Explore ", "THE OBJECT", 0.25},
                      {"fb", "Check in on ", "FACEBOOK", 0}};
        for (const auto& l : labels) {
            const std::string name = std::string("rez.label.") + l.tile;
            const sw::Bounds tile = app.bounds(std::string("rez.tile.") + l.tile);
            sw::Text& a = textNamed(app, name + ".1");
            EXPECT_EQ(a.text(), l.first);
            EXPECT_EQ(textNamed(app, name + ".2").text(), l.second);
            // Tile labels are 85 % of the title's size: 0.85 x 38.4 = 32.64.
            EXPECT_DOUBLE_EQ(a.fontSize(), 0.85 * 0.4 * 96);
            EXPECT_NEAR(a.contentBounds().left, tile.left + 0.05 * tile.width(), 1e-3) << l.tile;
            // A value of 0.25 puts the label's centre three quarters of the way down the tile. On
            // a tile 160 high that is 40 below the middle, or 120 from its top.
            EXPECT_NEAR(centreY(a.contentBounds()), centreY(tile) + l.below * tile.height(), 1e-3) << l.tile;
        }
    }
}

// Each row runs in a new app, so no row depends on where the one before it ended. The row with
// rez.label.zwiedzaj.2 taps the text lying on the explore tile and expects the same target as the
// tile itself.
TEST(GeoCentrumRezerwacje, EveryTapGoesWhereItShould) {
    struct Case {
        const char* tap;  // "" for the back key
        std::string screen;
        sw::Json params;
    } cases[] = {
        {"rez.header", "menu", sw::Json::object()},
        {"", "menu", sw::Json::object()},
        {"rez.tile.rezerwuj", "geoCentrumWyslijRezerwacje", sw::Json::object()},
        // The explore tile opens the centre's home screen, not its explore screen.
        {"rez.tile.zwiedzaj", "geoObiekt", {{"sceneName", "geoCentrum"}}},
        {"rez.label.zwiedzaj.2", "geoObiekt", {{"sceneName", "geoCentrum"}}},
        {"rez.tile.galeria", "geoGaleria", {{"nazwaGal", "geoCentrum"}}},
    };
    for (const auto& c : cases) {
        ResApp app;
        app.openReservations();
        // Tests the first character, so the empty string selects the back key.
        if (*c.tap)
            app.tapName(c.tap);
        else
            app.back();
        app.wait(1000);
        EXPECT_EQ(app.screen(), c.screen) << c.tap;
        EXPECT_EQ(app.params(), c.params) << c.tap;
        if (c.screen == "geoGaleria") {
            // Stops the test before visits[0] is read from an empty list.
            ASSERT_EQ(app.visits.size(), 1u);
            EXPECT_EQ(app.visits[0].params, c.params);
        }
        EXPECT_TRUE(app.openAlerts().empty()) << c.tap;
    }
}

TEST(GeoCentrumRezerwacje, FacebookTileChecksInOrOnlyWarnsWithoutNetwork) {
    for (bool online : {true, false}) {
        ResApp app;
        app.openReservations();
        // The network state is set after the screen has opened, so the tile has to look at it when
        // tapped and not when the screen is built.
        app.online(online);
        app.tapName("rez.tile.fb");
        app.wait(500);
        EXPECT_EQ(app.screen(), "geoCentrumRezerwacje");
        // The log keeps the order of the calls: the login asking for the publishing permission
        // comes first, then the feed dialog. Offline it has to stay empty, which shows that the
        // network is checked before Facebook is called.
        const auto& calls = app.headless().facebook().log;
        if (online) {
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[0].call, "login");
            EXPECT_EQ(calls[0].args[1], sw::Json::array({"publish_actions"}));
            EXPECT_EQ(calls[1].call, "dialog");
            EXPECT_EQ(calls[1].args[0], "feed");
            EXPECT_EQ(calls[1].args[1],
                      (sw::Json{{"name", "Stenwald"}, {"link", stenwald::globals.parkWebSite}}));
            EXPECT_TRUE(app.openAlerts().empty());
        } else {
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(app.openAlerts().size(), 1u);
            EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
            EXPECT_EQ(app.openAlerts()[0].message, "Brak połączenia z internetem");
            EXPECT_EQ(app.openAlerts()[0].buttons, std::vector<std::string>{"OK"});
        }
    }
}

}  // namespace
