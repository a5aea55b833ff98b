// The page viewer and the settings screen, opened from the menu's side panel.
#include "frame/layout.hpp"
#include "menu/geoUstawienia.hpp"
#include "menu_fixture.hpp"

using namespace menu_test;
using sw::Json;

namespace {

// Expects the menu with its panel closed, since the first tap is the one that slides the panel in.
// The waits cover the slide and a normal screen change of 400 ms. Nothing is asserted here, so
// callers check the screen themselves.
void openRow(MenuApp& m, int row) {
    m->tapName("menu.headerButton");
    m->wait(100);
    m->tapName("menu.row." + std::to_string(row));
    m->wait(1000);
}

// The web views alive at this moment. The tests use the count to notice one left behind by a turn
// or by leaving the screen.
std::vector<std::shared_ptr<sw::HeadlessWebView::Page>> pages(MenuApp& m) {
    return m->headless().webView().live();
}

// Throws when there is no such radio, so a renamed or absent control fails the test with its id
// instead of crashing on a null pointer.
bool isOn(MenuApp& m, const std::string& id) {
    auto* s = m->namedAs<sw::Switch>("settings.radio." + id);
    if (!s) throw std::runtime_error("no radio " + id);
    return s->isOn();
}

// Parsing runs without exceptions: damaged text gives a discarded value and an absent file gives
// null. Neither equals a settings record, so the comparison in the test reports the failure.
Json settingsFile(MenuApp& m) {
    auto text = m->document("ustawienia.json");
    return text ? Json::parse(*text, nullptr, false) : Json();
}

}  // namespace

