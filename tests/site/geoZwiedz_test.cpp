// The explore screen driven through the headless app: both layouts, walking a tour by hand,
// the picture taps, and explore mode following scripted location updates at a reserve and
// bridge reports at the centre.
#include <gtest/gtest.h>

#include "frame/app_object.hpp"
#include "frame/globals.hpp"
#include "site/explore_state.hpp"
#include "site/gps.hpp"
#include "site_app.hpp"

using site_test::SiteApp;

namespace {

constexpr double kEps = 1e-6;

// The number of the point whose picture is shown (0: none).
int shownPoint(SiteApp& app) {
    int shown = 0;
    for (int n = 1; n <= 5; ++n)
        if (app.named("zwiedz.picture." + std::to_string(n))) {
            EXPECT_EQ(shown, 0) << "two pictures shown";
            shown = n;
        }
    return shown;
}

std::string shownName(SiteApp& app) { return app.namedAs<sw::Text>("zwiedz.name")->text(); }

std::vector<std::string> descriptionLines(SiteApp& app) {
    std::vector<std::string> lines;
    if (auto* view = app.namedAs<sw::ScrollView>("zwiedz.description"))
        for (auto& child : view->content().children())
            if (auto* t = dynamic_cast<sw::Text*>(child.get())) lines.push_back(t->text());
    return lines;
}

double alphaOf(SiteApp& app, const std::string& name) {
    auto* o = app.named(name);
    return o ? o->alpha : -1;
}

bool checkboxOn(SiteApp& app) { return app.namedAs<sw::Switch>("zwiedz.checkbox")->isOn(); }

TEST(GeoZwiedz, PortraitColumnWithTheLowerHalfFilled) {
    SiteApp app;
    app.openTour("geoTurmina");
    ASSERT_EQ(app.screen(), "geoZwiedz");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoTurminaZwiedzaj"}}));
    EXPECT_EQ(app.stage().background(), (sw::Color{0.682, 0.004, 0.153, 1}));

    EXPECT_NEAR(app.bounds("zwiedz.header").top, 0, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.description").top, 96, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.description").height(), 0.35 * 1280, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.nameBand").top, 96 + 0.35 * 1280, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.nameBand").bottom, 640, kEps);
    // Picture 400, choose band 96, map tile 150 x 1.02, mode row 96: one factor to H / 2.
    const double f = 640 / (400 + 96 + 150 * 1.02 + 96);
    double top = 640;
    for (const char* name : {"zwiedz.picture.1", "zwiedz.chooseBand", "zwiedz.mapTile", "zwiedz.mode"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.width(), 720, kEps) << name;
        top = b.bottom;
    }
    EXPECT_NEAR(top, 1280, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.mapTile").height(), 150 * 1.02 * f, kEps);

    // On the bands: back icon at 5 %, title from 10 %, arrows 5 % in from each end, label
    // from 5 %, check box at 90 % of the row.
    const sw::Bounds header = app.bounds("zwiedz.header"), back = app.bounds("zwiedz.back");
    EXPECT_NEAR((back.left + back.right) / 2, 0.05 * 720, kEps);
    EXPECT_NEAR((back.top + back.bottom) / 2, (header.top + header.bottom) / 2, kEps);
    auto* title = app.namedAs<sw::Text>("zwiedz.title.1");
    EXPECT_EQ(title->text(), "TURMINA");
    EXPECT_EQ(title->font(), "Roboto-Bold");
    EXPECT_DOUBLE_EQ(title->fontSize(), 0.35 * 96);
    EXPECT_NEAR(title->x, 0.10 * 720, kEps);
    const sw::Bounds choose = app.bounds("zwiedz.chooseBand");
    const sw::Bounds left = app.bounds("zwiedz.left"), right = app.bounds("zwiedz.right");
    EXPECT_NEAR((left.left + left.right) / 2, 0.05 * 720, kEps);
    EXPECT_NEAR((right.left + right.right) / 2, 0.95 * 720, kEps);
    EXPECT_NEAR((left.top + left.bottom) / 2, (choose.top + choose.bottom) / 2, kEps);
    const sw::Bounds row = app.bounds("zwiedz.mode"), box = app.bounds("zwiedz.checkbox");
    EXPECT_NEAR((box.left + box.right) / 2, 0.9 * 720, kEps);
    EXPECT_NEAR((box.top + box.bottom) / 2, (row.top + row.bottom) / 2, kEps);
    auto* label = app.namedAs<sw::Text>("zwiedz.modeLabel");
    EXPECT_EQ(label->text(), "Zwiedzaj z GPS");
    EXPECT_NEAR(label->contentBounds().left, 0.05 * 720, 1);
    EXPECT_DOUBLE_EQ(label->fontSize(), 0.05 * 720);
}

