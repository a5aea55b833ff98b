// The practical pages' rules on their own (the row cut, the position line, the nearest
// reserve) and the hub driven through the headless app: both layouts, the title fitting, the
// curiosity drawn by the clock, the alerts of an unreadable list, the location service and
// every way on.
#include "info/practical.hpp"

#include <gtest/gtest.h>

#include "frame/globals.hpp"
#include "info_app.hpp"
#include "platform/headless/headless_platform.hpp"
#include "site/gps.hpp"
#include "support/shipped_park.hpp"

using info_test::InfoApp;

namespace {

constexpr double kEps = 1e-6;

// The limit counts bytes, while the cut must fall between whole letters. A result may thus be
// shorter than 28 bytes, and a name that already fits, the empty one included, comes back
// unchanged.
TEST(PracticalRules, RowCutAtTwentyEightBytesNeverSplitsALetter) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Ratusz", "Ratusz"},
        {"Most kamienny na rzece Dravc", "Most kamienny na rzece Dravc"},   // exactly 28 bytes
        {"Most kamienny na rzece Dravce", "Most kamienny na rzece Dravc"},  // 29: cut
        // Polish letters take two bytes: 23 letters fill the 28 bytes, and the cut is clean.
        {"Kościół Świętej Jadwigi Śląskiej", "Kościół Świętej Jadwigi"},
        // bytes 28 and 29 are one "ś": the letter is left out whole
        {"Muzeum Ziemi Dravieńskiej ść", "Muzeum Ziemi Dravieńskiej "},
        // a three-byte closing quotation mark over bytes 27 to 29
        {"Głaz Narzutowy „Olbrzym”", "Głaz Narzutowy „Olbrzym"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = stenwald::info::cutUtf8(c.name);
        EXPECT_EQ(cut, c.shown);
        // size() counts bytes, not letters: the 23 letters of the shortened church name make
        // exactly 28.
        EXPECT_LE(cut.size(), 28u);
    }
}

// Latitude gets five decimals and longitude six, both rounded: 52.123456789 becomes 52.12346. A
// small negative value keeps its sign when it rounds to zero, and -179.9999995 rounds up to a full
// -180.000000.
TEST(PracticalRules, PositionLineHasFiveThenSixDecimals) {
    struct Case {
        const char* language;
        double lat, lon;
        const char* line;
    } cases[] = {
        {"pl", 52.3065, 19.7524, "Moja lokalizacja GPS: \n52.30650; 19.752400"},
        {"en", 52.123456789, 19.1234564, "My GPS location: \n52.12346; 19.123456"},
        {"pl", -0.000004, -179.9999995, "Moja lokalizacja GPS: \n-0.00000; -180.000000"},
        {"en", 7, 0, "My GPS location: \n7.00000; 0.000000"},
    };
    for (const auto& c : cases) {
        // No app runs here, so the language that positionLine reads is set directly in the
        // globals.
        stenwald::globals.language = c.language;
        EXPECT_EQ(stenwald::info::positionLine(c.lat, c.lon), c.line);
    }
    // The globals outlive the test, so Polish is put back for whatever runs next in this process.
    stenwald::globals.language = "pl";
}

