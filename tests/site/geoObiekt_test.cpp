// The site home screen driven through the headless app: both layouts, the title and the
// tile labels, the description, every navigation and the Facebook check-in.
#include <gtest/gtest.h>

#include "frame/globals.hpp"
#include "site_app.hpp"

using site_test::SiteApp;

namespace {

// Tolerance in stage units for positions and heights that come out of sums of scaled numbers.
// Values that a single product gives, such as font sizes, are compared with EXPECT_DOUBLE_EQ
// instead.
constexpr double kEps = 1e-6;

// Callers check the pointer with ASSERT_TRUE where a case may lack the text; the others
// dereference it at once and so depend on the text being on the screen.
sw::Text* textNamed(SiteApp& app, const std::string& name) { return app.namedAs<sw::Text>(name); }

// Lines of the description view, top to bottom.
std::vector<std::string> descriptionLines(SiteApp& app, const std::string& viewName) {
    std::vector<std::string> lines;
    auto* view = app.namedAs<sw::ScrollView>(viewName);
    // With no such view the list stays empty, so a comparison with expected lines fails with a
    // readable difference instead of a crash.
    if (!view) return lines;
    // The order is that of the children in the view's content; children that are not texts are
    // skipped.
    for (auto& child : view->content().children())
        if (auto* t = dynamic_cast<sw::Text*>(child.get())) lines.push_back(t->text());
    return lines;
}

TEST(GeoObiekt, PortraitColumnWithTilesFillingTheLowerHalf) {
    SiteApp app;
    app.openSite("geoTurmina");
    ASSERT_EQ(app.screen(), "geoObiekt");
    EXPECT_EQ(app.stage().background(), (sw::Color{0, 0, 0, 1}));

    // The order matters: each band is expected to begin where the one before it in this list ends.
    const char* column[] = {"obiekt.header",      "obiekt.banner",       "obiekt.description",
                            "obiekt.tile.wiecej", "obiekt.tile.galeria", "obiekt.tile.zwiedzaj",
                            "obiekt.tile.fb"};
    // Carries the lower edge of the previous band, so a gap or an overlap fails at the first band
    // below it, and the message names that band.
    double top = 0;
    for (const char* name : column) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.left, 0, kEps) << name;
        EXPECT_NEAR(b.right, 720, kEps) << name;
        top = b.bottom;
    }
    // Header 100 + banner 240 + description = half the screen; the tiles (150, 170, 160,
    // 120 high) are stretched by one factor to end on the last unit.
    EXPECT_NEAR(app.bounds("obiekt.description").bottom, 640, kEps);
    EXPECT_NEAR(app.bounds("obiekt.tile.fb").bottom, 1280, kEps);
    // The natural tile heights add up to 150 + 170 + 160 + 120 = 600 and must fill 1280 - 640 =
    // 640 units. The factor is about 1.0667, which makes the gallery tile about 181.33 high and
    // the Facebook tile 128.
    const double f = 640.0 / 600.0;
    EXPECT_NEAR(app.bounds("obiekt.tile.galeria").height(), 170 * f, kEps);
    EXPECT_NEAR(app.bounds("obiekt.tile.fb").height(), 120 * f, kEps);
    auto* description = app.namedAs<sw::ScrollView>("obiekt.description");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->background, (sw::Color{0.682, 0.004, 0.153, 1}));
}

// The left column is checked as a chain from the top; the right column is checked from the
// Facebook tile upwards, because its place depends on the learn-more tile.
TEST(GeoObiekt, LandscapeTwoColumns) {
    SiteApp app(1280, 720);
    app.openSite("geoMorwinia");
    // Left column, half the screen wide (scale 640 / 720): header, banner, description,
    // learn more ending on the bottom edge.
    const double s = 640.0 / 720.0;
    double top = 0;
    for (const char* name : {"obiekt.header", "obiekt.banner", "obiekt.description", "obiekt.tile.wiecej"}) {
        const sw::Bounds b = app.bounds(name);
        EXPECT_NEAR(b.top, top, kEps) << name;
        EXPECT_NEAR(b.left, 0, kEps) << name;
        EXPECT_NEAR(b.right, 640, kEps) << name;
        top = b.bottom;
    }
    EXPECT_NEAR(top, 720, kEps);
    // Right column: Facebook beside learn more (centres level), explore on it, gallery on that;
    // gallery and explore stretched to share H - Facebook - header.
    const sw::Bounds more = app.bounds("obiekt.tile.wiecej"), fb = app.bounds("obiekt.tile.fb");
    const sw::Bounds explore = app.bounds("obiekt.tile.zwiedzaj"),
                     gallery = app.bounds("obiekt.tile.galeria");
    EXPECT_NEAR(fb.left, 640, kEps);
    EXPECT_NEAR(fb.right, 1280, kEps);
    // Centres are compared, not edges, so the two tiles may differ in height.
    EXPECT_NEAR((fb.top + fb.bottom) / 2, (more.top + more.bottom) / 2, kEps);
    EXPECT_NEAR(fb.height(), 120 * s, kEps);
    EXPECT_NEAR(explore.bottom, fb.top, kEps);
    EXPECT_NEAR(gallery.bottom, explore.top, kEps);
    EXPECT_NEAR(gallery.left, 640, kEps);
    // Worked out: 720 - 106.67 - 88.89 leaves about 524.44 for both tiles. Together with the 170 :
    // 160 ratio below this fixes each height, about 270.17 for the gallery and 254.28 for explore.
    EXPECT_NEAR(gallery.height() + explore.height(), 720 - 120 * s - 100 * s, kEps);
    EXPECT_NEAR(gallery.height() / explore.height(), 170.0 / 160.0, kEps);
}

