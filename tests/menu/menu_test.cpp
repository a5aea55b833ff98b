// The main menu driven as a visitor would: tile taps, the side panel, the back key and both
// orientations.
#include "frame/app_object.hpp"
#include "menu/menu.hpp"

#include "frame/layout.hpp"
#include "frame/translations.hpp"
#include "menu/menu_state.hpp"
#include "menu_fixture.hpp"

using namespace menu_test;
using sw::Json;
using sw::TouchPhase;

namespace {

// Both flags must have flipped and the panel must have reached its resting place. Its x is the
// centre, so W minus half its width puts the right edge on the screen's edge: 720 - 180 = 540 in
// portrait. The exact comparison works because the slide is clamped to that value and does not
// stop near it.
bool panelOpen(MenuApp& m) {
    const double W = m->stage().contentWidth();
    auto& panel = m.object("menu.panel");
    return !stenwald::menuState().opcjeAktywne && stenwald::menuState().jestMenuOpcjeDodatkowe &&
           panel.x == W - stenwald::widthScale(&panel) / 2;
}

// The mirror image of panelOpen: the centre lies half a width beyond the right edge, so the
// panel's left edge is exactly at W and nothing of it shows. In portrait that is 720 + 180 = 900.
// A panel still on its way satisfies neither helper.
bool panelClosed(MenuApp& m) {
    const double W = m->stage().contentWidth();
    auto& panel = m.object("menu.panel");
    return stenwald::menuState().opcjeAktywne && !stenwald::menuState().jestMenuOpcjeDodatkowe &&
           panel.x == W + stenwald::widthScale(&panel) / 2;
}

// The way from W + 180 to W - 180 is 360 units, at a tenth of W per 10 ms: five steps of 72 in
// portrait, three of 128 in landscape with the last one clamped. Waiting 100 ms after the tap
// covers both. A failed ASSERT here ends just this helper, and the calling test runs on.
void openPanel(MenuApp& m) {
    m->tapName("menu.headerButton");
    m->wait(100);
    ASSERT_TRUE(panelOpen(m));
}

}  // namespace

struct Orientation {
    const char* name;
    double w, h;
};
const Orientation kOrientations[] = {{"portrait", 720, 1280}, {"landscape", 1280, 720}};

// Tile, icon and label overlap on the screen, so tapping each by name shows that a touch on the
// upper objects has the same effect as one on the tile. Four places share the screen geoObiekt and
// differ by the sceneName parameter; the practical tile passes an empty object, which is not equal
// to a null Json.
TEST(MenuTiles, ATapOnATileItsIconOrItsLabelOpensItsScreen) {
    struct Case {
        const char* object;
        const char* screen;
        Json params;
    } cases[] = {
        {"tile.geoCentrum", "geoObiekt", {{"sceneName", "geoCentrum"}}},
        {"tile.geoTurmina", "geoObiekt", {{"sceneName", "geoTurmina"}}},
        {"tile.geoMorwinia", "geoObiekt", {{"sceneName", "geoMorwinia"}}},
        {"tile.geoOrdawice", "geoObiekt", {{"sceneName", "geoOrdawice"}}},
        {"tile.geoPraktyczne", "geoPraktyczne", Json::object()},
        {"icon.geoMorwinia", "geoObiekt", {{"sceneName", "geoMorwinia"}}},
        {"label.geoCentrum.2", "geoObiekt", {{"sceneName", "geoCentrum"}}},
        {"label.geoPraktyczne", "geoPraktyczne", Json::object()},
    };
    for (const auto& o : kOrientations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(o.name) + " " + c.object);
            // A new app for each case keeps the recorded visits and the current screen from
            // leaking into the next one.
            MenuApp m(sized(o.w, o.h));
            m->tapName(c.object);
            // Longer than the 400 ms a screen change normally takes, so the new screen has settled
            // when it is checked.
            m->wait(1000);
            EXPECT_EQ(m->screen(), c.screen);
            // Exactly one visit: a tap on an icon or label that also reached the tile below would
            // record two. The ASSERT also guards the index in the next lines.
            ASSERT_EQ(m.visits.size(), 1u);
            EXPECT_EQ(m.visits[0].screen, c.screen);
            EXPECT_EQ(m.visits[0].params, c.params);
        }
    }
}

