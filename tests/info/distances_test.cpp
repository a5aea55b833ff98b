// The distances screen driven with scripted positions on the virtual clock: blank before the
// first tick, the blinking reading state, the lines for a position, the nearest reserve, and
// a turn that forgets the position while the near-reserve line keeps its reserve.
#include <gtest/gtest.h>

#include "frame/globals.hpp"
#include "info_app.hpp"
#include "site/gps.hpp"

using info_test::InfoApp;

namespace {

constexpr double kEps = 1e-6;

std::vector<std::string> list(InfoApp& app) {
    std::vector<std::string> out;
    for (const char* name :
         {"odleg.line.centrum", "odleg.line.turmina", "odleg.line.morwinia", "odleg.line.ordawice"})
        out.push_back(app.textOf(name).text());
    return out;
}

std::string to(const stenwald::Place& visitor, const char* key) {
    return stenwald::Gps::distancetx(visitor, stenwald::Place(stenwald::findSite(key)->locGPS));
}

TEST(GeoPraktOdleglosci, ReadingStateThenAPositionThenATurn) {
    InfoApp app;
    stenwald::gotoScreen("geoPraktOdleglosci");
    app.wait(10);
    const sw::Millis shown = app.now();
    ASSERT_EQ(app.screen(), "geoPraktOdleglosci");
    EXPECT_EQ(app.stage().background(), (sw::Color{0.922, 0.635, 0, 1}));
    // Before the first tick every line is blank.
    for (const char* name :
         {"odleg.near", "odleg.reserve", "odleg.reserveDistance", "odleg.position", "odleg.heading"})
        EXPECT_EQ(app.textOf(name).text(), "") << name;

    // The first tick (1000 ms after showing): reading, the line fading out over 800 ms...
    app.wait(shown + 1000 - app.now());
    sw::Text& position = app.textOf("odleg.position");
    EXPECT_EQ(position.text(), "Moja lokalizacja GPS:   ...odczyt");
    EXPECT_EQ(app.textOf("odleg.near").text(), "");
    EXPECT_EQ(list(app), std::vector<std::string>(4, ""));
    app.wait(400);
    EXPECT_GT(position.alpha, 0);
    EXPECT_LT(position.alpha, 1);
    app.wait(400);
    EXPECT_EQ(position.alpha, 0);
    // ... and back in at the next tick.
    app.wait(200);
    app.wait(800);
    EXPECT_EQ(position.alpha, 1);

    // A position in the town: the next tick fills every line.
    app.location(52.3065, 19.7524);
    app.wait(1000);
    const stenwald::Place visitor("current", 52.3065, 19.7524);
    EXPECT_EQ(app.textOf("odleg.near").text(), "Jesteś w pobliżu");
    EXPECT_EQ(position.text(), "Moja lokalizacja GPS: \n52.30650; 19.752400");
    EXPECT_EQ(position.alpha, 1);
    EXPECT_EQ(app.textOf("odleg.heading").text(), "Odległości:");
    EXPECT_EQ(list(app), (std::vector<std::string>{"Centrum NORTELII:  " + to(visitor, "geoCentrum"),
                                                   "Rezerwat TURMINA:  " + to(visitor, "geoTurmina"),
                                                   "Rezerwat MORWINIA:  " + to(visitor, "geoMorwinia"),
                                                   "Rezerwat ORDAWICE:  " + to(visitor, "geoOrdawice")}));
    EXPECT_EQ(app.textOf("odleg.reserve").text(), "REZERWATU TURMINA");
    EXPECT_EQ(app.textOf("odleg.reserveDistance").text(), to(visitor, "geoTurmina"));
    const sw::Text& reserve = app.textOf("odleg.reserve");
    EXPECT_GT(app.textOf("odleg.reserveDistance").x, reserve.x + reserve.width() * reserve.xScale);

    // Turning: the service forgets the position; a tick before the next update blanks the list
    // and the near line, shows the reading state, and keeps the near reserve.
    const int starts = app.headless().location().starts;
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(app.headless().location().starts, starts + 1);  // switched off and on again
    // The headless receiver hands its last fix over again at once; a real one may take its
    // time, which the test stands for by forgetting that fix.
    stenwald::gps().reset();
    app.wait(1000);
    EXPECT_FALSE(stenwald::gps().positionKnown());
    EXPECT_EQ(position.text(), "Moja lokalizacja GPS:   ...odczyt");
    EXPECT_EQ(app.textOf("odleg.near").text(), "");
    EXPECT_EQ(list(app), std::vector<std::string>(4, ""));
    EXPECT_EQ(app.textOf("odleg.reserve").text(), "REZERWATU TURMINA");
}

TEST(GeoPraktOdleglosci, EnglishNamesAndTheNearestReserveFromEachSite) {
    struct Case {
        const char* site;
        const char* reserve;
    } cases[] = {
        {"geoTurmina", "THE TURMINA NATURE RESERVE"},
        {"geoMorwinia", "THE MORWINIA RESERVE"},
        {"geoOrdawice", "THE ORDAWICE RESERVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        InfoApp app(1280, 720, "en");
        app.open("geoPraktOdleglosci");
        const auto& at = stenwald::findSite(c.site)->locGPS;
        app.location(at.latitude, at.longitude);
        app.wait(1000);
        EXPECT_EQ(app.textOf("odleg.reserve").text(), c.reserve);
        EXPECT_EQ(app.textOf("odleg.reserveDistance").text(), "0 m");
        EXPECT_EQ(app.textOf("odleg.heading").text(), "Distance:");
        EXPECT_EQ(app.textOf("odleg.line.centrum").text().rfind("NORTELIA CENTRE:  ", 0), 0u);
        // At most 65 % of the header's width; squeezed, never wrapped.
        const sw::Text& reserve = app.textOf("odleg.reserve");
        EXPECT_LE(reserve.width() * reserve.xScale, 0.65 * 1280 + kEps);
        EXPECT_EQ(reserve.wrapWidth(), 0);
    }
}

TEST(GeoPraktOdleglosci, LinesFromTwoHeaderHeightsDownAtTheLeftMargin) {
    {
        InfoApp app;
        app.open("geoPraktOdleglosci");
        const sw::Bounds header = app.bounds("odleg.header");
        EXPECT_NEAR(header.right, 720, kEps);
        EXPECT_NEAR(app.textOf("odleg.near").y, (header.top + header.bottom) / 2 + 2 * header.height(), kEps);
        double y = 0;
        for (const char* name :
             {"odleg.near", "odleg.reserve", "odleg.position", "odleg.heading", "odleg.line.centrum",
              "odleg.line.turmina", "odleg.line.morwinia", "odleg.line.ordawice"}) {
            sw::Text& t = app.textOf(name);
            EXPECT_NEAR(t.contentBounds().left, 0.02 * 720, kEps) << name;
            EXPECT_GT(t.y, y) << name;
            y = t.y;
        }
        // Sizes fixed at the build: 4.5 % of the width in portrait, the near reserve 4 %.
        EXPECT_DOUBLE_EQ(app.textOf("odleg.near").fontSize(), 0.045 * 720);
        EXPECT_DOUBLE_EQ(app.textOf("odleg.reserve").fontSize(), 0.04 * 720);
        EXPECT_TRUE(app.textOf("odleg.position").isEmbossed());
        EXPECT_FALSE(app.textOf("odleg.line.centrum").isEmbossed());
        app.toLandscape();
        app.wait(10);
        EXPECT_DOUBLE_EQ(app.textOf("odleg.near").fontSize(), 0.045 * 720);
    }
    // Back to the hub by the header or the back key.
    for (bool key : {false, true}) {
        InfoApp again;
        again.open("geoPraktOdleglosci");
        if (key)
            again.back();
        else
            again.tapName("odleg.title");
        again.wait(1000);
        EXPECT_EQ(again.screen(), "geoPraktyczne");
        again.tapName("prakt.odleglosci");
        again.wait(1000);
        EXPECT_TRUE(stenwald::gps().isActive());
    }
}

}  // namespace