// Goes to landscape and back, so that a value kept from either layout shows up as a wrong edge.
// The banner's right edge tells the layouts apart: 640 is half of the wide screen, 720 the full
// narrow one.
TEST(GeoObiekt, TurningLaysTheScreenOutAgain) {
    SiteApp app;
    app.openSite("geoCentrum");
    app.toLandscape();
    // The bounds are read after a short wait, which gives the new layout time to be built.
    app.wait(10);
    EXPECT_NEAR(app.bounds("obiekt.banner").right, 640, kEps);
    EXPECT_NEAR(app.bounds("obiekt.tile.wiecej").bottom, 720, kEps);
    app.toPortrait();
    app.wait(10);
    EXPECT_NEAR(app.bounds("obiekt.banner").right, 720, kEps);
    EXPECT_NEAR(app.bounds("obiekt.tile.fb").bottom, 1280, kEps);
}

TEST(GeoObiekt, TitleOnTheBannerFitsThreeQuartersOfIt) {
    struct Case {
        const char* site;
        const char* language;
        const char* first;
        const char* second;
        const char* firstFont;
    } cases[] = {
        {"geoCentrum", "pl", "Centrum ", "NORTELII", "Roboto-Thin"},
        {"geoCentrum", "en", "The Center of ", "NORTELIA", "Roboto-Thin"},
        {"geoTurmina", "pl", "TURMINA", "", "Roboto-Bold"},
        {"geoOrdawice", "en", "ORDAWICE", "", "Roboto-Bold"},
    };
    // The cases mix two-part titles, thin then bold, with one-part titles that are bold in the
    // first text. The space between two parts belongs to the first string.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.language);
        // Later holds back the start, so that the settings file is in place before the app runs
        // and chooses its language.
        SiteApp app(720, 1280, SiteApp::Later);
        app.put("ustawienia.json", std::string(R"({"language":")") + c.language + R"("})");
        app.start();
        app.openSite(c.site);
        auto* first = textNamed(app, "obiekt.title.1");
        auto* second = app.findAll("name:obiekt.title.2").empty()
                           ? nullptr
                           : dynamic_cast<sw::Text*>(app.findAll("name:obiekt.title.2").front());
        // A one-part title still has its second text, holding an empty string, so both pointers
        // are required in each case.
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->text(), c.first);
        EXPECT_EQ(second->text(), c.second);
        EXPECT_EQ(first->font(), c.firstFont);
        EXPECT_EQ(second->font(), "Roboto-Bold");
        const sw::Bounds banner = app.bounds("obiekt.banner");
        EXPECT_DOUBLE_EQ(first->fontSize(), 0.3 * banner.height());
        // width() is taken as the width before scaling, which is why the shown width multiplies it
        // by xScale.
        const double natural = first->width() + second->width();
        const double shown = first->width() * first->xScale + second->width() * second->xScale;
        EXPECT_DOUBLE_EQ(first->xScale, second->xScale);
        // The limit is 540 units. A title 600 wide would get xScale 0.9 in both parts, while one
        // of exactly 540 keeps 1. The font size is the same either way, as the fit is horizontal.
        if (natural > 0.75 * 720) {
            EXPECT_NEAR(shown, 0.75 * 720, kEps);
        } else {
            EXPECT_EQ(first->xScale, 1);
        }
        // 3 % into the banner, centred on it; the second part directly after the first.
        EXPECT_NEAR(first->contentBounds().left, 0.03 * 720, kEps);
        EXPECT_NEAR(first->y, (banner.top + banner.bottom) / 2, kEps);
        // The offset uses the scaled width: a first part 300 wide at scale 0.9 puts the second 270
        // further right. With the natural width a gap would open in squeezed titles.
        EXPECT_NEAR(second->x, first->x + first->width() * first->xScale, kEps);
    }
}

