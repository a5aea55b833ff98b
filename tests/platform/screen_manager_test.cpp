#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "support/fake_platform.hpp"

namespace sw {
namespace {

// A screen that writes every lifecycle step to a shared log ("A.create", ...) and runs an
// optional action in some steps.
struct Probe {
    std::vector<std::string> log;
    std::map<std::string, std::function<void()>> actions;  // by "A.didHide" etc.
    std::vector<std::string> destroyed;  // Screen objects destroyed (module state dropped)
    std::map<std::string, int> made;     // factory calls
    std::string lastStep;                // the last step whose action ran to its end
};

class ProbeScreen : public Screen {
public:
    ProbeScreen(std::string name, Probe& probe) : name_(std::move(name)), probe_(probe) {}
    ~ProbeScreen() override { probe_.destroyed.push_back(name_); }
    void create(Group& view, const Params& params) override {
        step("create", params);
        auto r = Rectangle::create(360, 640, 720, 1280);
        r->name = name_ + ".background";
        view.insert(r);
    }
    void willShow(Group&, const Params& params) override { step("willShow", params); }
    void didShow(Group&, const Params& params) override { step("didShow", params); }
    void willHide(Group&) override { step("willHide"); }
    void didHide(Group&) override { step("didHide"); }
    void destroy(Group& view) override {
        step("destroy");
        EXPECT_GT(view.numChildren(), 0u);  // the view is still whole in its destroy step
    }

private:
    void step(const std::string& what, const Params& params = Json::object()) {
        std::string entry = name_ + "." + what;
        if (params.contains("n")) entry += "(" + params["n"].dump() + ")";
        probe_.log.push_back(entry);
        if (auto it = probe_.actions.find(name_ + "." + what); it != probe_.actions.end()) {
            it->second();
            // Reads this screen's own state after the action: a screen released too early
            // shows up here as a use after free.
            probe_.lastStep = name_ + "." + what;
        }
    }
    std::string name_;
    Probe& probe_;
};

struct ScreensFixture : ::testing::Test {
    Probe probe;  // outlives the screens, whose destructors write to it
    test::FakePlatform fake;
    ScreenManager& screens = fake.screens;

    void SetUp() override {
        for (std::string name : {"A", "B", "C"})
            screens.registerScreen(name, [this, name] {
                ++probe.made[name];
                return std::make_unique<ProbeScreen>(name, probe);
            });
    }
    void go(const std::string& name, Millis time = 0, const std::string& effect = "zoomInOutFade",
            Params params = Json::object()) {
        screens.gotoScreen(name, {effect, time, std::move(params)});
        fake.loop.runDue();
    }
    // The screen views on the stage, back to front, by the name of their background.
    std::vector<std::string> viewsOnStage() {
        std::vector<std::string> names;
        for (const auto& c : fake.stage.root().children())
            if (auto* g = c->asGroup(); g && g->numChildren() > 0) names.push_back(g->child(0)->name);
        return names;
    }
};

TEST_F(ScreensFixture, LifecycleOrderOfANavigation) {
    go("A", 0, "zoomInOutFade", {{"n", 1}});
    EXPECT_EQ(probe.log, (std::vector<std::string>{"A.create(1)", "A.willShow(1)", "A.didShow(1)"}));
    probe.log.clear();
    go("B", 0, "flipFadeOutIn", {{"n", 2}});
    EXPECT_EQ(probe.log, (std::vector<std::string>{"B.create(2)", "A.willHide", "B.willShow(2)", "A.didHide",
                                                   "B.didShow(2)"}));
    EXPECT_EQ(screens.currentName(), "B");
    EXPECT_EQ(screens.currentParams(), (Json{{"n", 2}}));
    EXPECT_EQ(viewsOnStage(), (std::vector<std::string>{"B.background"}));
    // The hidden screen keeps its view and state: going back does not build it again.
    probe.log.clear();
    go("A");
    EXPECT_EQ(probe.log, (std::vector<std::string>{"B.willHide", "A.willShow", "B.didHide", "A.didShow"}));
    EXPECT_EQ(probe.made["A"], 1);
    // Going to the current screen changes nothing.
    probe.log.clear();
    go("A");
    EXPECT_TRUE(probe.log.empty());
}

TEST_F(ScreensFixture, NavigationIsQueuedUntilTheUnitOfWorkReturns) {
    go("A");
    fake.loop.addTimer(10, 1, [&](Timer&) {
        screens.gotoScreen("B");
        EXPECT_EQ(screens.currentName(), "A");
        EXPECT_TRUE(screens.hasPendingChange());
        probe.log.push_back("timer done");
    });
    probe.log.clear();
    fake.advance(10);
    EXPECT_EQ(probe.log.front(), "timer done");
    EXPECT_EQ(screens.currentName(), "B");
    EXPECT_FALSE(screens.hasPendingChange());
}

TEST_F(ScreensFixture, UnknownScreenIsReportedAndChangesNothing) {
    go("A");
    probe.log.clear();
    go("geoNieMa");
    EXPECT_TRUE(fake.console.contains("Screen not found: geoNieMa"));
    EXPECT_EQ(screens.currentName(), "A");
    EXPECT_TRUE(probe.log.empty());
    EXPECT_FALSE(screens.isRegistered("geoNieMa"));
}

TEST_F(ScreensFixture, ReloadRunsHiddenAboutToBeShownAndShownButNotBuilt) {
    go("A", 0, "zoomInOutFade", {{"n", 7}});
    probe.log.clear();
    screens.reloadScreen();
    EXPECT_TRUE(probe.log.empty());  // queued too
    fake.loop.runDue();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"A.willHide", "A.willShow(7)", "A.didShow(7)"}));
}

