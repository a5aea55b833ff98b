// The common screen frame: an orientation change reloads a screen (after its turned()), and
// after a screen is hidden its long-text panels are cleared and the other screens released
// (unless it releases otherwise).

#include "kit/app_screen.hpp"

#include <gtest/gtest.h>

#include "kit/long_text.hpp"
#include "kit_app.hpp"

namespace {

using kit_test::KitApp;

struct Log {
    int builds = 0, showings = 0, turns = 0, afterHidden = 0;
};

// A screen with a long-text panel that logs its lifecycle; `keep` releases nothing when hidden.
class LoggingScreen : public stenwald::AppScreen {
public:
    LoggingScreen(Log* log, bool keep) : log_(log), keep_(keep) {}
    void create(sw::Group&, const sw::Params&) override { ++log_->builds; }
    void willShow(sw::Group& view, const sw::Params&) override {
        panel_.build(view, "demo.panel", 600, 400, sw::Color{0.2, 0.2, 0.2});
        panel_.setText("First paragraph.\nSecond paragraph.");
    }
    void shown(sw::Group&, const sw::Params&) override { ++log_->showings; }

    const stenwald::LongTextPanel& panel() const { return panel_; }

protected:
    void turned() override { ++log_->turns; }
    void afterHidden(sw::Group&) override { ++log_->afterHidden; }
    void release() override {
        if (!keep_) AppScreen::release();
    }

private:
    Log* log_;
    bool keep_;
    stenwald::LongTextPanel panel_{*this};
};

TEST(AppScreen, ATurnReloadsTheScreenAfterItsOwnTurnedStep) {
    Log log;
    KitApp app([&log] { return std::make_unique<LoggingScreen>(&log, false); });
    ASSERT_EQ(log.showings, 1);
    app.rotate();
    app.wait(10);
    EXPECT_EQ(log.turns, 1);
    EXPECT_EQ(log.showings, 2) << "reloaded: hidden, about to be shown, shown";
    EXPECT_EQ(log.builds, 1) << "the same view";
    EXPECT_EQ(app.stage().contentWidth(), 1280);
    // Hidden, the screen no longer follows turns.
    app.go("other");
    app.rotate();
    app.wait(10);
    EXPECT_EQ(log.turns, 1);
}

TEST(AppScreen, AfterHiddenThePanelsAreClearedAndTheOtherScreensReleased) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "a screen that keeps the others" : "the usual screen");
        Log log;
        LoggingScreen* screen = nullptr;
        KitApp app([&] {
            auto s = std::make_unique<LoggingScreen>(&log, keep);
            screen = s.get();
            return s;
        });
        ASSERT_NE(app.named("demo.panel"), nullptr);
        EXPECT_EQ(screen->panel().lines().size(), 2u);
        app.go("other");
        EXPECT_EQ(log.afterHidden, 1);
        if (keep) {
            // Kept, its panel was cleared all the same: no scroll view, no lines.
            EXPECT_EQ(screen->panel().view(), nullptr);
            EXPECT_EQ(screen->panel().lines().size(), 0u);
        }
        // The usual screen released the others (itself among them: it is built anew).
        app.go("demo");
        EXPECT_EQ(log.builds, keep ? 1 : 2);
        EXPECT_EQ(log.showings, 2);
    }
}

}  // namespace