TEST(GeoObiekt, TileLabelsInTwoFacesAtTheirPlaces) {
    SiteApp app;
    app.openSite("geoMorwinia");
    // The last field, below, moves the label down from the tile's centre by that fraction of the
    // tile's height; 0 keeps it centred.
    struct Case {
        const char* tile;
        const char* first;
        const char* second;
        double below;
    } cases[] = {
        {"wiecej", "Dowiedz się ", "WIĘCEJ", 0},
        {"galeria", "Galeria ", "FOTOGRAFII", 0.25},
        {"zwiedzaj", "Zwiedzaj ", "OBIEKT", 0.25},
        {"fb", "Zamelduj się na ", "FACEBOOKU", 0.05},
    };
    // The label size is derived from the title's font size, which the horizontal fit leaves alone,
    // so a squeezed title does not shrink the labels.
    const double titleSize = textNamed(app, "obiekt.title.1")->fontSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        const sw::Bounds tile = app.bounds(std::string("obiekt.tile.") + c.tile);
        auto* a = textNamed(app, std::string("obiekt.label.") + c.tile + ".1");
        auto* b = textNamed(app, std::string("obiekt.label.") + c.tile + ".2");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->text(), c.first);
        EXPECT_EQ(b->text(), c.second);
        EXPECT_EQ(a->font(), "Roboto-Thin");
        EXPECT_EQ(b->font(), "Roboto-Bold");
        EXPECT_DOUBLE_EQ(a->fontSize(), 0.85 * titleSize);
        EXPECT_NEAR(a->x, tile.left + 0.05 * tile.width(), kEps);
        EXPECT_NEAR(a->y, (tile.top + tile.bottom) / 2 + c.below * tile.height(), kEps);
        // No xScale enters here, unlike in the title: labels are expected to follow each other at
        // their natural width.
        EXPECT_NEAR(b->x, a->x + a->width(), kEps);
    }
}

TEST(GeoObiekt, DescriptionOfTheSiteInTheVisitorsLanguage) {
    {
        // No settings file is put in place, and the Polish texts are expected.
        SiteApp app;
        app.openSite("geoTurmina");
        EXPECT_EQ(descriptionLines(app, "obiekt.description"),
                  (std::vector<std::string>{"Turmina: wzgórze z wapienia.",
                                            "Ścieżka prowadzi przez trzy odsłonięcia.",
                                            "Z góry widać całe Dravno."}));
        auto* view = app.namedAs<sw::ScrollView>("obiekt.description");
        auto* line = dynamic_cast<sw::Text*>(view->content().child(0).get());
        // Sizes follow the 720-unit screen width: font 36, wrap width 698.4.
        EXPECT_DOUBLE_EQ(line->fontSize(), 0.05 * 720);
        EXPECT_EQ(line->font(), "Roboto-Regular");
        EXPECT_DOUBLE_EQ(line->wrapWidth(), 0.97 * 720);
        EXPECT_DOUBLE_EQ(line->y, 10);
        // Opening another site shows that site's texts and pictures.
        app.tapName("obiekt.header");
        app.wait(1000);
        app.openSite("geoMorwinia");
        EXPECT_EQ(descriptionLines(app, "obiekt.description"),
                  (std::vector<std::string>{"Morwinia: dawny kamieniołom.", "Ściany z piaskowca."}));
        EXPECT_TRUE(app.showsImage("obrazki/banMorw.png"));
        EXPECT_FALSE(app.showsImage("obrazki/banTurm.png"));
        EXPECT_EQ(textNamed(app, "obiekt.title.1")->text(), "MORWINIA");
        // The learn-more page destroys its own long text once it is hidden; the description
        // laid out on the way back stays.
        app.tapName("obiekt.tile.wiecej");
        app.wait(1000);
        ASSERT_EQ(app.screen(), "geoWiecej2");
        app.openSite("geoMorwinia");
        EXPECT_EQ(descriptionLines(app, "obiekt.description"),
                  (std::vector<std::string>{"Morwinia: dawny kamieniołom.", "Ściany z piaskowca."}));
    }
    // The first app has ended with the block above before this one is built, so the two never run
    // side by side.
    SiteApp app(1280, 720, SiteApp::Later);
    app.put("ustawienia.json", R"({"language":"en"})");
    app.start();
    app.openSite("geoCentrum");
    EXPECT_EQ(descriptionLines(app, "obiekt.description"),
              (std::vector<std::string>{"The Nortelia Centre is the heart of the park.",
                                        "Exhibition halls and laboratories."}));
    auto* view = app.namedAs<sw::ScrollView>("obiekt.description");
    // The size is still 36 on the wide screen: it goes by the short side, 720, and not by the
    // column width of 640, which would give 32.
    EXPECT_DOUBLE_EQ(dynamic_cast<sw::Text*>(view->content().child(0).get())->fontSize(), 0.05 * 720);
}