// Traced in portrait, x starts at 720 + 180 = 900, is 900 - 144 = 756 after two steps and rests at
// 540. In landscape it goes from 1460 over 1204 to 1100. The panel is 360 wide in both.
TEST(MenuPanel, SlidesInByATenthOfTheWidthEveryTenMillisecondsOverAFadingOverlay) {
    for (const auto& o : kOrientations) {
        SCOPED_TRACE(o.name);
        MenuApp m(sized(o.w, o.h));
        const double W = o.w, pw = 360;
        ASSERT_TRUE(panelClosed(m));
        const auto b = m.object("menu.headerButton").contentBounds();
        // A bare press and not tapName, because a tap lets 50 ms pass before it returns and the
        // first steps of the slide could not be observed.
        m->touch(0, TouchPhase::Began, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
        auto& panel = m.object("menu.panel");
        EXPECT_DOUBLE_EQ(panel.x, W + pw / 2);
        m->wait(20);
        EXPECT_DOUBLE_EQ(panel.x, W + pw / 2 - 2 * 0.1 * W);
        EXPECT_TRUE(stenwald::menuState().opcjeAktywne) << "still sliding: not open yet";
        m->wait(80);
        EXPECT_DOUBLE_EQ(panel.x, W - pw / 2) << "clamped flush right";
        EXPECT_FALSE(stenwald::menuState().opcjeAktywne);
        EXPECT_TRUE(stenwald::menuState().jestMenuOpcjeDodatkowe);
        // The finger lifts after the panel has arrived; the checks that follow show that the
        // release does not close it again.
        m->touch(0, TouchPhase::Ended, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
        auto pb = panel.contentBounds();
        EXPECT_NEAR(pb.top, 0, 1e-6);
        EXPECT_NEAR(pb.bottom - pb.top, 1280, 1e-6) << "as high as the portrait screen in both orientations";

        auto& overlay = m.object("menu.overlay");
        EXPECT_DOUBLE_EQ(overlay.x, W / 2);
        EXPECT_LT(overlay.alpha, 1.0);
        // Adds up with the waits above to 20 + 80 + 700 = 800 ms since the press. The fade thus
        // runs on long after the slide has ended, and the panel counts as open before the overlay
        // is opaque.
        m->wait(700);
        EXPECT_DOUBLE_EQ(overlay.alpha, 1.0) << "opaque 800 ms after the press";
        auto ob = overlay.contentBounds();
        EXPECT_NEAR(ob.left, 0, 1e-6);
        EXPECT_NEAR(ob.right, W, 1e-6);
        EXPECT_NEAR(ob.top, 0, 1e-6);
        EXPECT_NEAR(ob.bottom, o.h, 1e-6);
    }
}

TEST(MenuPanel, ClosesByTheOverlayTheFirstRowAndTheBackKey) {
    enum class Way { Overlay, FirstRow, BackKey };
    for (const auto& o : kOrientations) {
        for (Way way : {Way::Overlay, Way::FirstRow, Way::BackKey}) {
            SCOPED_TRACE(std::string(o.name) + " " + std::to_string(static_cast<int>(way)));
            MenuApp m(sized(o.w, o.h));
            openPanel(m);
            switch (way) {
                case Way::Overlay:
                    // The open panel covers x from W - 360, which is 360 in portrait and 920 in
                    // landscape, so a touch at x = 100 meets the overlay in both orientations.
                    m->tapAt(100, 600);
                    break;
                case Way::FirstRow:
                    m->tapName("menu.row.1");
                    break;
                case Way::BackKey:
                    m->back();
                    break;
            }
            m->wait(100);
            EXPECT_TRUE(panelClosed(m));
            // The literal 180 is half of the panel's 360, so this also pins the width, which
            // panelClosed reads from the panel itself.
            EXPECT_EQ(m.object("menu.panel").x, o.w + 180);
            EXPECT_EQ(m->find("name:menu.overlay"), nullptr) << "overlay transparent";
            // The back key has to be used up by closing the panel; the question about leaving
            // belongs to a closed one.
            EXPECT_TRUE(m->openAlerts().empty());
            EXPECT_TRUE(m.visits.empty()) << "the closing touch opened a tile";
        }
    }
}

TEST(MenuPanel, TilesDoNothingWhileThePanelSlidesInOrIsOpen) {
    MenuApp m;
    // The header button reacts to the press; the tap's 50 ms end with the panel still sliding.
    m->tapName("menu.headerButton");
    // Makes sure the next tap really falls into the slide. Were the panel already open here, that
    // tap would close it and the test would check something else.
    ASSERT_TRUE(stenwald::menuState().opcjeAktywne);
    m->tapAt(100, 380);  // on the centre's tile, under the overlay
    m->wait(100);
    EXPECT_TRUE(panelOpen(m)) << "a touch while sliding in neither closes nor navigates";

    // Open: a long touch on the dimmed screen closes the panel; its end must not reach the
    // tile under it once the overlay has moved away.
    m->touch(0, TouchPhase::Began, 100, 380);
    // Long enough for the panel and the overlay to be gone while the finger is still down, so the
    // release happens over an uncovered tile.
    m->wait(300);
    m->touch(0, TouchPhase::Ended, 100, 380);
    m->wait(100);
    EXPECT_TRUE(panelClosed(m));
    EXPECT_TRUE(m.visits.empty());
    EXPECT_EQ(m->screen(), "menu");

    // The counter-check: the same point does open a screen once the panel is closed, so the
    // earlier touches were kept from a working tile and did not merely miss it.
    m->tapAt(100, 380);
    m->wait(1000);
    ASSERT_EQ(m.visits.size(), 1u) << "closed: tiles react again";
    EXPECT_EQ(m.visits[0].params, (Json{{"sceneName", "geoCentrum"}}));
}

// The open state lives in menuState() and outlasts the menu screen, so a menu built again has to
// place the panel and overlay to match it. The overlay is checked at x = 360, the middle of the
// 720 wide screen, and at full opacity, because a panel without it would leave the tiles open to
// touches.
TEST(MenuPanel, ComesBackOpenAfterAPageOfThePanel) {
    MenuApp m;
    openPanel(m);
    m->tapName("menu.row.7");
    m->wait(1000);
    ASSERT_EQ(m->screen(), "geoPrzegladarkaWWW");
    m->tapName("www.header");
    m->wait(1000);
    ASSERT_EQ(m->screen(), "menu");
    EXPECT_TRUE(panelOpen(m));
    EXPECT_DOUBLE_EQ(m.object("menu.overlay").alpha, 1.0);
    EXPECT_DOUBLE_EQ(m.object("menu.overlay").x, 360);
    m->tapAt(100, 380);  // a tile under the overlay: closes the panel, opens nothing
    m->wait(1000);
    EXPECT_TRUE(m.visits.empty());
    EXPECT_TRUE(panelClosed(m));
}

TEST(MenuPanel, RowsOpenTheirScreens) {
    struct Case {
        int row;
        const char* screen;
    } cases[] = {{3, "geoOgrodBotaniczny"}, {4, "geoCentrumRezerwacje"}, {5, "geoUstawienia"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        MenuApp m;
        openPanel(m);
        m->tapName("menu.row." + std::to_string(c.row));
        m->wait(1000);
        EXPECT_EQ(m->screen(), c.screen);
        // The flag is read while another screen is showing. It must not be reset on leaving, since
        // the returning menu takes its panel position from it.
        EXPECT_TRUE(stenwald::menuState().jestMenuOpcjeDodatkowe) << "the panel stays open behind";
    }
}

TEST(MenuPanel, RowsShowTheLanguagesTexts) {
    for (const char* lang : {"pl", "en"}) {
        SCOPED_TRACE(lang);
        MenuApp m(inLanguage(lang));
        openPanel(m);
        // The expected text comes from menuRow itself, so this proves that the rows display what
        // the function gives for the language, not that the wording is right. Row 1 is left out of
        // the loop: it closes the panel and opens no screen.
        for (int row = 2; row <= 7; ++row) EXPECT_TRUE(m->showsText(stenwald::menuRow(row))) << row;
        EXPECT_TRUE(m->showsImage("obrazki/3kropki.png"));
    }
}

// Two presses in a row: the first closes the panel without a question, the second finds it closed
// and asks. The order of the buttons matters, because the answer is given by position: 1 stays and
// 2 leaves.
TEST(MenuBackKey, ClosesAnOpenPanelElseAsksWhetherToLeave) {
    struct Case {
        const char* lang;
        const char* title;
        const char* message;
        std::vector<std::string> buttons;
    } cases[] = {
        {"pl", "Wyjście z aplikacji", "Czy na pewno chcesz wyjść z aplikacji?", {"NIE", "TAK"}},
        {"en", "Exit", "Are you sure?", {"NO", "YES"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        MenuApp m(inLanguage(c.lang));
        openPanel(m);
        m->back();
        m->wait(100);
        EXPECT_TRUE(panelClosed(m));
        EXPECT_TRUE(m->openAlerts().empty());

        // No wait follows, so the alert has to be open by the time the key press returns.
        m->back();
        ASSERT_EQ(m->openAlerts().size(), 1u);
        EXPECT_EQ(m->openAlerts()[0].title, c.title);
        EXPECT_EQ(m->openAlerts()[0].message, c.message);
        EXPECT_EQ(m->openAlerts()[0].buttons, c.buttons);
    }
}

// Until the slide ends opcjeAktywne is still true, and the menu treats the panel as not open.
// After 20 ms, two steps in, the back key therefore gives the leaving question instead of closing.
TEST(MenuBackKey, WhileThePanelSlidesInItAsksWhetherToLeave) {
    MenuApp m;
    auto b = m.object("menu.headerButton").contentBounds();
    m->touch(0, TouchPhase::Began, b.left + 10, b.top + 10);
    m->wait(20);
    m->back();
    EXPECT_EQ(m->frontAlertTitle(), "Wyjście z aplikacji");
}

TEST(MenuBackKey, TheSecondButtonEndsTheAppTheFirstDismisses) {
    MenuApp m;
    m->back();
    // Buttons are counted from 1, so this is NIE and the later alert(2) is TAK. The counter of
    // exit requests is checked after both, to show that dismissing asks for no exit.
    m->alert(1);
    m->wait(10);
    EXPECT_TRUE(m->openAlerts().empty());
    EXPECT_EQ(m->headless().system().exitRequests, 0);
    m->back();
    m->alert(2);
    m->wait(10);
    EXPECT_EQ(m->headless().system().exitRequests, 1);
}

TEST(MenuBackKey, IsLeftToTheSystemWhereThereIsNoBackKey) {
    MenuApp m(notStarted());
    // Has to come before the start, which is why the app is created not started. The platform name
    // decides whether the menu handles the key.
    m->setPlatformName("iPhone OS");
    m.start();
    // A result of false means nobody handled the key, so the system may act on it.
    EXPECT_FALSE(m->platform().stage->key({"back", sw::KeyEvent::Phase::Down}));
    EXPECT_TRUE(m->openAlerts().empty());
}

// In portrait the six tiles share the height below the banner over the full width. In landscape
// they take the right half, 720 / 6 = 120 high each, and the header is centred in the left half at
// 320. The third case starts upright and is turned, and must arrive at the same numbers as a start
// in landscape.
TEST(MenuLayout, SixTilesFillTheContainerOfEachOrientation) {
    struct Case {
        const char* what;
        double w, h;
        bool turn;
        double left, right, top, tileH, headerCentreX;
    } cases[] = {
        {"portrait", 720, 1280, false, 0, 720, kBannerH, (1280 - kBannerH) / 6, 360},
        {"landscape", 1280, 720, false, 640, 1280, 0, 120, 320},
        {"turned to landscape", 720, 1280, true, 640, 1280, 0, 120, 320},
    };
    const char* tiles[] = {"tile.geoCentrum",  "tile.geoTurmina",    "tile.geoMorwinia",
                           "tile.geoOrdawice", "tile.geoPraktyczne", "tile.pogoda"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuApp m(sized(c.w, c.h));
        if (c.turn) {
            m->toLandscape();
            m->wait(500);
        }
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(tiles[i]);
            auto b = m.object(tiles[i]).contentBounds();
            EXPECT_NEAR(b.left, c.left, 1e-6);
            EXPECT_NEAR(b.right, c.right, 1e-6);
            // Each tile begins where the one before it ends. In landscape the tile with i = 3 runs
            // from 360 to 480.
            EXPECT_NEAR(b.top, c.top + i * c.tileH, 1e-6);
            EXPECT_NEAR(b.bottom, c.top + (i + 1) * c.tileH, 1e-6);
        }
        auto header = m.object("menu.header").contentBounds();
        EXPECT_NEAR(header.top, 0, 1e-6);
        EXPECT_NEAR((header.left + header.right) / 2, c.headerCentreX, 1e-6);
        auto button = m.object("menu.headerButton").contentBounds();
        EXPECT_NEAR(button.right - button.left, c.right - c.left, 1e-6)
            << "the header button spans the header";
        EXPECT_NEAR(button.top, 0, 1e-6);
        // Icons sit at 88 % of their tile's width.
        auto tile = m.object("tile.geoTurmina").contentBounds();
        auto icon = m.object("icon.geoTurmina").contentBounds();
        // With the tile from 0 to 720 the icon's centre is at 633.6; with the tile from 640 to
        // 1280 it is at 640 + 563.2 = 1203.2.
        EXPECT_NEAR((icon.left + icon.right) / 2, tile.left + 0.88 * (tile.right - tile.left), 1e-6);
    }
}

// When the two parts together are wider than the room before the icon, both get the same xScale,
// so that the pair ends at the icon and the letters match. With 300 units free and 400 needed, the
// scale would be 0.75. A pair that fits keeps the scale 1.
TEST(MenuLayout, TwoPartLabelsAreSqueezedToEndAtTheIcon) {
    for (const char* lang : {"pl", "en"}) {
        SCOPED_TRACE(lang);
        MenuApp m(inLanguage(lang));
        // Counts the labels that took the squeezing branch. Without it the test would pass in a
        // language where both labels happen to fit.
        int squeezed = 0;
        for (const char* key : {"geoCentrum", "geoPraktyczne"}) {
            SCOPED_TRACE(key);
            auto& first = m.text(std::string("label.") + key);
            auto& second = m.text(std::string("label.") + key + ".2");
            auto icon = m.object(std::string("icon.") + key).contentBounds();
            const double available = icon.left - first.contentBounds().left;
            // Here width() serves as the natural width before xScale, whereas contentBounds gives
            // the squeezed result. Mixing the two up would hide the squeeze.
            const double needed = first.width() + second.width();
            EXPECT_DOUBLE_EQ(first.xScale, second.xScale);
            EXPECT_NEAR(second.contentBounds().left, first.contentBounds().right, 1e-6)
                << "second part right after the first";
            if (needed > available) {
                ++squeezed;
                EXPECT_NEAR(second.contentBounds().right, icon.left, 1e-6);
                EXPECT_LT(first.xScale, 1.0);
            } else {
                EXPECT_EQ(first.xScale, 1.0);
            }
        }
        EXPECT_GE(squeezed, 1) << "the fixture's icons leave too much room to show the squeeze";
        EXPECT_EQ(m.text("label.geoTurmina").xScale, 1.0);
    }
}

// The bold face belongs to the word for practical, which comes second in Polish and first in
// English, so the faces swap places with the words. The first part carries the trailing space that
// separates the two, since the second is placed right against it.
TEST(MenuLayout, PracticalLabelFacesFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* first;
        const char* firstFace;
        const char* second;
        const char* secondFace;
    } cases[] = {
        {"pl", "Informacje ", "robotoThin", "PRAKTYCZNE", "robotoBold"},
        {"en", "PRACTICAL ", "robotoBold", "Information", "robotoThin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        MenuApp m(inLanguage(c.lang));
        EXPECT_EQ(m.text("label.geoPraktyczne").text(), c.first);
        EXPECT_EQ(m.text("label.geoPraktyczne").font(), stenwald::zwrocFont(c.firstFace));
        EXPECT_EQ(m.text("label.geoPraktyczne.2").text(), c.second);
        EXPECT_EQ(m.text("label.geoPraktyczne.2").font(), stenwald::zwrocFont(c.secondFace));
    }
}

TEST(MenuStart, FirstStartShowsTheMenuInPolishWithA400msZoom) {
    MenuApp m(notStarted());
    // Starts without letting time pass, unlike m.start(), which runs a second and would be past
    // the zoom. The checks at 399 and 401 ms then enclose the 400 ms from both sides.
    m->start();
    EXPECT_TRUE(m->platform().screens->inTransition());
    m->wait(399);
    EXPECT_TRUE(m->platform().screens->inTransition());
    m->wait(2);
    EXPECT_FALSE(m->platform().screens->inTransition());
    EXPECT_EQ(m->screen(), "menu");
    EXPECT_EQ(m.text("label.geoCentrum").text(), "Centrum ");
    EXPECT_EQ(stenwald::globals.AnimationType, "zoomInOutFade");
}