TEST(GeoZwiedz, LandscapeRightColumnOnTheBottomEdge) {
    SiteApp app(1280, 720, SiteApp::Later);
    app.put("ustawienia.json", R"({"language":"en"})");
    app.start();
    app.openTour("geoCentrum");
    const double s = 640.0 / 720.0, headerH = 96 * s;
    EXPECT_NEAR(app.bounds("zwiedz.header").right, 640, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.description").top, headerH, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.description").bottom, 720, kEps);
    EXPECT_NEAR(app.bounds("zwiedz.description").right, 640, kEps);
    // Bottom up: mode row, map tile, choose band, pictures, name band, reaching from the
    // header's lower edge level to the bottom.
    double bottom = 720;
    for (const char* name :
         {"zwiedz.mode", "zwiedz.mapTile", "zwiedz.chooseBand", "zwiedz.picture.1", "zwiedz.nameBand"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.bottom, bottom, kEps) << name;
        EXPECT_NEAR(b.left, 640, kEps) << name;
        EXPECT_NEAR(b.right, 1280, kEps) << name;
        bottom = b.top;
    }
    EXPECT_NEAR(bottom, headerH, kEps);
    EXPECT_EQ(app.namedAs<sw::Text>("zwiedz.modeLabel")->text(), "Explore with Bluethooth");
    EXPECT_EQ(app.namedAs<sw::Text>("zwiedz.choose")->text(), "Choose the object");
    EXPECT_EQ(app.namedAs<sw::Text>("zwiedz.title.1")->text(), "The Center of ");
    EXPECT_EQ(app.namedAs<sw::Text>("zwiedz.title.2")->text(), "NORTELIA");
    EXPECT_EQ(shownName(app), "Hol");  // the centre has no English tour file: the Polish one
    // Turmina has one: its English tour.
    app.back();
    app.wait(1000);
    app.tapName("obiekt.header");
    app.wait(1000);
    app.openTour("geoTurmina");
    EXPECT_EQ(shownName(app), "Limestone Gate");
    EXPECT_EQ(descriptionLines(app), std::vector<std::string>{"A gate of limestone."});
}

TEST(GeoZwiedz, WalkingTheTourByHandWithArrowsDimmedAtTheEnds) {
    SiteApp app;
    app.openTour("geoTurmina");
    EXPECT_EQ(shownPoint(app), 1);
    EXPECT_EQ(shownName(app), "Brama Wapienna");
    EXPECT_EQ(descriptionLines(app).front(), "Brama z wapienia.");
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 0.3);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.right"), 1);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.choose"), 1);
    app.tapName("zwiedz.left");  // nothing before the first point
    EXPECT_EQ(shownPoint(app), 1);

    app.tapName("zwiedz.right");
    EXPECT_EQ(shownPoint(app), 2);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 1);
    EXPECT_EQ(descriptionLines(app), std::vector<std::string>{"Widok na miasto."});
    app.tapName("zwiedz.right");
    EXPECT_EQ(shownPoint(app), 3);
    EXPECT_EQ(shownName(app), "Ławica");
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.right"), 0.3);
    app.tapName("zwiedz.right");  // nothing after the last point
    EXPECT_EQ(shownPoint(app), 3);
    app.tapName("zwiedz.left");
    EXPECT_EQ(shownPoint(app), 2);
    app.tapName("zwiedz.right");

    // A tour of one point: both arrows dimmed.
    app.tapName("zwiedz.back");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoObiekt");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoTurmina"}}));
    app.tapName("obiekt.header");
    app.wait(1000);
    app.openTour("geoMorwinia");
    EXPECT_EQ(shownPoint(app), 1);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 0.3);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.right"), 0.3);
    app.tapName("zwiedz.right");
    EXPECT_EQ(shownPoint(app), 1);

    // Coming back to the first site shows the point left last.
    app.back();
    app.wait(1000);
    app.tapName("obiekt.header");
    app.wait(1000);
    app.openTour("geoTurmina");
    EXPECT_EQ(shownPoint(app), 3);
    EXPECT_EQ(shownName(app), "Ławica");
}