TEST(GeoObiekt, EveryTileGoesWhereItSaysWithItsParameters) {
    struct Case {
        const char* tile;
        const char* screen;
        sw::Json params;
    } cases[] = {
        {"obiekt.tile.wiecej", "geoWiecej2", {{"root", "geoCentrum"}, {"sceneName", "geoCentrumWiecej2"}}},
        {"obiekt.tile.galeria", "geoGaleria", {{"nazwaGal", "geoCentrum"}, {"parent", "geoCentrum"}}},
        {"obiekt.tile.zwiedzaj", "geoZwiedz", {{"root", "geoCentrum"}, {"sceneName", "geoCentrumZwiedzaj"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // A fresh app for each tile, so each tap starts from the site home screen and not from the
        // screen the previous case opened.
        SiteApp app;
        app.openSite("geoCentrum");
        app.tapName(c.tile);
        app.wait(1000);
        EXPECT_EQ(app.screen(), c.screen);
        EXPECT_EQ(app.params(), c.params);
    }
}

TEST(GeoObiekt, HeaderAndBackKeyLeadToTheMenu) {
    for (bool useKey : {false, true}) {
        SiteApp app;
        app.openSite("geoOrdawice");
        if (useKey)
            app.back();
        else
            app.tapName("obiekt.header");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "menu");
    }
    // Where the platform has no back key, the key is left alone.
    SiteApp app(720, 1280, SiteApp::Later);
    // The platform name is set before the start, so it is already in force when the screen is
    // built.
    app.setPlatformName("iPhone OS");
    app.start();
    app.openSite("geoOrdawice");
    app.back();
    // As long a wait as for the real navigation above, so a change of screen would have had time
    // to show.
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoObiekt");
}

TEST(GeoObiekt, CheckInWithoutConnectionShowsOnlyTheAlert) {
    SiteApp app;
    app.online(false);
    app.openSite("geoTurmina");
    app.tapName("obiekt.tile.fb");
    app.wait(100);
    // ASSERT, not EXPECT: the lines below index the first alert and need it to exist.
    ASSERT_EQ(app.openAlerts().size(), 1u);
    EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
    EXPECT_EQ(app.openAlerts()[0].message, "Brak połączenia z internetem");
    EXPECT_EQ(app.openAlerts()[0].buttons, std::vector<std::string>{"OK"});
    // An empty log shows that the connection is checked before any Facebook call, the log-in
    // included.
    EXPECT_TRUE(app.headless().facebook().log.empty());
    app.alert(1);
    EXPECT_EQ(app.screen(), "geoObiekt");
}

TEST(GeoObiekt, CheckInLogsInThenOpensTheFeedDialog) {
    for (const char* site : {"geoCentrum", "geoOrdawice"}) {
        SCOPED_TRACE(site);
        SiteApp app(720, 1280, SiteApp::Later);
        // Both settings are given before the start; the app id must come back in the log-in call
        // and the web address in the feed dialog.
        app.config("facebook.appId", "123456789");
        app.config("park.webSite", "https://stenwald.example/");
        app.put("ustawienia.json", R"({"language":"en"})");
        app.start();
        app.openSite(site);
        app.tapName("obiekt.tile.fb");
        app.wait(100);
        // A reference, not a copy: the calls from the second tap appear in it too, and the count
        // goes from 2 to 4.
        const auto& log = app.headless().facebook().log;
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].call, "login");
        EXPECT_EQ(log[0].args, (sw::Json{"123456789", {"publish_actions"}}));
        EXPECT_EQ(log[1].call, "dialog");
        // The dialog carries the park's name and address, the same for both sites in the loop.
        EXPECT_EQ(log[1].args,
                  (sw::Json{"feed", {{"name", "Stenwald"}, {"link", "https://stenwald.example/"}}}));
        EXPECT_TRUE(app.openAlerts().empty());
        // Each tap starts a new log-in.
        app.tapName("obiekt.tile.fb");
        app.wait(100);
        EXPECT_EQ(log.size(), 4u);
    }
}

TEST(GeoObiekt, FailedOrCancelledLogInIsIgnored) {
    for (const char* answer : {"loginFailed", "loginCancelled"}) {
        SiteApp app;
        // The scripted answer must be set before the tap that asks for the log-in.
        app.headless().facebook().loginAnswer = answer;
        app.openSite("geoMorwinia");
        app.tapName("obiekt.tile.fb");
        app.wait(100);
        const auto& log = app.headless().facebook().log;
        // One entry means that the dialog was not opened after the log-in. In contrast to the
        // missing connection, no alert is expected either.
        ASSERT_EQ(log.size(), 1u) << answer;
        EXPECT_EQ(log[0].call, "login");
        EXPECT_TRUE(app.openAlerts().empty());
        EXPECT_EQ(app.screen(), "geoObiekt");
    }
}

}  // namespace