TEST_F(ScreensFixture, ScreenReleasingEveryOtherFromItsAfterHiddenStepIsSafe) {
    // Every screen releases all others once hidden, itself included.
    for (std::string name : {"A", "B", "C"})
        probe.actions[name + ".didHide"] = [this] {
            screens.removeHidden();
            probe.log.push_back("released");
        };
    go("A");
    go("B");
    const std::vector<std::string> tail(probe.log.end() - 4, probe.log.end());
    // The release waits for the step to return, then A's view is destroyed and A dropped.
    EXPECT_EQ(tail, (std::vector<std::string>{"A.didHide", "released", "A.destroy", "B.didShow"}));
    EXPECT_EQ(probe.destroyed, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(screens.hasState("A"));
    EXPECT_FALSE(screens.hasView("A"));
    EXPECT_TRUE(screens.hasState("B"));
    go("C");
    go("A");  // A again: made anew and built again
    EXPECT_EQ(probe.made["A"], 2);
    EXPECT_EQ(probe.destroyed, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(viewsOnStage(), (std::vector<std::string>{"A.background"}));
}

TEST_F(ScreensFixture, RemoveViewKeepsStateAndIgnoresTheCurrentScreen) {
    go("A");
    go("B");
    screens.removeView("B");  // current: ignored
    EXPECT_TRUE(screens.hasView("B"));
    screens.removeView("A");
    EXPECT_FALSE(screens.hasView("A"));
    EXPECT_TRUE(screens.hasState("A"));
    EXPECT_EQ(probe.log.back(), "A.destroy");
    probe.log.clear();
    go("A");
    EXPECT_EQ(probe.log.front(), "A.create");
    EXPECT_EQ(probe.made["A"], 1);
}

TEST_F(ScreensFixture, ExceptionInAStepIsLoggedAndTheNextStepsRun) {
    probe.actions["A.willHide"] = [] { throw std::runtime_error("willHide failed"); };
    probe.actions["B.create"] = [] { throw std::runtime_error("create failed"); };
    go("A");
    probe.log.clear();
    go("B");
    EXPECT_EQ(fake.errors, (std::vector<std::string>{"Error: create failed", "Error: willHide failed"}));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"B.create", "A.willHide", "B.willShow", "A.didHide",
                                                   "B.didShow"}));
    EXPECT_EQ(screens.currentName(), "B");
}

struct TransitionCase {
    std::string effect;
    // Old and new view at a quarter and three quarters of the time: xScale, yScale, alpha.
    double oldQuarter[3], newQuarter[3], newThreeQuarters[3];
};