// The row decides the page and the title, and the language picks the variant of both; the English
// pages carry the ending _en in the file name.
TEST(MenuPages, PanelRowsOpenTheLanguagesPageUnderItsTitle) {
    struct Case {
        const char* lang;
        int row;
        const char* path;
        const char* title;
    } cases[] = {
        {"pl", 2, "oStenwaldu/stenwald.html", "O stenwaldu"},
        {"en", 2, "oStenwaldu/stenwald_en.html", "About stenwaldu"},
        {"pl", 6, "oAplikacji/index.html", "O aplikacji"},
        {"en", 6, "oAplikacji/index_en.html", "About application"},
        {"pl", 7, "pomoc/index.html", "Pomoc"},
        {"en", 7, "pomoc/index_en.html", "Help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " row " + std::to_string(c.row));
        MenuApp m(inLanguage(c.lang));
        openRow(m, c.row);
        ASSERT_EQ(m->screen(), "geoPrzegladarkaWWW");
        // The colour travels as a screen parameter of three numbers and arrives as the stage's
        // background with alpha 1 added.
        EXPECT_EQ(m->platform().screens->currentParams()["kolorOkna"], (Json{0.325, 0.48, 0.039}));
        EXPECT_EQ(m->stage().background(), (sw::Color{0.325, 0.48, 0.039, 1}));
        EXPECT_EQ(m.text("www.title").text(), c.title);
        // Guards the index below, and shows that opening the page created a single web view.
        ASSERT_EQ(pages(m).size(), 1u);
        EXPECT_EQ(pages(m)[0]->path, c.path);
        auto f = pages(m)[0]->frame;
        EXPECT_NEAR(f.top, kHeaderBarH, 1e-6) << "right under the header";
        EXPECT_NEAR(f.left, 0, 1e-6);
        EXPECT_NEAR(f.right, 720, 1e-6);
        EXPECT_NEAR(f.bottom, 1280, 1e-6);
        EXPECT_TRUE(m->openAlerts().empty());
    }
}

// The web view is placed by its own frame, so a turn has to size it anew for 1280 by 720 without
// leaving the old one alive. The header is scaled for half the width and then stretched over all
// of it, and the page must start right at its lower edge.
TEST(MenuPages, ATurnLeavesOneWebViewSizedForTheNewOrientationAndBackGoesToTheMenu) {
    MenuApp m;
    openRow(m, 7);
    m->toLandscape();
    m->wait(100);
    ASSERT_EQ(pages(m).size(), 1u);
    const double headerH = kHeaderBarH * (640 / kHeaderBarW);  // scaled to half the width, then stretched
    auto f = pages(m)[0]->frame;
    EXPECT_NEAR(f.top, headerH, 1e-6);
    EXPECT_NEAR(f.right, 1280, 1e-6);
    EXPECT_NEAR(f.bottom, 720, 1e-6);
    auto header = m.object("www.header").contentBounds();
    EXPECT_NEAR(header.left, 0, 1e-6);
    EXPECT_NEAR(header.right, 1280, 1e-6);
    EXPECT_NEAR(header.bottom - header.top, headerH, 1e-6);
    auto back = m.object("www.back").contentBounds();
    EXPECT_NEAR(back.bottom - back.top, headerH, 1e-6) << "back icon as high as the header";

    // The same key press must not be handled twice: the page viewer uses it to go back, and the
    // menu that then appears would answer it with the question about leaving.
    m->back();
    m->wait(1000);
    EXPECT_EQ(m->screen(), "menu");
    EXPECT_TRUE(pages(m).empty()) << "the web view went with the page viewer";
    EXPECT_TRUE(m->openAlerts().empty()) << "the menu's back key is not listening yet";
}

TEST(MenuPages, APageThatCannotBeLoadedGivesAnErrorAlertAndTheScreenStays) {
    MenuApp m;
    // Goes to the viewer directly, since the panel's rows lead to pages that exist. It passes the
    // three parameters the viewer takes: the colour, the title and the address. A crossFade of 0
    // ms leaves no transition to wait for.
    m->platform().screens->gotoScreen(
        "geoPrzegladarkaWWW",
        {"crossFade", 0,
         Json{{"kolorOkna", {0.325, 0.48, 0.039}}, {"nazwaOkna", "Pomoc"}, {"adresWWW", "pomoc/brak.html"}}});
    m->wait(100);
    ASSERT_EQ(m->openAlerts().size(), 1u);
    EXPECT_EQ(m->openAlerts()[0].title, "Error!");
    EXPECT_EQ(m->openAlerts()[0].message, "File not found: pomoc/brak.html")
        << "the web view's own error text";
    EXPECT_EQ(m->openAlerts()[0].buttons, std::vector<std::string>{"OK"});
    // Dismissing the alert must not navigate. The visitor stays in the viewer and leaves it by the
    // usual ways.
    m->alert(1);
    m->wait(100);
    EXPECT_EQ(m->screen(), "geoPrzegladarkaWWW");
}

// The animation radio is worked out from two values. A time of 0 means off whatever effect is
// named, so the second case shows off although the file says flip; with 400 ms the same name shows
// flip. With no file the defaults are Polish and zoom.
TEST(MenuSettings, RadioButtonsStartFromTheSettings) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        const char* language;
        const char* animation;
    } cases[] = {
        {"no file: the default text", std::nullopt, "pl", "zoom"},
        {"English, flip named but no time",
         R"({"language":"en","AnimationTime":0,"AnimationType":"flipFadeOutIn"})", "en", "off"},
        {"flip", R"({"language":"pl","AnimationTime":400,"AnimationType":"flipFadeOutIn"})", "pl", "flip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.settings = c.file;
        MenuApp m(o);
        openRow(m, 5);
        ASSERT_EQ(m->screen(), "geoUstawienia");
        // Compares each radio with the expected id, so a second one switched on in the group fails
        // as well as a wrong one.
        for (const char* id : {"pl", "en"}) EXPECT_EQ(isOn(m, id), std::string(id) == c.language) << id;
        for (const char* id : {"off", "zoom", "flip"})
            EXPECT_EQ(isOn(m, id), std::string(id) == c.animation) << id;
        EXPECT_EQ(m->stage().background(), stenwald::globals.kolorCentrum);
    }
}

// A file that names the flip but no time: the screen says the animation is off, and screens
// do change at once (the start, opening the settings, the way back).
TEST(MenuSettings, AnEffectWithoutTimeIsShownAsOffAndSwitchesAtOnce) {
    MenuApp m(notStarted(withSettings(R"({"AnimationType":"flipFadeOutIn"})")));
    // No time passes here, so an effect that was started with the default time would still be
    // running at the next check.
    m->start();
    EXPECT_FALSE(m->platform().screens->inTransition());
    EXPECT_EQ(m->screen(), "menu");
    m->wait(1000);
    m->tapName("menu.headerButton");
    m->wait(100);
    m->tapName("menu.row.5");
    // Far shorter than a transition of 400 ms. The settings can be showing and at rest this early
    // only if the change took no time.
    m->wait(60);
    EXPECT_FALSE(m->platform().screens->inTransition());
    ASSERT_EQ(m->screen(), "geoUstawienia");
    EXPECT_TRUE(isOn(m, "off"));
    EXPECT_FALSE(isOn(m, "flip"));
    m->back();
    // Checked straight after the key, with no wait: the menu has to be there already.
    EXPECT_FALSE(m->platform().screens->inTransition());
    EXPECT_EQ(m->screen(), "menu");
}