TEST(GeoZwiedz, LongNameShrunkToThePictureWidth) {
    SiteApp app;
    app.openTour("geoTurmina");
    auto* name = app.namedAs<sw::Text>("zwiedz.name");
    EXPECT_EQ(name->xScale, 1);
    ASSERT_LT(name->width(), 720);
    app.tapName("zwiedz.right");
    ASSERT_GT(name->width(), 720);
    EXPECT_NEAR(name->width() * name->xScale, 720, kEps);
    const sw::Bounds band = app.bounds("zwiedz.nameBand");
    EXPECT_NEAR(name->x, 360, kEps);
    EXPECT_NEAR(name->y, (band.top + band.bottom) / 2, kEps);
}

TEST(GeoZwiedz, PictureOpensThePictureScreenOrThePanoramaViewer) {
    SiteApp app;
    app.openTour("geoTurmina");
    app.tapName("zwiedz.picture.1");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoObrazek");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"},
                                      {"sceneName", "geoZwiedz"},
                                      {"nazwaObrazka", "galeria/t01.jpg"},
                                      {"nrObrazka", 1}}));
    // The picture screen comes back with the site key: the same point.
    app.open("geoZwiedz", {{"root", "geoTurmina"}, {"sceneName", "geoTurminaZwiedz"}});
    EXPECT_EQ(shownPoint(app), 1);

    app.tapName("zwiedz.right");
    app.tapName("zwiedz.picture.2");  // t15.jpg is listed as a panorama
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoGaleriaPanorama");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"},
                                      {"sceneName", "geoZwiedz"},
                                      {"nazwaObrazka", "galeria/t15.jpg"},
                                      {"nrObrazka", 2}}));
    // The panorama viewer passes a point number back.
    app.open("geoZwiedz", {{"root", "geoTurmina"}, {"nrObrazka", 3}});
    EXPECT_EQ(shownPoint(app), 3);
    // The number belongs to that return: turning the device later keeps the point walked to.
    app.tapName("zwiedz.left");
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(shownPoint(app), 2);
    app.toPortrait();
    app.wait(10);
    EXPECT_EQ(shownPoint(app), 2);
    app.tapName("zwiedz.right");
    // A number outside the tour is not taken.
    app.tapName("zwiedz.picture.3");
    app.wait(1000);
    app.open("geoZwiedz", {{"root", "geoTurmina"}, {"nrObrazka", 9}});
    EXPECT_EQ(shownPoint(app), 3);

    app.tapName("zwiedz.mapTile");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoMap");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoZwiedzMap"}}));
    // The map's back leads to the same point.
    app.back();
    app.wait(1000);
    ASSERT_EQ(app.screen(), "geoZwiedz");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoTurmina"}, {"sceneName", "geoTurminaZwiedz"}}));
    EXPECT_EQ(shownPoint(app), 3);
    EXPECT_EQ(descriptionLines(app), std::vector<std::string>{"Ławica skamieniałości."});
}

TEST(GeoZwiedz, HeaderBandAndBackKeyLeadToTheHomeScreen) {
    for (int way = 0; way < 2; ++way) {
        SiteApp app;
        app.openTour("geoCentrum");
        if (way == 0)
            app.tapAt(600, 48);  // the header band, away from the back icon
        else
            app.back();
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoObiekt") << way;
        EXPECT_EQ(app.params(), (sw::Json{{"root", "geoCentrum"}, {"sceneName", "geoCentrum"}}));
    }
}