TEST_F(ScreensFixture, TransitionsBlockInputAndFinishAtExactlyTheirTime) {
    const TransitionCase cases[] = {
        {"zoomInOutFade", {0.5, 0.5, 0.5}, {0, 0, 0}, {0.5, 0.5, 0.5}},
        {"flipFadeOutIn", {0.5, 1, 0.5}, {0, 1, 0}, {0.5, 1, 0.5}},
        {"fade", {1, 1, 0.75}, {1, 1, 0.25}, {1, 1, 0.75}},
    };
    go("A");
    std::string target = "B";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        const std::string from = screens.currentName();
        int taps = 0;
        auto catcher = Rectangle::create(360, 640, 720, 1280);  // in front of every view
        catcher->addTapListener([&](const TapEvent&) { return ++taps > 0; });
        fake.stage.root().insert(catcher);

        const Millis start = fake.loop.now();
        Millis shownAt = -1;
        probe.actions[target + ".didShow"] = [&] { shownAt = fake.loop.now(); };
        go(target, 400, c.effect);
        ASSERT_TRUE(screens.inTransition());
        EXPECT_TRUE(fake.stage.inputBlocked());
        EXPECT_EQ(viewsOnStage(), (std::vector<std::string>{from + ".background", target + ".background"}));
        const Group& oldView = *fake.stage.root().child(0)->asGroup();
        const Group& newView = *fake.stage.root().child(1)->asGroup();

        fake.advance(100);
        EXPECT_NEAR(oldView.xScale, c.oldQuarter[0], 1e-9);
        EXPECT_NEAR(oldView.yScale, c.oldQuarter[1], 1e-9);
        EXPECT_NEAR(oldView.alpha, c.oldQuarter[2], 1e-9);
        EXPECT_NEAR(newView.xScale, c.newQuarter[0], 1e-9);
        EXPECT_NEAR(newView.alpha, c.newQuarter[2], 1e-9);
        // Scaled about the centre of the screen: the centre stays where it is.
        const Point centre = oldView.localToContent({360, 640});
        EXPECT_NEAR(centre.x, 360, 1e-9);
        EXPECT_NEAR(centre.y, 640, 1e-9);
        fake.tap(360, 640);  // blocked
        EXPECT_EQ(taps, 0);
        fake.advance(150);  // at 300 ms
        EXPECT_NEAR(newView.xScale, c.newThreeQuarters[0], 1e-9);
        EXPECT_NEAR(newView.yScale, c.newThreeQuarters[1], 1e-9);
        EXPECT_NEAR(newView.alpha, c.newThreeQuarters[2], 1e-9);
        EXPECT_EQ(screens.currentName(), from);

        fake.advance(99);
        EXPECT_TRUE(screens.inTransition());
        fake.advance(500);  // well past the end: the steps ran at exactly 400 ms
        EXPECT_EQ(shownAt, start + 400);
        EXPECT_FALSE(screens.inTransition());
        EXPECT_FALSE(fake.stage.inputBlocked());
        EXPECT_EQ(screens.currentName(), target);
        EXPECT_EQ(viewsOnStage(), (std::vector<std::string>{target + ".background"}));
        const Group& shown = *fake.stage.root().child(0)->asGroup();
        EXPECT_EQ(shown.xScale, 1);
        EXPECT_EQ(shown.yScale, 1);
        EXPECT_EQ(shown.alpha, 1);
        EXPECT_EQ(shown.x, 0);
        EXPECT_EQ(shown.y, 0);
        fake.tap(360, 640);
        EXPECT_EQ(taps, 1);
        catcher->removeSelf();
        probe.actions.erase(target + ".didShow");
        target = from;
    }
}

TEST_F(ScreensFixture, WhatAViewParksBeyondTheScreenStaysOutOfSightDuringATransition) {
    go("A");
    // A panel waiting beyond the right edge, as the menu's side panel does.
    auto& view = *fake.stage.root().child(0)->asGroup();
    auto panel = Rectangle::create(720 + 180, 640, 360, 1280);
    panel->name = "parked";
    view.insert(panel);
    go("B", 400, "flipFadeOutIn");
    fake.loop.advanceBy(100);  // the old view is squeezed to half its width about the centre
    ASSERT_DOUBLE_EQ(view.xScale, 0.5);
    const Bounds b = panel->contentBounds();
    ASSERT_LT(b.left, 720);  // squeezed into the screen...
    auto parked = [](DisplayObject& o) { return o.name == "parked"; };
    EXPECT_EQ(fake.stage.objectAt((b.left + 720) / 2, 640, parked), nullptr);  // ...but clipped away
    fake.loop.advanceBy(300);

    // Views follow the screen's size.
    fake.stage.resize(1280, 720);
    EXPECT_EQ(view.width(), 1280);
    EXPECT_EQ(view.height(), 720);
}