// Save merges the choice into the record it read, so fontScale, a key this screen has no control
// for, must survive. Picking an effect also sets the time: it was 0 in the file and becomes 400,
// since flip with no time would still mean off.
TEST(MenuSettings, SaveWritesTheChoiceKeepsOtherKeysAndAppliesAtOnce) {
    MenuApp m(
        withSettings(R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade","fontScale":2})"));
    openRow(m, 5);
    m->tapName("settings.radio.en");
    m->tapName("settings.radio.flip");
    // Choosing one radio switches off the one that was on in its group.
    EXPECT_FALSE(isOn(m, "pl"));
    EXPECT_FALSE(isOn(m, "off"));
    m->tapName("settings.save");
    EXPECT_EQ(settingsFile(m), (Json{{"language", "en"},
                                     {"AnimationTime", 400},
                                     {"AnimationType", "flipFadeOutIn"},
                                     {"fontScale", 2}}));
    EXPECT_EQ(stenwald::globals.language, "en");
    EXPECT_EQ(stenwald::globals.AnimationTime, 400);
    EXPECT_EQ(stenwald::globals.AnimationType, "flipFadeOutIn");
    // efekt2 holds the effect and time together, apart from the two separate globals, so it has to
    // be updated too.
    EXPECT_EQ(stenwald::globals.efekt2.effect, "flipFadeOutIn");
    EXPECT_EQ(stenwald::globals.efekt2.time, 400);

    // The way back already uses the new transition, and the menu is built in English.
    EXPECT_TRUE(m->platform().screens->inTransition());
    // The change began when the tap ended, so 399 ms is just before its end and 2 ms more is past
    // it. That pins the newly saved 400 ms, as the app was running with 0 until then.
    m->wait(399);
    EXPECT_TRUE(m->platform().screens->inTransition());
    m->wait(2);
    EXPECT_EQ(m->screen(), "menu");
    EXPECT_EQ(m.text("label.geoPraktyczne").text(), "PRACTICAL ");
}

// In these cases Save builds a new record from the defaults and puts the choice in. Choosing off
// sets the time to 0 and leaves the default effect's name in place. The exact comparison also
// shows that nothing of the unusable file is carried over, such as the member x.
TEST(MenuSettings, WithNoRecordToChangeSaveStartsFromTheDefaultText) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {{"no file", std::nullopt},
                 {"a damaged file", std::string("{\"language\":")},
                 {"an empty file", std::string()},
                 // Valid, but an extra member nested deeper than the JSON depth limit (5000
                 // levels overflowed the stack when the record was copied for saving).
                 {"a file nested too deeply", R"({"language":"pl","AnimationTime":400,"x":)" +
                                                  std::string(5000, '[') + std::string(5000, ']') + "}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        // An empty optional means there is no file at all, which is a different case from the
        // empty string, a file without content.
        o.settings = c.file;
        MenuApp m(o);
        openRow(m, 5);
        m->tapName("settings.radio.en");
        m->tapName("settings.radio.off");
        m->tapName("settings.save");
        EXPECT_EQ(settingsFile(m),
                  (Json{{"language", "en"}, {"AnimationTime", 0}, {"AnimationType", "zoomInOutFade"}}));
        m->wait(1000);
        EXPECT_EQ(m->screen(), "menu");
    }
}