TEST(GeoZwiedz, ExploreModeAtAReserveFollowsTheVisitor) {
    SiteApp app;
    app.openTour("geoTurmina");
    auto& location = app.headless().location();
    EXPECT_TRUE(location.isActive());

    // Before the first fix the mode is refused.
    app.tapName("zwiedz.checkbox");
    ASSERT_EQ(app.openAlerts().size(), 1u);
    EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
    EXPECT_EQ(app.openAlerts()[0].message, "Błąd lokalizacji GPS");
    EXPECT_EQ(app.openAlerts()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(checkboxOn(app));
    EXPECT_EQ(stenwald::exploreState().czyZwiedzajZGPS, false);
    app.alert(1);

    // Halfway between points 1 and 2 (equal distances): the later point wins, at once.
    app.location(50.0, 19.25);
    app.tapName("zwiedz.mode");  // the row, not the box
    EXPECT_TRUE(app.openAlerts().empty());
    EXPECT_TRUE(checkboxOn(app));
    EXPECT_EQ(stenwald::exploreState().czyZwiedzajZGPS, true);
    EXPECT_EQ(shownPoint(app), 2);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 0.3);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.right"), 0.3);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.choose"), 0.3);
    app.tapName("zwiedz.left");
    EXPECT_EQ(shownPoint(app), 2);

    // The nearest point is taken once a second.
    app.location(50.24, 19.25);
    EXPECT_EQ(shownPoint(app), 2);
    app.wait(1000);
    EXPECT_EQ(shownPoint(app), 3);
    // Farther than 999999 m from every point: no point is chosen.
    app.location(0, 0);
    app.wait(2000);
    EXPECT_EQ(shownPoint(app), 3);

    // Turning stops and restarts the location service; the point stays.
    const int starts = location.starts;
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(location.starts, starts + 1);
    EXPECT_TRUE(location.isActive());
    EXPECT_EQ(shownPoint(app), 3);

    // Switching the mode off gives the arrows back.
    app.tapName("zwiedz.checkbox");
    EXPECT_FALSE(checkboxOn(app));
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 1);
    app.tapName("zwiedz.left");
    EXPECT_EQ(shownPoint(app), 2);

    // Hidden: the service is off and the position forgotten.
    app.back();
    app.wait(1000);
    EXPECT_FALSE(location.isActive());
    EXPECT_FALSE(stenwald::gps().positionKnown());
}

TEST(GeoZwiedz, NearestPointIsPickedOnceASecondFromTheShowing) {
    SiteApp app;
    app.location(50.0, 19.0);  // at point 1
    app.openTour("geoTurmina");
    app.tapName("zwiedz.checkbox");
    ASSERT_TRUE(checkboxOn(app));
    ASSERT_EQ(shownPoint(app), 1);
    // A turn shows the screen again; its ticks count from that showing.
    app.toLandscape();
    app.wait(10);
    app.location(50.25, 19.25);  // at point 3
    app.wait(880);
    EXPECT_EQ(shownPoint(app), 1);
    app.wait(200);
    EXPECT_EQ(shownPoint(app), 3);
    app.location(50.0, 19.5);  // at point 2
    app.wait(880);
    EXPECT_EQ(shownPoint(app), 3);
    app.wait(200);
    EXPECT_EQ(shownPoint(app), 2);
}

TEST(GeoZwiedz, ExploreModeIsOneFlagForAllSites) {
    SiteApp app;
    app.location(50.24, 19.25);
    app.openTour("geoTurmina");
    app.tapName("zwiedz.checkbox");
    ASSERT_TRUE(checkboxOn(app));
    EXPECT_EQ(shownPoint(app), 3);
    app.back();
    app.wait(1000);
    app.tapName("obiekt.header");
    app.wait(1000);
    app.openTour("geoMorwinia");
    EXPECT_TRUE(checkboxOn(app));
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.choose"), 0.3);
    // Morwinia's one point is the nearest there is.
    app.wait(1000);
    EXPECT_EQ(shownPoint(app), 1);
}

TEST(GeoZwiedz, LocationErrorAlertsAndKeepsThePosition) {
    SiteApp app;
    app.openTour("geoTurmina");
    app.location(50.0, 19.0);
    app.locationError();
    ASSERT_EQ(app.openAlerts().size(), 1u);
    EXPECT_EQ(app.openAlerts()[0].title, "Błąd lokalizacji GPS");
    EXPECT_EQ(app.openAlerts()[0].message, "Błąd lokalizacji GPS");
    app.alert(1);
    EXPECT_TRUE(stenwald::gps().positionKnown());
    app.tapName("zwiedz.checkbox");
    EXPECT_TRUE(checkboxOn(app));
    EXPECT_EQ(shownPoint(app), 1);
}

TEST(GeoZwiedz, SimulatorNeverKnowsThePosition) {
    SiteApp app(720, 1280, SiteApp::Later);
    app.setSimulator(true);
    app.start();
    app.openTour("geoTurmina");
    app.location(50.0, 19.0);
    EXPECT_FALSE(stenwald::gps().positionKnown());
    app.tapName("zwiedz.checkbox");
    EXPECT_FALSE(checkboxOn(app));
    EXPECT_EQ(app.frontAlertTitle(), "Błąd!");
}