TEST_F(ScreensFixture, RequestDuringATransitionIsAppliedAfterIt) {
    go("A");
    go("B", 400);
    screens.gotoScreen("C", {"crossFade", 0, Json::object()});
    fake.advance(100);
    EXPECT_EQ(screens.currentName(), "A");
    EXPECT_TRUE(screens.hasPendingChange());
    fake.advance(300);
    EXPECT_EQ(screens.currentName(), "C");
    const std::vector<std::string> tail(probe.log.end() - 4, probe.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"B.willHide", "C.willShow", "B.didHide", "C.didShow"}));
}

// Screens that, in every lifecycle step, in a timer of their shown step and in a touch
// listener, do one of the things that screens do (release all others, release one view, go
// somewhere, reload, clear or grow their view) at random. Each screen's steps must follow
// its lifecycle, the current screen is never destroyed, and nothing is used after it is freed
// (the sanitizers check that part).
struct Wanderer : Screen {
    enum State { None, Hidden, AboutToShow, Shown, Hiding };
    struct World {
        std::mt19937 rng;
        std::map<std::string, State> states;
        std::vector<std::string> faults;
    };
    Wanderer(World& w, std::string name) : world(w), name(std::move(name)) {}

    void create(Group& view, const Params&) override {
        enter("create", {None}, Hidden);
        auto r = Rectangle::create(360, 640, 720, 1280);
        r->addTouchListener([this](const TouchEvent&) {
            act(nullptr);
            return world.rng() % 2 == 0;
        });
        view.insert(r);
        act(&view);
    }
    void willShow(Group& view, const Params&) override {
        enter("willShow", {Hidden, Hiding}, AboutToShow);  // Hiding: a reload
        act(&view);
    }
    void didShow(Group& view, const Params&) override {
        enter("didShow", {AboutToShow}, Shown);
        timer = platform().loop->addTimer(30, 0, [this](Timer&) { act(nullptr); });
        act(&view);
    }
    void willHide(Group& view) override {
        enter("willHide", {Shown}, Hiding);
        if (timer) timer->cancel();
        act(&view);
    }
    void didHide(Group& view) override {
        enter("didHide", {Hiding}, Hidden);
        act(&view);
    }
    void destroy(Group& view) override {
        enter("destroy", {Hidden}, None);
        if (platform().screens->currentName() == name) world.faults.push_back(name + " destroyed while current");
        act(&view);
    }

    void enter(const char* step, std::initializer_list<State> from, State to) {
        State& s = world.states[name];
        if (std::find(from.begin(), from.end(), s) == from.end())
            world.faults.push_back(name + "." + step + " in state " + std::to_string(int(s)));
        s = to;
    }
    void act(Group* view) {
        static const char* const names[] = {"A", "B", "C", "D"};
        auto& screens = *platform().screens;
        auto& rng = world.rng;
        switch (rng() % 8) {
            case 0: screens.removeHidden(); break;
            case 1: screens.removeView(names[rng() % 4]); break;
            case 2:
                screens.gotoScreen(names[rng() % 4],
                                   {rng() % 2 ? "zoomInOutFade" : "crossFade", Millis(rng() % 3) * 100, {}});
                break;
            case 3: screens.reloadScreen(); break;
            case 4:
                if (view) view->removeAll();
                break;
            case 5:
                if (view) view->insert(Rectangle::create(100, 100, 200, 200));
                break;
            default: break;
        }
    }

    World& world;
    std::string name;
    TimerPtr timer;
};

TEST(ScreenManagerWandering, StepsFollowTheLifecycleWhateverScreensRelease) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Wanderer::World world{std::mt19937(seed), {}, {}};
        test::FakePlatform fake;
        for (std::string name : {"A", "B", "C", "D"})
            fake.screens.registerScreen(name, [&world, name] { return std::make_unique<Wanderer>(world, name); });
        fake.screens.gotoScreen("A");
        for (int i = 0; i < 300; ++i) {
            fake.advance(world.rng() % 120);
            if (world.rng() % 3 == 0) {
                fake.touch(TouchPhase::Began, 100, 100);
                fake.advance(10);
                fake.touch(TouchPhase::Ended, 100, 100);
            }
        }
        EXPECT_EQ(world.faults, std::vector<std::string>{});
        EXPECT_TRUE(fake.errors.empty());
        if (fake.screens.inTransition()) continue;
        // Between transitions exactly one screen is shown: the current one.
        EXPECT_EQ(world.states[fake.screens.currentName()], Wanderer::Shown);
        EXPECT_EQ(std::count_if(world.states.begin(), world.states.end(),
                                [](const auto& kv) { return kv.second == Wanderer::Shown; }),
                  1);
    }
}

}  // namespace
}  // namespace sw