// A transition time from the file as long as a day is held at 5 s: the start still ends on the
// menu, the settings can be reached, and the visitor's Save repairs the file.
TEST(MenuSettings, ADayLongTransitionIsHeldAtFiveSecondsAndCanBeRepaired) {
    // The first value is 24 hours in milliseconds. The second is the largest signed 64-bit
    // integer, which has to be limited before it can overflow a narrower type or a sum of times.
    for (const char* time : {"86400000", "9223372036854775807"}) {
        SCOPED_TRACE(time);
        MenuApp m(notStarted(withSettings(std::string(R"({"language":"pl","AnimationTime":)") + time +
                                          R"(,"AnimationType":"zoomInOutFade"})")));
        m.start();  // 1 s
        EXPECT_TRUE(m->platform().screens->inTransition());
        // With the second that has passed in the start this makes 4999 ms, so the zoom is still
        // running. The next 2 ms take it past 5000.
        m->wait(3999);
        EXPECT_TRUE(m->platform().screens->inTransition());
        m->wait(2);
        EXPECT_FALSE(m->platform().screens->inTransition());
        EXPECT_EQ(m->screen(), "menu");
        m->tapName("menu.headerButton");
        m->wait(100);
        m->tapName("menu.row.5");
        // Opening the settings is held to 5 s as well, so the usual second would not be enough
        // here.
        m->wait(5001);
        ASSERT_EQ(m->screen(), "geoUstawienia");
        EXPECT_TRUE(isOn(m, "zoom"));
        m->tapName("settings.radio.off");
        m->tapName("settings.save");
        EXPECT_EQ(settingsFile(m),
                  (Json{{"language", "pl"}, {"AnimationTime", 0}, {"AnimationType", "zoomInOutFade"}}));
        // The saved time of 0 is used for the way back at once; with the old 5 s the menu would
        // not be there after 1 ms.
        m->wait(1);
        EXPECT_EQ(m->screen(), "menu");
    }
}

// Tapping a radio changes just the switches on the screen; file, globals and texts wait for Save.
// Both groups are changed before leaving so that a value applied too early would show up in one of
// the checks.
TEST(MenuSettings, LeavingWithoutSaveChangesNothing) {
    enum class Way { BackIcon, HeaderBar, BackKey };
    for (Way way : {Way::BackIcon, Way::HeaderBar, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        const std::string file = R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";
        MenuApp m(withSettings(file));
        openRow(m, 5);
        m->tapName("settings.radio.en");
        m->tapName("settings.radio.flip");
        switch (way) {
            case Way::BackIcon:
                m->tapName("settings.back");
                break;
            case Way::HeaderBar:
                m->tapName("settings.title");
                break;
            case Way::BackKey:
                m->back();
                break;
        }
        m->wait(1000);
        EXPECT_EQ(m->screen(), "menu");
        EXPECT_TRUE(m->openAlerts().empty()) << "the menu's back key is not listening yet";
        // Compares the raw text and not the parsed record, so even writing the same values again
        // in another layout would fail.
        EXPECT_EQ(m->document("ustawienia.json"), file);
        EXPECT_EQ(stenwald::globals.language, "pl");
        EXPECT_EQ(stenwald::globals.AnimationType, "zoomInOutFade");
        EXPECT_EQ(m.text("label.geoPraktyczne").text(), "Informacje ");
    }
}

// Header and Save bar have the same height and span the screen. In landscape that height is worked
// out for half the width, as in the page viewer, so stretching the bars does not make them taller.
TEST(MenuSettings, BarsSpanTheScreenAndControlsStackBelowTheHeaderInBothOrientations) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        MenuApp m;
        openRow(m, 5);
        if (landscape) {
            m->toLandscape();
            m->wait(100);
        }
        const double W = m->stage().contentWidth(), H = m->stage().contentHeight();
        const double barH = kHeaderBarH * (landscape ? W / 2 : W) / kHeaderBarW;
        auto header = m.object("settings.header").contentBounds();
        auto save = m.object("settings.save").contentBounds();
        EXPECT_NEAR(header.left, 0, 1e-6);
        EXPECT_NEAR(header.top, 0, 1e-6);
        EXPECT_NEAR(header.right, W, 1e-6);
        EXPECT_NEAR(header.bottom, barH, 1e-6);
        EXPECT_NEAR(save.left, 0, 1e-6);
        EXPECT_NEAR(save.right, W, 1e-6);
        EXPECT_NEAR(save.bottom, H, 1e-6);
        EXPECT_NEAR(save.top, H - barH, 1e-6);
        // Each control lies below the one before it, the labels start at x = 30.
        double y = header.bottom;
        // Walks the controls from top to bottom with y as the lower edge of the one before,
        // starting at the header. The small tolerance lets two controls touch but not overlap.
        for (const char* name :
             {"settings.label.language", "settings.radio.pl", "settings.radio.en", "settings.label.animation",
              "settings.radio.off", "settings.radio.zoom", "settings.radio.flip"}) {
            SCOPED_TRACE(name);
            auto b = m.object(name).contentBounds();
            EXPECT_GT(b.top, y - 1e-6);
            y = b.bottom;
        }
        EXPECT_NEAR(m.object("settings.label.language").contentBounds().left, 30, 1e-6);
        auto radio = m.object("settings.radio.en").contentBounds();
        auto label = m.object("settings.text.en").contentBounds();
        EXPECT_NEAR(label.left, radio.right, 1e-6) << "label right of its radio";
        // After the loop y is the lower edge of the last radio, so this covers the whole column.
        // It is tightest in landscape, with a height of 720.
        EXPECT_LT(y, save.top) << "everything fits above the Save bar";
    }
}