TEST(GeoZwiedz, PositionOfAnEarlierStartIsForgotten) {
    {
        SiteApp first;
        first.location(50.0, 19.0);
        first.openTour("geoTurmina");
        ASSERT_TRUE(stenwald::gps().positionKnown());
    }  // ends while the explore screen is shown
    SiteApp app;
    app.openTour("geoTurmina");
    app.tapName("zwiedz.checkbox");
    EXPECT_FALSE(checkboxOn(app));
    EXPECT_EQ(app.openAlerts().size(), 1u);
}

TEST(GeoZwiedz, ExploreModeAtTheCentreFollowsTheNearestBeacon) {
    SiteApp app;
    app.openTour("geoCentrum");
    struct Refusal {
        std::optional<std::string> report;
        const char* message;
    } refusals[] = {
        {std::nullopt, "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        {"not json", "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        {"1", "Włącz Bluetooth!"},
        {"2", "Nie znaleziono urzadzeń"},
    };
    for (const auto& r : refusals) {
        app.bridge(r.report);
        app.tapName("zwiedz.checkbox");
        ASSERT_EQ(app.openAlerts().size(), 1u) << r.message;
        EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
        EXPECT_EQ(app.openAlerts()[0].message, r.message);
        EXPECT_FALSE(checkboxOn(app));
        app.alert(1);
    }

    // An unknown beacon in front is passed over: point 2 at once.
    app.bridge(R"([{"nazwaPunktu":"X9"},{"nazwaPunktu":"B2"}])");
    app.tapName("zwiedz.checkbox");
    EXPECT_TRUE(app.openAlerts().empty());
    ASSERT_TRUE(checkboxOn(app));
    EXPECT_EQ(shownPoint(app), 2);

    // While the nearest beacon stays, the description keeps its view and its scroll position.
    app.wait(1200);
    auto* view = app.namedAs<sw::ScrollView>("zwiedz.description");
    ASSERT_TRUE(view);
    const std::weak_ptr<sw::DisplayObject> kept = view->shared_from_this();
    app.drag(360, 500, 360, 200, 300);
    app.wait(2000);
    ASSERT_FALSE(kept.expired()) << "the description was rebuilt";
    const double scrolled = view->contentPosition().y;
    ASSERT_LT(scrolled, -50);
    app.wait(3000);
    ASSERT_FALSE(kept.expired()) << "the description was rebuilt";
    EXPECT_EQ(app.namedAs<sw::ScrollView>("zwiedz.description"), view);
    EXPECT_DOUBLE_EQ(view->contentPosition().y, scrolled);

    // A failed reading changes nothing; a new nearest beacon is taken at the next tick.
    app.bridge("1");
    app.wait(1000);
    EXPECT_EQ(shownPoint(app), 2);
    EXPECT_TRUE(app.openAlerts().empty());
    app.bridge(R"([{"nazwaPunktu":"B3"},{"nazwaPunktu":"B1"}])");
    app.wait(1000);
    EXPECT_EQ(shownPoint(app), 3);
    EXPECT_EQ(shownName(app), "Laboratorium");

    // The centre never uses the location service.
    EXPECT_EQ(app.headless().location().starts, 0);
}

TEST(GeoZwiedz, UnreadableTourFileAlertsAndTheScreenStaysUsable) {
    SiteApp app;
    app.openTour("geoOrdawice");
    EXPECT_EQ(app.screen(), "geoZwiedz");
    ASSERT_EQ(app.openAlerts().size(), 1u);
    EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
    EXPECT_EQ(app.openAlerts()[0].message, "Error file zwiedzanie/ordawicePunkty.json");
    EXPECT_EQ(app.openAlerts()[0].buttons, std::vector<std::string>{"OK"});
    app.alert(1);
    // No point: no picture, an empty name and description, both arrows inactive.
    EXPECT_EQ(shownPoint(app), 0);
    EXPECT_EQ(shownName(app), "");
    EXPECT_TRUE(descriptionLines(app).empty());
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.left"), 0.3);
    EXPECT_DOUBLE_EQ(alphaOf(app, "zwiedz.right"), 0.3);
    app.tapName("zwiedz.right");
    app.location(50, 19);
    app.tapName("zwiedz.checkbox");
    app.wait(2000);
    EXPECT_EQ(shownPoint(app), 0);
    app.toLandscape();
    app.wait(10);
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoObiekt");
    EXPECT_EQ(app.params(), (sw::Json{{"root", "geoOrdawice"}, {"sceneName", "geoOrdawice"}}));
}

}  // namespace
