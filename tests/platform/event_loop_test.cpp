#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/display.hpp"
#include "platform/event_loop.hpp"

namespace sw {
namespace {

struct LoopFixture : ::testing::Test {
    EventLoop loop;
    std::vector<std::string> errors;
    std::vector<std::string> log;
    void SetUp() override {
        loop.setErrorSink([this](const std::string& e) { errors.push_back(e); });
    }
};

TEST_F(LoopFixture, TimersFireAtTheirDueTimesWithoutSkipping) {
    std::vector<Millis> ticks;
    loop.addTimer(10, 0, [&](Timer&) { ticks.push_back(loop.now()); });
    // Frames of about 16.7 ms: a 10 ms timer fires at every multiple of 10 all the same.
    for (int frame = 1; frame <= 6; ++frame) loop.advanceTo(frame * 50 / 3);
    EXPECT_EQ(ticks, (std::vector<Millis>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(loop.now(), 100);
}

TEST_F(LoopFixture, EqualDueTimesRunInSchedulingOrder) {
    loop.addTimer(30, 1, [&](Timer&) { log.push_back("a"); });
    loop.postDelayed(30, [&] { log.push_back("b"); });
    loop.addTimer(10, 3, [&](Timer&) { log.push_back("c" + std::to_string(loop.now())); });
    loop.post([&] {
        log.push_back("post");
        loop.post([&] { log.push_back("post2"); });  // after the current unit, same time
    });
    loop.advanceTo(40);
    EXPECT_EQ(log, (std::vector<std::string>{"post", "post2", "c10", "c20", "a", "b", "c30"}));
}

TEST_F(LoopFixture, PausedTimerResumesWithItsRemainingTime) {
    int ticks = 0;
    auto t = loop.addTimer(100, 0, [&](Timer&) { ++ticks; });
    loop.advanceBy(30);
    t->pause();
    EXPECT_TRUE(t->isPaused());
    EXPECT_EQ(t->remaining(), 70);
    loop.advanceBy(500);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(t->remaining(), 70);
    t->resume();
    loop.advanceBy(69);
    EXPECT_EQ(ticks, 0);
    loop.advanceBy(1);
    EXPECT_EQ(ticks, 1);
    loop.advanceBy(100);
    EXPECT_EQ(ticks, 2);
    t->resume();  // not paused: nothing changes
    loop.advanceBy(99);
    EXPECT_EQ(ticks, 2);
}

TEST_F(LoopFixture, IterationsAndCancelFromInsideTheTick) {
    auto three = loop.addTimer(10, 3, [&](Timer& t) { log.push_back("three" + std::to_string(t.count())); });
    loop.addTimer(5, 0, [&](Timer& t) {
        log.push_back("self");
        if (t.count() == 2) t.cancel();
    });
    loop.advanceBy(100);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "three1", "self", "three2", "three3"}));
    EXPECT_TRUE(three->isCancelled());
    EXPECT_EQ(three->count(), 3);
    three->resume();
    three->pause();
    EXPECT_FALSE(three->isPaused());
    EXPECT_FALSE(loop.nextDue().has_value());
}

TEST_F(LoopFixture, OwnedTimerAndTweenStopSilentlyWithTheirOwner) {
    auto owner = std::make_shared<int>(0);
    int ticks = 0, applied = 0, completed = 0;
    loop.addTimer(10, 0, [&](Timer&) { ++ticks; }, owner);
    loop.tween(100, Easing::Linear, [&](double) { ++applied; }, [&] { ++completed; }, owner);
    loop.advanceBy(25);
    EXPECT_EQ(ticks, 2);
    const int appliedBefore = applied;
    owner.reset();
    loop.advanceBy(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(applied, appliedBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoopFixture, ExceptionInATickIsLoggedAndTheNextTickRuns) {
    int ticks = 0;
    loop.addTimer(10, 0, [&](Timer&) {
        ++ticks;
        if (ticks == 1) throw std::runtime_error("boom");
        if (ticks == 2) throw 42;  // not an std::exception
    });
    loop.advanceBy(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(errors, (std::vector<std::string>{"Error: boom", "Error: unknown exception"}));
    EXPECT_FALSE(loop.runGuarded([] { throw std::logic_error("guarded"); }));
    EXPECT_EQ(errors.back(), "Error: guarded");
    EXPECT_TRUE(loop.runGuarded([] {}));
}

TEST_F(LoopFixture, ANestedAdvanceIsAnErrorThatSaysSo) {
    // A unit that advances the loop itself: refused with an error through the unit's guard,
    // and the later units still run in order, each at its own time.
    std::vector<Millis> ran;
    loop.post([&] {
        ran.push_back(loop.now());
        loop.advanceBy(100);
        ran.push_back(-1);  // not reached: the advance threw
    });
    loop.postDelayed(50, [&] { ran.push_back(loop.now()); });
    loop.addTimer(20, 1, [&](Timer&) {
        ran.push_back(loop.now());
        loop.runDue();
    });
    loop.advanceTo(60);
    EXPECT_EQ(ran, (std::vector<Millis>{0, 20, 50}));
    EXPECT_EQ(loop.now(), 60);
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors) EXPECT_NE(e.find("nested advance"), std::string::npos) << e;

    // Outside a unit the loop is free to advance again.
    EXPECT_NO_THROW(loop.advanceBy(10));
    EXPECT_EQ(loop.now(), 70);
    bool logicError = false;  // of its own type, for code that wants to tell
    loop.post([&] {
        try {
            loop.advanceBy(1);
        } catch (const std::logic_error&) {
            logicError = true;
        }
    });
    loop.runDue();
    EXPECT_TRUE(logicError);
}

TEST(Easing, Curves) {
    EXPECT_DOUBLE_EQ(ease(Easing::OutExpo, 0), 0);
    EXPECT_DOUBLE_EQ(ease(Easing::OutExpo, 0.5), 1 - 1.0 / 32);
    EXPECT_DOUBLE_EQ(ease(Easing::OutExpo, 1), 1);
    EXPECT_DOUBLE_EQ(ease(Easing::Linear, 0.25), 0.25);
    EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.25), 0.125);
    EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.75), 0.875);
    EXPECT_DOUBLE_EQ(ease(Easing::Linear, 1.5), 1);
}