// A first start on a device that asks for less motion: the settings show the animation off
// (nothing changes with a transition) and the visitor can still turn it on.
TEST(MenuSettings, LessMotionAtTheFirstStartIsOffAndCanBeTurnedOn) {
    MenuApp m(notStarted());
    // Set before the start, because the wish for less motion decides the animation when there are
    // no saved settings.
    m->setReducedMotion(true);
    m.start();
    EXPECT_FALSE(m->platform().screens->inTransition());
    openRow(m, 5);
    EXPECT_TRUE(isOn(m, "off"));
    m->tapName("settings.radio.zoom");
    m->tapName("settings.save");
    // Turning the zoom on stores 400 ms as usual. The device still asks for less motion at this
    // point, so the visitor's own choice takes precedence over it.
    EXPECT_EQ(settingsFile(m),
              (Json{{"language", "pl"}, {"AnimationTime", 400}, {"AnimationType", "zoomInOutFade"}}));
    EXPECT_TRUE(m->platform().screens->inTransition()) << "the way back already zooms";
}

namespace {

std::string textOf(MenuApp& m, const std::string& name) { return m.text(name).text(); }

}  // namespace

// Where the platform has no offline store (the desktop) the settings have no offline row.
TEST(MenuSettings, TheOfflineSectionIsThereOnlyWithAStore) {
    {
        // The app has no offlineStore call, which stands for a platform without a store.
        MenuApp without;
        openRow(without, 5);
        EXPECT_EQ(without->named("settings.offline"), nullptr);
        EXPECT_EQ(without->dump()["offline"], nullptr);
    }

    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        MenuApp m;
        // The size is in bytes and shown in millions: the row rounds 27 900 000 to 28 MB, while
        // the status keeps one decimal and gives 27,9 with the Polish comma. The space before MB
        // does not break, so number and unit stay on one line.
        m->offlineStore(27'900'000);
        openRow(m, 5);
        if (landscape) {
            m->toLandscape();
            m->wait(100);
        }
        const double W = m->stage().contentWidth();
        EXPECT_EQ(textOf(m, "settings.label.offline"), "Korzystanie bez internetu");
        EXPECT_EQ(textOf(m, "settings.offline.text"), "Pobierz cały park do użytku offline (28\u00a0MB)");
        EXPECT_EQ(textOf(m, "settings.offline.status"), "Zapisano na tym urządzeniu: 0,0 z 27,9\u00a0MB");
        EXPECT_FALSE(m->named("settings.offline.cancel")) << "no download runs";
        // The section's column: below the animations in portrait, the right half in landscape;
        // the row's text inside the row, everything above the Save bar.
        const sw::Bounds row = m.object("settings.offline").contentBounds();
        const sw::Bounds text = m.object("settings.offline.text").contentBounds();
        const sw::Bounds status = m.object("settings.offline.status").contentBounds();
        const sw::Bounds flip = m.object("settings.text.flip").contentBounds();
        if (landscape) {
            // The column must start in the right half, at 640 or further, so that it does not
            // cover the language and animation controls on the left.
            EXPECT_GE(row.left, W / 2);
            EXPECT_GT(flip.right, 0);
        } else {
            EXPECT_GT(m.object("settings.label.offline").contentBounds().top, flip.bottom);
        }
        // Keeps a margin of 30 on the right, like the labels' on the left: the row ends at 690 or
        // before in portrait and at 1250 or before in landscape.
        EXPECT_LE(row.right, W - 30 + 1e-6);
        EXPECT_GE(text.left, row.left);
        EXPECT_LE(text.right, row.right);
        EXPECT_LE(text.bottom, row.bottom);
        EXPECT_LT(status.bottom, m.object("settings.save").contentBounds().top);
    }
}