TEST(PracticalRules, NearestReserveTiesGoToTheLaterAndTheCentreNeverWins) {
    // Must come before the table, whose rows look up the sites while it is being built.
    test_support::useShippedPark();
    using stenwald::Place;
    // Uses the found site without a check, so it is meant for keys that the park data contains.
    auto at = [](const char* key) { return Place(stenwald::findSite(key)->locGPS); };
    struct Case {
        const char* what;
        Place visitor;
        const char* site;
        const char* textKey;
    } cases[] = {
        {"at Turmina", at("geoTurmina"), "geoTurmina", "JestesWPoblizuT"},
        {"at Morwinia", at("geoMorwinia"), "geoMorwinia", "JestesWPoblizuM"},
        {"at Ordawice", at("geoOrdawice"), "geoOrdawice", "JestesWPoblizuO"},
        // Every distance from an unknown position is 0: three equal distances, the last wins.
        {"no position", Place("current", std::nullopt, std::nullopt), "geoOrdawice", "JestesWPoblizuO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result holds the reserve's key, the key of the text to show and the distance already
        // turned into text.
        const auto found = stenwald::info::nearestReserve(c.visitor);
        EXPECT_EQ(found.site, c.site);
        EXPECT_EQ(found.textKey, c.textKey);
    }
    // At the centre the nearest reserve is named, never the centre itself.
    const Place centre = at("geoCentrum");
    const auto found = stenwald::info::nearestReserve(centre);
    // Starts far above any distance in the park, so the first reserve is taken at once.
    double best = 1e12;
    std::string expected;
    for (const char* key : {"geoTurmina", "geoMorwinia", "geoOrdawice"}) {
        const double d = stenwald::Gps::distance(centre, at(key));
        // With <= an equal distance moves on to the later key, which is the tie rule under test.
        // Three distances of 0 would end at geoOrdawice, so the order of the keys in this loop
        // matters.
        if (d <= best) best = d, expected = key;
    }
    EXPECT_EQ(found.site, expected);
    EXPECT_EQ(found.distance, stenwald::Gps::distanceText(best));
}

// The curiosity that the platform's generator gives for the clock's whole second.
int drawnFor(std::int64_t seconds, int count) {
    sw::HeadlessRandom r;
    r.seed(static_cast<std::uint64_t>(seconds));
    return r.uniform(1, count);
}

// Each part must begin exactly where the one before it ends. The heights add up to 1276, so the
// column just fits into 1280 with 4 to spare.
TEST(GeoPraktyczne, PortraitColumnFromTheTop) {
    InfoApp app;
    app.open("geoPraktyczne");
    ASSERT_EQ(app.screen(), "geoPraktyczne");
    EXPECT_EQ(app.stage().background(), (sw::Color{0, 0, 0, 1}));
    // Natural heights: header 100, title bar 160, bars 80, tiles 200; the box 20 % of 1280.
    struct Row {
        const char* name;
        double height;
    } column[] = {{"prakt.header", 100},     {"prakt.titleBar", 160},  {"prakt.czyWiesz", 80},
                  {"prakt.box", 256},        {"prakt.more", 80},       {"prakt.geologia", 200},
                  {"prakt.coZwiedzic", 200}, {"prakt.odleglosci", 200}};
    double top = 0;
    for (const auto& r : column) {
        const sw::Bounds b = app.bounds(r.name);
        EXPECT_NEAR(b.top, top, kEps) << r.name;
        EXPECT_NEAR(b.height(), r.height, kEps) << r.name;
        EXPECT_NEAR(b.left, 0, kEps) << r.name;
        EXPECT_NEAR(b.right, 720, kEps) << r.name;
        top = b.bottom;
    }
    auto* box = app.namedAs<sw::ScrollView>("prakt.box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->background, (sw::Color{0.922, 0.635, 0, 1}));
    sw::Text& text = app.textOf("prakt.box.text");
    EXPECT_EQ(text.font(), "Roboto-Thin");
    EXPECT_DOUBLE_EQ(text.fontSize(), 0.05 * 720);
    EXPECT_DOUBLE_EQ(text.wrapWidth(), 0.97 * 720);
    // The left margin is 1.5 % of the wrap width, not of the screen: 0.015 * 698.4, about 10.5.
    EXPECT_NEAR(text.contentBounds().left, 0.015 * 0.97 * 720, kEps);
    EXPECT_NEAR(text.contentBounds().top, app.bounds("prakt.box").top, kEps);
}

// The left column runs down from the top and the tiles run up from the bottom-right corner, so the
// two halves are checked in opposite directions.
TEST(GeoPraktyczne, LandscapeLeftColumnAndTilesUpFromTheCorner) {
    InfoApp app(1280, 720);
    app.open("geoPraktyczne");
    const double s = 640.0 / 720.0;  // pictures scaled to half the width
    double top = 0;
    for (const char* name : {"prakt.header", "prakt.titleBar", "prakt.czyWiesz", "prakt.box", "prakt.more"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.left, 0, kEps) << name;
        EXPECT_NEAR(b.right, 640, kEps) << name;
        top = b.bottom;
    }
    EXPECT_NEAR(top, 720, kEps);
    // The box takes what the scaled pictures leave: 420 * 640/720 is about 373.3, so about 346.7
    // remain. That is why the column ends exactly at the bottom edge.
    EXPECT_NEAR(app.bounds("prakt.box").height(), 720 - (100 + 160 + 80 + 80) * s, kEps);
    double bottom = 720;
    // Listed from the bottom upwards: each tile's top becomes the bottom expected of the next one.
    for (const char* name : {"prakt.odleglosci", "prakt.coZwiedzic", "prakt.geologia"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.bottom, bottom, kEps) << name;
        EXPECT_NEAR(b.left, 640, kEps) << name;
        EXPECT_NEAR(b.right, 1280, kEps) << name;
        bottom = b.top;
    }
    // Still 36, from the screen's shorter side; a size taken from the 640 wide column would give
    // 32.
    EXPECT_DOUBLE_EQ(app.textOf("prakt.box.text").fontSize(), 0.05 * 720);
}

TEST(GeoPraktyczne, TitleWeightsByLanguageAndPairsSqueezedToThreeQuartersOfTheBar) {
    for (const char* language : {"pl", "en"}) {
        SCOPED_TRACE(language);
        InfoApp app(720, 1280, language);
        app.open("geoPraktyczne");
        const bool pl = std::string(language) == "pl";
        EXPECT_EQ(app.textOf("prakt.title.1").font(), pl ? "Roboto-Thin" : "Roboto-Bold");
        EXPECT_EQ(app.textOf("prakt.title.2").font(), pl ? "Roboto-Bold" : "Roboto-Thin");
        // Only the title swaps its weights with the language. The other pairs checked here stay
        // thin first and bold second in both.
        EXPECT_EQ(app.textOf("prakt.more.1").font(), "Roboto-Thin");
        EXPECT_EQ(app.textOf("prakt.geologia.2").font(), "Roboto-Bold");
        // 64, from the title bar's height of 160. The tile texts use four fifths of it, 51.2.
        const double s = 0.4 * 160;
        EXPECT_DOUBLE_EQ(app.textOf("prakt.title.1").fontSize(), s);
        EXPECT_DOUBLE_EQ(app.textOf("prakt.geologia.1").fontSize(), 0.8 * s);
        const double W = 0.75 * 720;
        // Counted so that the test cannot pass with one of the two branches never entered.
        int squeezed = 0, kept = 0;
        for (const char* pair : {"prakt.title", "prakt.more", "prakt.geologia", "prakt.coZwiedzic"}) {
            SCOPED_TRACE(pair);
            sw::Text& a = app.textOf(std::string(pair) + ".1");
            sw::Text& b = app.textOf(std::string(pair) + ".2");
            // Both parts share one factor, otherwise the letters of a pair would differ in width.
            EXPECT_DOUBLE_EQ(a.xScale, b.xScale);
            // The natural widths decide. With a limit of 540, a pair 600 wide would be drawn at
            // 0.9, while a pair of 500 keeps its scale of 1 and is not stretched.
            if (a.width() + b.width() > W) {
                EXPECT_NEAR(a.width() * a.xScale + b.width() * b.xScale, W, kEps);
                ++squeezed;
            } else {
                EXPECT_EQ(a.xScale, 1);
                ++kept;
            }
            // The second part starts at the drawn end of the first. Placed by the natural width,
            // it would leave a gap in a squeezed pair.
            EXPECT_NEAR(b.x, a.x + a.width() * a.xScale, kEps);
        }
        // Both rules are exercised: the title is wider than three quarters, a tile text is not.
        EXPECT_GT(squeezed, 0);
        EXPECT_GT(kept, 0);
        // Bars' texts 47 % left of the centre, tiles' 45 % and a quarter of the tile lower.
        EXPECT_NEAR(app.textOf("prakt.title.1").x, 360 - 0.47 * 720, kEps);
        const sw::Bounds tile = app.bounds("prakt.geologia");
        // 36 from the left edge, against 21.6 for the title above.
        EXPECT_NEAR(app.textOf("prakt.geologia.1").x, 360 - 0.45 * 720, kEps);
        EXPECT_NEAR(app.textOf("prakt.geologia.1").y, (tile.top + tile.bottom) / 2 + 0.25 * 200, kEps);
        const sw::Bounds distances = app.bounds("prakt.odleglosci");
        // The distances tile has a single text, which stays in the middle without the shift of 50
        // that the paired tile texts get.
        EXPECT_NEAR(app.textOf("prakt.odleglosci.text").y, (distances.top + distances.bottom) / 2, kEps);
    }
}

TEST(GeoPraktyczne, CompassAndThreeDotsTurned) {
    InfoApp app(1280, 720);
    app.open("geoPraktyczne");
    auto* kompas = app.named("prakt.kompas");
    ASSERT_TRUE(kompas);
    EXPECT_EQ(kompas->rotation, 25);
    // 0.6 of the tile's natural height (200), 35 % of the drawn tile width right of its centre.
    EXPECT_NEAR(kompas->height() * kompas->yScale, 120, kEps);
    // The tile covers 640 to 1280, so its centre is 960 and the compass stands at 1184.
    EXPECT_NEAR(kompas->x, 960 + 0.35 * 640, kEps);
    const sw::Bounds tile = app.bounds("prakt.odleglosci");
    EXPECT_NEAR(kompas->y, (tile.top + tile.bottom) / 2, kEps);
    auto* dots = app.named("prakt.dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->rotation, 90);
    const sw::Bounds bar = app.bounds("prakt.more");
    // Half of the drawn bar, about 35.6 here, whereas the compass takes its size from the tile's
    // natural height and does not shrink in landscape.
    EXPECT_NEAR(dots->height() * dots->yScale, bar.height() / 2, kEps);
    EXPECT_NEAR(dots->x, 320 + 0.45 * 640, kEps);
    EXPECT_NEAR(dots->y, (bar.top + bar.bottom) / 2 + 0.1 * bar.height(), kEps);
}

// open() lets a second pass, so by the time of the turn the clock has moved on. A new draw at the
// turn could then give another number; the page has to keep the one it was built with.
TEST(GeoPraktyczne, CuriosityDrawnByTheSecondAndKeptWhenTurned) {
    InfoApp app;
    app.open("geoPraktyczne");
    // Built in the first second of the fixed clock.
    const std::string expected = "Ciekawostka " + std::to_string(drawnFor(info_test::kNowSeconds, 7)) + ".";
    EXPECT_EQ(app.textOf("prakt.box.text").text(), expected);
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(app.textOf("prakt.box.text").text(), expected);
    // Shows that the layout really changed, so the equal text above is not just the old screen
    // left standing.
    EXPECT_NEAR(app.bounds("prakt.box").right, 640, kEps);
}

TEST(GeoPraktyczne, VisitsBuiltInOneSecondShowTheSameCuriosity) {
    InfoApp app;
    // Goes to the screen directly with short waits, since open() would use up the whole first
    // second. Leaving through the header makes the next visit build the screen again.
    auto visit = [&app] {
        stenwald::gotoScreen("geoPraktyczne");
        app.wait(100);
        const std::string shown = app.textOf("prakt.box.text").text();
        app.tapName("prakt.header");
        app.wait(100);
        return shown;
    };
    const std::string first = "Ciekawostka " + std::to_string(drawnFor(info_test::kNowSeconds, 7)) + ".";
    // Within the first second: built anew each time, the same draw.
    EXPECT_EQ(visit(), first);
    EXPECT_EQ(visit(), first);
    // Guards the premise: had the two visits run past the first second, their equal draws would
    // prove nothing.
    ASSERT_LT(app.now(), 1000);
    // A later second whose draw differs: a visit then shows that one.
    int later = 1;
    while (drawnFor(info_test::kNowSeconds + later, 7) == drawnFor(info_test::kNowSeconds, 7)) ++later;
    // Waits up to the start of that second: with the clock at 400 ms and later at 1, that is 600
    // ms.
    app.wait(later * 1000 - app.now());
    EXPECT_EQ(visit(), "Ciekawostka " + std::to_string(drawnFor(info_test::kNowSeconds + later, 7)) + ".");
}

// A missing file, broken JSON and valid JSON of the wrong kind must all be reported in the same
// way. Two alerts come from opening the screen, one at its building and one at its showing.
TEST(GeoPraktyczne, UnreadableListAlertsAtBuildAndEveryShowing) {
    for (const char* broken : {"missing", "not json", "not an array"}) {
        SCOPED_TRACE(broken);
        InfoApp app(720, 1280, "pl", InfoApp::Later);
        if (std::string(broken) == "missing")
            app.resources.remove("praktyczne/ciekawostki.json");
        else
            app.resources.write("praktyczne/ciekawostki.json",
                                std::string(broken) == "not json" ? "[{" : "{}");
        app.start();
        app.open("geoPraktyczne");
        const auto& log = app.headless().alerts().log();
        ASSERT_EQ(log.size(), 2u);
        for (const auto& a : log) {
            EXPECT_EQ(a.title, "Błąd przy wczytywaniu ciekawostek.");
            EXPECT_EQ(a.buttons, std::vector<std::string>{"OK"});
        }
        EXPECT_EQ(app.textOf("prakt.box.text").text(), "...");
        // Both alerts are open at this point, so it takes two answers to clear them.
        app.alert(1);
        app.alert(1);
        app.toLandscape();
        app.wait(10);
        // The log keeps answered alerts too: the two from opening and one more from the turn.
        EXPECT_EQ(app.headless().alerts().log().size(), 3u);
        // The rest of the screen works.
        app.alert(1);
        app.tapName("prakt.geologia");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoGeologiaDravna");
    }
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.write("praktyczne/ciekawostki.json", "[]");
    app.start();
    app.open("geoPraktyczne");
    // An empty array is readable, so it brings the same placeholder as a broken file but no alert.
    EXPECT_TRUE(app.headless().alerts().log().empty());
    EXPECT_EQ(app.textOf("prakt.box.text").text(), "...");
}

// The service follows the screen: on when it is shown, still on after a turn lays it out again,
// and off once the menu has taken its place.
TEST(GeoPraktyczne, LocationServiceOnOnlyWhileShown) {
    InfoApp app;
    app.open("geoPraktyczne");
    EXPECT_TRUE(stenwald::gps().isActive());
    app.location(52.3, 19.75);
    app.wait(10);
    // The position goes in through the app's simulated location and must arrive in the shared gps
    // object, so the service is really listening and not merely marked as active.
    EXPECT_TRUE(stenwald::gps().positionKnown());
    app.toLandscape();
    app.wait(10);
    EXPECT_TRUE(stenwald::gps().isActive());
    app.tapName("prakt.header");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "menu");
    EXPECT_FALSE(stenwald::gps().isActive());
}

// The last two rows are tapped to show that nothing happens: the screen stays geoPraktyczne. The
// others cover tiles as well as the texts and pictures lying on them.
TEST(GeoPraktyczne, EveryTileAndTextGoesWhereItSays) {
    struct Case {
        const char* tap;
        const char* screen;
    } cases[] = {
        {"prakt.header", "menu"},
        {"prakt.more", "geoPraktCiekawostka"},
        {"prakt.more.2", "geoPraktCiekawostka"},
        {"prakt.dots", "geoPraktCiekawostka"},
        {"prakt.geologia.1", "geoGeologiaDravna"},
        {"prakt.coZwiedzic", "geoPraktCoZwiedzic"},
        {"prakt.odleglosci.text", "geoPraktOdleglosci"},
        {"prakt.kompas", "geoPraktOdleglosci"},
        {"prakt.titleBar", "geoPraktyczne"},  // reacts to no tap
        {"prakt.box.text", "geoPraktyczne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        // A new app for each row, so that no tap depends on where the one before it led.
        InfoApp app;
        app.open("geoPraktyczne");
        app.tapName(c.tap);
        app.wait(1000);
        EXPECT_EQ(app.screen(), c.screen);
        // These ways on pass no parameters. For the rows that stay, it is the empty object that
        // open() gave.
        EXPECT_EQ(app.params(), sw::Json::object());
    }
    // The back key leads to the menu, like the header in the first row.
    InfoApp app;
    app.open("geoPraktyczne");
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "menu");
}

}  // namespace
