// The curiosities screen: its layout in both orientations, the fixed text box, draws on the
// release of a touch on the pull area (not on a cancelled one), one draw per second of the
// clock, and the alerts of an unreadable list.
#include <gtest/gtest.h>

#include "info_app.hpp"
#include "platform/headless/headless_platform.hpp"

using info_test::InfoApp;
using info_test::kNowSeconds;

namespace {

constexpr double kEps = 1e-6;

std::string drawnFor(std::int64_t seconds, const char* word = "Ciekawostka") {
    sw::HeadlessRandom r;
    r.seed(static_cast<std::uint64_t>(seconds));
    return std::string(word) + " " + std::to_string(r.uniform(1, 7)) + ".";
}

// The first whole second after the app's present one whose draw differs from the one of
// second `from`.
std::int64_t nextDifferent(InfoApp& app, std::int64_t from) {
    std::int64_t s = app.platform().clock->unixSeconds() + 1;
    while (drawnFor(s) == drawnFor(from)) ++s;
    return s;
}

// Waits until the clock shows the start of second `seconds` (plus 100 ms).
void waitForSecond(InfoApp& app, std::int64_t seconds) {
    app.wait((seconds - kNowSeconds) * 1000 + 100 - app.now());
}

TEST(GeoPraktCiekawostka, PortraitAndLandscapeLayout) {
    {
        InfoApp app;
        app.open("geoPraktCiekawostka");
        ASSERT_EQ(app.screen(), "geoPraktCiekawostka");
        const sw::Bounds header = app.bounds("ciekawostka.header"), box = app.bounds("ciekawostka.box"),
                         pull = app.bounds("ciekawostka.pull");
        EXPECT_NEAR(header.height(), 100, kEps);
        // Under the transparent did-you-know bar (a header picture, 100 high).
        EXPECT_EQ(app.named("ciekawostka.bar"), nullptr);  // fully transparent: not in sight
        EXPECT_NEAR(box.top, 200, kEps);
        EXPECT_NEAR(box.width(), 720, kEps);
        EXPECT_NEAR(box.height(), 0.3 * 1280, kEps);
        EXPECT_NEAR(pull.top, box.bottom, kEps);
        EXPECT_NEAR(pull.height(), 0.6 * 1280, kEps);
        EXPECT_NEAR(app.textOf("ciekawostka.czyWiesz").x, 360 - 0.47 * 720, kEps);
        // The text box: 90 % of the box wide and exactly as tall, 5 % and 10 % in.
        sw::Text& text = app.textOf("ciekawostka.text");
        EXPECT_DOUBLE_EQ(text.wrapWidth(), 0.9 * 720);
        EXPECT_DOUBLE_EQ(text.boxHeight(), 0.3 * 1280);
        EXPECT_NEAR(text.contentBounds().left, 0.05 * 720, kEps);
        EXPECT_NEAR(text.contentBounds().top, box.top + 0.1 * 0.3 * 1280, kEps);
        EXPECT_DOUBLE_EQ(text.fontSize(), 0.05 * 720);
        // The pull lines and the arrow stand on the pull picture, half the screen high.
        EXPECT_NEAR(app.bounds("ciekawostka.pullPicture").height(), 640, kEps);
        EXPECT_EQ(app.textOf("ciekawostka.pull.1").text(), "POCIĄGNIJ, ABY WYLOSOWAĆ");
        EXPECT_EQ(app.textOf("ciekawostka.pull.2").text(), "KOLEJNĄ CIEKAWOSTKĘ");
        EXPECT_DOUBLE_EQ(app.textOf("ciekawostka.pull.1").fontSize(), 0.06 * 720);
        EXPECT_LT(app.bounds("ciekawostka.pull.2").bottom, app.bounds("ciekawostka.arrow").top);
    }
    InfoApp app(1280, 720, "en");
    app.open("geoPraktCiekawostka");
    const double headerH = 100 * 640.0 / 720.0;
    const sw::Bounds box = app.bounds("ciekawostka.box"), pull = app.bounds("ciekawostka.pull");
    EXPECT_NEAR(box.left, 0, kEps);
    EXPECT_NEAR(box.width(), 640, kEps);
    EXPECT_NEAR(box.height(), 720 - headerH, kEps);
    EXPECT_NEAR(pull.left, box.right, kEps);
    EXPECT_NEAR(pull.width(), 0.6 * 1280, kEps);
    EXPECT_NEAR(pull.height(), 720 + headerH, kEps);
    EXPECT_NEAR((pull.top + pull.bottom) / 2, (box.top + box.bottom) / 2, kEps);
    EXPECT_EQ(app.textOf("ciekawostka.title.1").text(), "GEOLOGICAL ");
    EXPECT_EQ(app.textOf("ciekawostka.title.1").font(), "Roboto-Bold");
    EXPECT_EQ(app.textOf("ciekawostka.title.2").font(), "Roboto-Thin");
    EXPECT_EQ(app.textOf("ciekawostka.pull.1").text(), "PULL, TO DRAW");
    EXPECT_DOUBLE_EQ(app.textOf("ciekawostka.pull.1").fontSize(), 0.05 * 720);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), drawnFor(kNowSeconds, "Curiosity"));
}