// The row downloads the park; progress fills the bar and says what is stored; Cancel stops it,
// and the row goes on where it stopped, also after a failure and after leaving the screen.
TEST(MenuSettings, TheOfflineRowDownloadsCancelsAndResumes) {
    MenuApp m(inLanguage("en"));
    m->offlineStore(27'900'000);
    openRow(m, 5);
    // A reference, so later entries appear in it without fetching it again. It lists the calls
    // that reached the store, in order.
    auto& log = m->headless().offline().log;
    m->tapName("settings.offline");
    m->wait(10);
    EXPECT_EQ(log, (std::vector<std::string>{"download"}));
    ASSERT_TRUE(m->named("settings.offline.cancel"));
    EXPECT_EQ(textOf(m, "settings.offline.cancelText"), "Cancel");
    // The dimmed row is the visible sign that it rests while a download runs; after Cancel it is
    // back at full opacity.
    EXPECT_DOUBLE_EQ(m.object("settings.offline").alpha, stenwald::globals.alphaNieaktywny);

    // The number is what has arrived since the last call, not the total. The calls add up: 9.3,
    // then 12.3, 22.3 and at last 27.9 million bytes.
    m->offlineProgress(9'300'000);
    EXPECT_EQ(textOf(m, "settings.offline.status"), "Stored on this device: 9.3 of 27.9\u00a0MB");
    const double bar = m.object("settings.offline.bar").contentBounds().width();
    // 9.3 of 27.9 is a third, so the fill is a third of the bar, give or take one unit. The bar's
    // width is kept for the comparison at the end.
    EXPECT_NEAR(m.object("settings.offline.fill").contentBounds().width(), bar / 3, 1);
    m->tapName("settings.offline");  // resting while the download runs
    m->wait(10);
    // Still one entry: the tap on the resting row must not start a second download.
    EXPECT_EQ(log.size(), 1u);

    m->tapName("settings.offline.cancel");
    m->wait(10);
    EXPECT_EQ(log, (std::vector<std::string>{"download", "cancel"}));
    EXPECT_FALSE(m->named("settings.offline.cancel"));
    EXPECT_EQ(textOf(m, "settings.offline.status"), "Stored on this device: 9.3 of 27.9\u00a0MB");
    EXPECT_DOUBLE_EQ(m.object("settings.offline").alpha, 1);

    // Resumed: the stored part stays; a failure says so and the row goes on again.
    m->tapName("settings.offline");
    m->wait(10);
    // Resuming counts on from the 9.3 million already stored, so 3 million more show as 12.3 after
    // the failure. Neither Cancel nor the failure throws away what has arrived.
    m->offlineProgress(3'000'000);
    m->offlineFail("Network error");
    EXPECT_EQ(textOf(m, "settings.offline.status"),
              "The download stopped. Tap the row to go on where it stopped.\nStored on this device: 12.3 of "
              "27.9\u00a0MB");
    EXPECT_FALSE(m->named("settings.offline.cancel"));

    // The download is the platform's: leaving the screen does not stop it.
    m->tapName("settings.offline");
    m->wait(10);
    m->back();
    m->wait(1000);
    // Arrives while the menu is showing and there is no status text to update. The settings opened
    // next have to take the 22.3 from the store's state, and show Cancel because the download
    // still runs.
    m->offlineProgress(10'000'000);
    // Tapped directly and not through openRow, whose first tap on the header button is meant for a
    // closed panel.
    m->tapName("menu.row.5");  // the panel came back open
    m->wait(1000);
    EXPECT_EQ(textOf(m, "settings.offline.status"), "Stored on this device: 22.3 of 27.9\u00a0MB");
    EXPECT_TRUE(m->named("settings.offline.cancel"));
    // The last part brings the stored bytes to the total, which ends the download by itself: the
    // status changes its text and Cancel goes away.
    m->offlineProgress(5'600'000);
    EXPECT_EQ(textOf(m, "settings.offline.status"), "The whole park is stored on this device.");
    EXPECT_FALSE(m->named("settings.offline.cancel"));
    EXPECT_NEAR(m.object("settings.offline.fill").contentBounds().width(), bar, 1e-6);
    EXPECT_EQ(m->dump()["offline"],
              (Json{{"totalBytes", 27'900'000}, {"storedBytes", 27'900'000}, {"checking", false},
                    {"downloading", false}, {"error", ""}}));
    m->tapName("settings.offline");  // all is stored: nothing to do
    m->wait(10);
    // Four calls for the whole test: the first download, its cancel, the resumption and the new
    // try after the failure. The taps on the resting row and on the finished one left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"download", "cancel", "download", "download"}));
}