TEST_F(LoopFixture, TweenEndsExactlyOnTargetAtItsDueTime) {
    auto r = Rectangle::create(0, 0, 10, 10);
    r->alpha = 0;
    Millis completedAt = -1;
    loop.advanceTo(1000);
    loop.transitionTo(r, {.alpha = 1, .x = 100, .y = {}}, 300, Easing::OutExpo, [&] { completedAt = loop.now(); });
    loop.advanceBy(150);
    EXPECT_NEAR(r->x, 100 * (1 - 1.0 / 32), 1e-9);
    EXPECT_NEAR(r->alpha, 1 - 1.0 / 32, 1e-9);
    loop.advanceBy(149);
    EXPECT_LT(r->x, 100);
    EXPECT_EQ(completedAt, -1);
    // One big step past the end: the tween completes at its own due time, exactly on target.
    loop.advanceBy(500);
    EXPECT_EQ(completedAt, 1300);
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->alpha, 1);
    EXPECT_EQ(r->y, 0);
    EXPECT_FALSE(loop.hasActiveTweens());
}

TEST_F(LoopFixture, CancelledTweensStopWhereTheyAre) {
    auto r = Rectangle::create(0, 0, 10, 10);
    bool completed = false;
    loop.transitionTo(r, {.alpha = {}, .x = 100, .y = {}}, 100, Easing::Linear, [&] { completed = true; });
    auto other = loop.tween(100, Easing::Linear, [&](double e) { r->y = e * 10; });
    loop.advanceBy(50);
    EXPECT_DOUBLE_EQ(r->x, 50);
    EXPECT_TRUE(loop.hasActiveTweens());
    loop.cancelTransitions(r.get());
    other->cancel();
    EXPECT_TRUE(other->isFinished());
    loop.advanceBy(100);
    EXPECT_DOUBLE_EQ(r->x, 50);
    EXPECT_DOUBLE_EQ(r->y, 5);
    EXPECT_FALSE(completed);
}

TEST_F(LoopFixture, ZeroDurationTweenCompletesInTheNextUnit) {
    double value = 0;
    bool completed = false;
    loop.tween(0, Easing::OutExpo, [&](double e) { value = e; }, [&] { completed = true; });
    EXPECT_FALSE(completed);
    ASSERT_TRUE(loop.nextDue().has_value());
    EXPECT_EQ(*loop.nextDue(), 0);
    loop.runDue();
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 1);
}

TEST_F(LoopFixture, NextDueSkipsPausedAndCancelledTimers) {
    auto a = loop.addTimer(50, 0, [](Timer&) {});
    auto b = loop.addTimer(80, 0, [](Timer&) {});
    EXPECT_EQ(loop.nextDue(), std::optional<Millis>(50));
    a->pause();
    EXPECT_EQ(loop.nextDue(), std::optional<Millis>(80));
    b->cancel();
    EXPECT_FALSE(loop.nextDue().has_value());
    loop.advanceBy(10);
    a->resume();
    EXPECT_EQ(loop.nextDue(), std::optional<Millis>(60));
}

// Durations from outside (a settings file, a script) can be as long as the clock allows: every
// sum of a time and a duration is held at the clock's end instead of overflowing, what falls
// due there runs once, and a repeating timer there does not keep the advance from ending.
TEST_F(LoopFixture, DurationsUpToTheClocksLimitNeverOverflow) {
    constexpr Millis kMax = std::numeric_limits<Millis>::max();
    EXPECT_EQ(addMillis(kMax - 5, 10), kMax);
    EXPECT_EQ(addMillis(std::numeric_limits<Millis>::min() + 5, -10), std::numeric_limits<Millis>::min());
    EXPECT_EQ(addMillis(1000, -400), 600);

    loop.advanceTo(1000);
    double eased = -1;
    bool tweenDone = false, taskRan = false;
    int ticks = 0, pausedTicks = 0;
    loop.tween(
        kMax, Easing::Linear, [&](double e) { eased = e; }, [&] { tweenDone = true; });
    loop.postDelayed(kMax, [&] { taskRan = true; });
    loop.addTimer(kMax - 10, 0, [&](Timer&) { ++ticks; });
    auto paused = loop.addTimer(kMax - 1, 0, [&](Timer&) { ++pausedTicks; });
    loop.advanceTo(2000);
    paused->pause();
    loop.advanceTo(3000);
    paused->resume();  // 3000 + what remained: past the clock's end
    EXPECT_EQ(paused->remaining(), kMax - 3000);

    loop.advanceBy(kMax / 2);
    EXPECT_FALSE(tweenDone);
    EXPECT_FALSE(taskRan);
    EXPECT_EQ(ticks, 0);
    EXPECT_GE(eased, 0.0);
    EXPECT_LT(eased, 1.0);

    loop.advanceBy(kMax);  // held at the end of the clock
    EXPECT_EQ(loop.now(), kMax);
    EXPECT_TRUE(tweenDone);
    EXPECT_TRUE(taskRan);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(pausedTicks, 1);
    EXPECT_EQ(eased, 1.0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sw