TEST(GeoPraktCiekawostka, ReleaseDrawsCancelDoesNotAndOneSecondGivesOneCuriosity) {
    InfoApp app;
    app.open("geoPraktCiekawostka");
    sw::Text* text = &app.textOf("ciekawostka.text");
    EXPECT_EQ(text->text(), drawnFor(kNowSeconds));

    // A pull (a drag down, then the finger lifted) in a second whose draw differs.
    const std::int64_t second = nextDifferent(app, kNowSeconds);
    waitForSecond(app, second);
    app.drag(360, 800, 360, 1000, 200);
    app.wait(10);
    EXPECT_EQ(text->text(), drawnFor(second));
    // The content springs back and the box keeps its text object.
    app.wait(1000);
    EXPECT_EQ(&app.textOf("ciekawostka.text"), text);

    // A touch that the system cancels draws nothing, in a second whose draw would differ.
    const std::int64_t third = nextDifferent(app, second);
    waitForSecond(app, third);
    app.touch(1, sw::TouchPhase::Began, 360, 900);
    app.touch(1, sw::TouchPhase::Moved, 360, 960);
    app.touch(1, sw::TouchPhase::Cancelled, 360, 960);
    app.wait(10);
    EXPECT_EQ(text->text(), drawnFor(second));
    // A plain tap, without any drag, draws; a second tap in the same second draws the same.
    app.tapAt(360, 900);
    app.wait(10);
    EXPECT_EQ(text->text(), drawnFor(third));
    app.tapAt(360, 900);
    app.wait(10);
    EXPECT_EQ(text->text(), drawnFor(third));
    ASSERT_LT(app.now(), (third - kNowSeconds + 1) * 1000);

    // Turning keeps the last curiosity.
    app.toLandscape();
    app.wait(10);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), drawnFor(third));
    // Touches outside the pull area draw nothing.
    const std::int64_t fourth = nextDifferent(app, third);
    waitForSecond(app, fourth);
    app.tapAt(300, 400);
    app.wait(10);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), drawnFor(third));
}

TEST(GeoPraktCiekawostka, UnreadableListAlertsTwiceOnOpeningAndPullsDrawNothing) {
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.write("praktyczne/ciekawostki.json", "not json");
    app.start();
    app.open("geoPraktCiekawostka");
    const auto& log = app.headless().alerts().log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].title, "Błąd przy wczytywaniu ciekawostek.");
    EXPECT_EQ(log[1].buttons, std::vector<std::string>{"OK"});
    app.alert(1);
    app.alert(1);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), "Move Up to Scroll");
    app.wait(1000);
    app.tapAt(360, 900);
    app.wait(10);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), "Move Up to Scroll");
    app.tapName("ciekawostka.back");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktyczne");
}

TEST(GeoPraktCiekawostka, OneCuriosityAlwaysShowsThatOne) {
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.write("praktyczne/ciekawostki.json", R"([{"opis":"Jedyna."}])");
    app.start();
    app.open("geoPraktCiekawostka");
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), "Jedyna.");
    app.wait(1500);
    app.drag(360, 800, 360, 1000, 200);
    app.wait(10);
    EXPECT_EQ(app.textOf("ciekawostka.text").text(), "Jedyna.");
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktyczne");
}

}  // namespace
