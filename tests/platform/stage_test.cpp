/*
 * Checks how the stage routes touches, taps, keys and size changes to listeners on display
 * objects. Tests place overlapping squares on a fake platform, send it raw touch phases, and
 * compare a shared text log with the expected order of deliveries. The log therefore shows both
 * who heard an event and who did not. Insertion order matters throughout, because an object
 * inserted later lies in front and is asked first. Several tests clear the log between steps, so
 * each comparison covers just the events since then.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fake_platform.hpp"

namespace sw {
namespace {

struct StageFixture : ::testing::Test {
    test::FakePlatform fake;
    std::vector<std::string> log;

    // A square of 100 x 100 centred on (cx, cy) on the stage that logs its touches and taps.
    RectanglePtr square(const std::string& name, double cx, double cy, bool consumes, Group* parent = nullptr) {
        auto r = Rectangle::create(cx, cy, 100, 100);
        r->name = name;
        // The listener runs long after this call has returned, so it holds its own copies of name
        // and consumes. Touch and tap give the same answer: a square that consumes one consumes
        // the other.
        r->addTouchListener([this, name, consumes](const TouchEvent& e) {
            log.push_back(name + ":" + toString(e.phase));
            return consumes;
        });
        r->addTapListener([this, name, consumes](const TapEvent&) {
            log.push_back(name + ":tap");
            return consumes;
        });
        (parent ? *parent : fake.stage.root()).insert(r);
        return r;
    }
};

TEST_F(StageFixture, TouchGoesFrontToBackUntilConsumed) {
    square("back", 100, 100, true);
    square("middle", 100, 100, true);
    auto front = square("front", 100, 100, false);
    auto group = Group::create();
    fake.stage.root().insert(group);
    square("inGroup", 300, 300, false, group.get());
    fake.touch(TouchPhase::Began, 100, 100);
    // The front square lets the touch through and the middle one consumes it, so "back" stays
    // silent.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began"}));

    // A group's listener hears a touch on its children, after them.
    log.clear();
    group->addTouchListener([this](const TouchEvent&) {
        log.push_back("group");
        return true;
    });
    fake.touch(TouchPhase::Ended, 100, 100);
    fake.touch(TouchPhase::Began, 300, 300);
    fake.touch(TouchPhase::Ended, 300, 300);
    // Without focus, the ended phase goes front to back again, just as began did. Taps come after
    // it in a walk of their own, with the same stop at the first consumer. The group has no tap
    // listener, so the last entry is the tap of its child.
    EXPECT_EQ(log, (std::vector<std::string>{"front:ended", "middle:ended", "front:tap", "middle:tap",
                                             "inGroup:began", "group", "inGroup:ended", "group", "inGroup:tap"}));
}

TEST_F(StageFixture, AlphaZeroAndInvisibleReceiveNothingButAlmostTransparentDoes) {
    auto behind = square("behind", 100, 100, true);
    auto front = square("front", 100, 100, true);
    struct Case {
        double alpha;
        bool visible;
        const char* expected;
    };
    // Both squares consume, so the first log entry names the object that was hit. An alpha of 0.01
    // still counts as a hit, and exactly 0 does not.
    for (const Case c : {Case{0, true, "behind"}, Case{0.01, true, "front"}, Case{1, false, "behind"}}) {
        log.clear();
        front->alpha = c.alpha;
        front->isVisible = c.visible;
        fake.tap(100, 100);
        // Must be an ASSERT: front() on an empty log would be undefined behaviour.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(c.expected) + ":began") << "alpha " << c.alpha;
    }
    // A hidden ancestor hides its children too.
    auto group = Group::create();
    fake.stage.root().insert(group);
    square("child", 100, 100, true, group.get());
    group->alpha = 0;
    log.clear();
    fake.tap(100, 100);
    EXPECT_EQ(log.front(), "behind:began");
}

TEST_F(StageFixture, TouchFocusKeepsLaterPhasesOnOneObject) {
    auto a = square("a", 100, 100, false);
    square("b", 400, 400, true);
    // Captures a raw pointer because a shared one, held by the object's own listener, would keep
    // the object alive for good. The square's first listener returns false, so this second one is
    // what consumes the touch.
    a->addTouchListener([this, raw = a.get()](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) fake.stage.setFocus(raw, e.id);
        return true;
    });
    fake.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(fake.stage.focus(0), a.get());
    fake.touch(TouchPhase::Moved, 400, 400);
    fake.touch(TouchPhase::Ended, 400, 400);
    // The touch moves onto b, yet b hears nothing while a has focus. There is no tap either, since
    // the touch ends far outside a.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
    EXPECT_EQ(fake.stage.focus(0), nullptr);  // ends with the touch

    // Focus on an object that is gone falls back to hit testing.
    log.clear();
    fake.touch(TouchPhase::Began, 100, 100);
    // The local pointer still owns a, so the object is alive here but off the stage. Being removed
    // is enough to lose the focus, and the move goes to b, which lies under the finger.
    a->removeSelf();
    fake.touch(TouchPhase::Moved, 400, 400);
    EXPECT_EQ(log.back(), "b:moved");
}

TEST_F(StageFixture, TapNeedsStartAndEndOnTheObjectAndASmallMove) {
    square("left", 100, 100, true);   // x 50 to 150
    square("right", 200, 100, true);  // x 150 to 250
    struct Case {
        double x0, x1;
        std::vector<std::string> taps;
    };
    // The distance and the object are separate conditions. 100 to 125 stays on left but moves 25
    // units, more than the 20 allowed; 140 to 155 moves only 15 but crosses the border at 150.
    const Case cases[] = {
        {100, 100, {"left:tap"}},
        {100, 119, {"left:tap"}},  // within 20 units
        {100, 125, {}},            // too far
        {140, 155, {}},            // began on left only, ended on right only
    };
    for (const auto& c : cases) {
        log.clear();
        fake.touch(TouchPhase::Began, c.x0, 100);
        fake.touch(TouchPhase::Moved, c.x1, 100);
        fake.touch(TouchPhase::Ended, c.x1, 100);
        std::vector<std::string> taps;
        // The log also holds the touch phases, which differ from case to case, so only the taps
        // are compared.
        for (const auto& l : log)
            if (l.ends_with(":tap")) taps.push_back(l);
        EXPECT_EQ(taps, c.taps) << c.x0 << " -> " << c.x1;
    }
    log.clear();
    fake.touch(TouchPhase::Began, 100, 100);
    fake.touch(TouchPhase::Cancelled, 100, 100);
    // A cancelled touch ends without a tap, even though it never moved.
    EXPECT_EQ(log, (std::vector<std::string>{"left:began", "left:cancelled"}));
}

TEST_F(StageFixture, ObjectRemovedFromItsOwnTapHandlerIsSafe) {
    square("behind", 100, 100, true);
    auto victim = Rectangle::create(100, 100, 100, 100);
    std::weak_ptr<Rectangle> watch = victim;
    victim->addTapListener([&log = log, raw = victim.get()](const TapEvent& e) {
        EXPECT_EQ(e.target, raw);
        // The log reference used on the next line lives in this closure, which belongs to the
        // victim's listener. The stage has to keep the object alive until the handler returns, or
        // that line would read freed memory.
        raw->removeSelf();  // drops the last owner while the handler runs
        log.push_back("victim:tap");
        return true;
    });
    fake.stage.root().insert(victim);
    // Leaves the stage as the only owner, so that removeSelf() really does drop the last one.
    victim.reset();
    fake.tap(100, 100);
    // Keeping the object alive lasts only for the delivery: once the tap is over, nothing may hold
    // it.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log.back(), "victim:tap");
    EXPECT_EQ(std::count(log.begin(), log.end(), "behind:tap"), 0);

    // A handler that removes an object behind it: that one gets nothing more.
    auto behindIt = square("second", 300, 300, true);
    auto top = Rectangle::create(300, 300, 100, 100);
    // Returns false, so the touch would go on to "second". That object is still alive through
    // behindIt, and the empty log shows that leaving the stage is what silences it.
    top->addTouchListener([&](const TouchEvent&) {
        behindIt->removeSelf();
        return false;
    });
    fake.stage.root().insert(top);
    log.clear();
    fake.tap(300, 300);
    EXPECT_TRUE(log.empty());
}

TEST_F(StageFixture, ContainerClipsTouches) {
    square("behind", 150, 50, true);
    auto c = Container::create(100, 100);
    // With the anchor at 0 the container covers 0 to 100 on both axes, instead of being centred on
    // its position.
    c->anchorX = c->anchorY = 0;
    fake.stage.root().insert(c);
    square("clipped", 100, 50, true, c.get());  // x 50 to 150: its right half sticks out
    // x 140 is inside the clipped square but outside the container, so the touch falls through to
    // "behind", which spans 100 to 200. At x 90, further down, the clipped square is visible and
    // gets it.
    fake.touch(TouchPhase::Began, 140, 50);
    fake.touch(TouchPhase::Began, 50, 50, 1);  // a second finger: ignored, multi-touch is off
    fake.touch(TouchPhase::Ended, 140, 50);
    fake.touch(TouchPhase::Began, 90, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"behind:began", "behind:ended", "behind:tap", "clipped:began"}));
}

TEST_F(StageFixture, MultiTouchSwitch) {
    square("a", 100, 100, false);
    fake.touch(TouchPhase::Began, 100, 100, 1);
    fake.touch(TouchPhase::Began, 110, 110, 2);
    fake.touch(TouchPhase::Moved, 120, 120, 2);
    fake.touch(TouchPhase::Ended, 120, 120, 2);
    fake.touch(TouchPhase::Ended, 100, 100, 1);
    // Finger 2 is ignored in all its phases while finger 1 is down, and finger 1 still ends with a
    // normal tap.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:ended", "a:tap"}));
    log.clear();
    fake.stage.setMultiTouch(true);
    fake.touch(TouchPhase::Began, 100, 100, 1);
    fake.touch(TouchPhase::Began, 110, 110, 2);
    fake.touch(TouchPhase::Ended, 110, 110, 2);
    fake.touch(TouchPhase::Ended, 100, 100, 1);
    // With multi-touch on, each finger has its own start point and its own tap. The tap follows
    // directly on that finger's ended phase, so finger 2 finishes completely before finger 1.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:began", "a:ended", "a:tap", "a:ended", "a:tap"}));
}

// A group that takes a touch over from its content once it has moved 10 units vertically.
class Dragger : public Group {
public:
    static std::shared_ptr<Dragger> make() { return std::shared_ptr<Dragger>(new Dragger()); }
    bool interceptTouch(const TouchEvent& e) override {
        ++offers;
        // Measured from the start of the touch, not from the previous move, and strictly more than
        // 10: the move to 105 gives 5 and is left to the content, the move to 112 gives 12 and is
        // taken.
        return std::abs(e.y - e.yStart) > 10;
    }
    int offers = 0;
};

TEST_F(StageFixture, InterceptTakesTheTouchOverAndCancelsTheContent) {
    auto dragger = Dragger::make();
    dragger->addTouchListener([this](const TouchEvent& e) {
        log.push_back(std::string("dragger:") + toString(e.phase));
        return true;
    });
    fake.stage.root().insert(dragger);
    auto row = square("row", 100, 100, false, dragger.get());
    row->addTouchListener([this, raw = row.get()](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) fake.stage.setFocus(raw, e.id);
        return true;
    });
    fake.touch(TouchPhase::Began, 100, 100);
    fake.touch(TouchPhase::Moved, 100, 105);
    fake.touch(TouchPhase::Moved, 100, 112);  // taken over here
    fake.touch(TouchPhase::Moved, 100, 100);
    fake.touch(TouchPhase::Ended, 100, 100);
    // The move to 112 reaches the row as cancelled, and dragger:moved appears only once, for the
    // move after it. That move is back at the start height, so a touch once taken over is not
    // handed back.
    EXPECT_EQ(log, (std::vector<std::string>{"row:began", "row:moved", "row:cancelled", "dragger:moved",
                                             "dragger:ended"}));
    EXPECT_EQ(dragger->offers, 2);  // offered only while the row had focus; no tap after a take-over
}

TEST_F(StageFixture, KeysNewestFirstUntilConsumed) {
    Connection older = fake.stage.addKeyListener([this](const KeyEvent& e) {
        log.push_back("older:" + e.keyName);
        return true;
    });
    Connection newer = fake.stage.addKeyListener([this](const KeyEvent& e) {
        log.push_back("newer:" + e.keyName);
        return e.keyName == "back";
    });
    EXPECT_TRUE(fake.stage.key({"back"}));
    // "newer" consumes only "back", so "menu" goes on to "older", which consumes it. The result is
    // true whichever listener consumed the key, and false once none is left.
    EXPECT_TRUE(fake.stage.key({"menu"}));
    newer.disconnect();
    older.disconnect();
    EXPECT_FALSE(fake.stage.key({"back"}));
    EXPECT_EQ(log, (std::vector<std::string>{"newer:back", "newer:menu", "older:menu"}));
}

TEST_F(StageFixture, OrientationEventsOnlyWhenTheSizeChanges) {
    std::vector<std::string> events;
    auto c = fake.stage.addOrientationListener([&](const OrientationEvent& e) {
        events.push_back(e.type + " " + std::to_string(int(e.width)) + "x" + std::to_string(int(e.height)));
    });
    fake.stage.resize(720, 1280);
    fake.stage.resize(1280, 720);
    fake.stage.resize(1280, 720);
    fake.stage.resize(720, 1280);
    // Four calls give two events: the first one repeats the size the stage already has, and the
    // third repeats the second.
    EXPECT_EQ(events, (std::vector<std::string>{"landscapeRight 1280x720", "portrait 720x1280"}));
    EXPECT_EQ(fake.stage.contentWidth(), 720);
}

TEST_F(StageFixture, BlockedInputAndThrowingListeners) {
    auto r = square("r", 100, 100, true);
    fake.stage.setInputBlocked(true);
    fake.tap(100, 100);
    // Keys are blocked along with touches, and the caller is told that the key was not consumed.
    EXPECT_FALSE(fake.stage.key({"back"}));
    fake.touch(TouchPhase::Began, 100, 100);
    fake.stage.setInputBlocked(false);
    // A touch that began while input was blocked stays ignored to its end.
    fake.touch(TouchPhase::Moved, 100, 100);
    fake.touch(TouchPhase::Ended, 100, 100);
    EXPECT_TRUE(log.empty());

    auto thrower = square("thrower", 100, 100, false);
    thrower->addTouchListener([](const TouchEvent&) -> bool { throw std::runtime_error("front failed"); });
    // Began and ended each throw once, which makes two errors. The throw also keeps "r" behind
    // from hearing either phase, although the thrower's first listener returned false.
    fake.tap(100, 100);
    // The error stops that event's work; the next event is delivered normally.
    EXPECT_EQ(fake.errors, (std::vector<std::string>{"Error: front failed", "Error: front failed"}));
    thrower->removeSelf();
    fake.tap(100, 100);
    EXPECT_EQ(fake.errors.size(), 2u);
    EXPECT_EQ(log.back(), "r:tap");
}

TEST_F(StageFixture, ObjectAtFindsTheFrontMostMatch) {
    auto back = square("back", 100, 100, true);
    auto front = square("front", 100, 100, true);
    // The inner lambda copies n, because the reference parameter ends when the outer one returns.
    auto named = [](const std::string& n) { return [n](DisplayObject& o) { return o.name == n; }; };
    EXPECT_EQ(fake.stage.objectAt(100, 100, named("back")), back.get());
    // A null filter accepts any object, so the front-most one is found.
    EXPECT_EQ(fake.stage.objectAt(100, 100, nullptr), front.get());
    front->alpha = 0;
    // The filter only narrows the hit test: an object with alpha 0 is not found even by its own
    // name.
    EXPECT_EQ(fake.stage.objectAt(100, 100, named("front")), nullptr);
    EXPECT_EQ(fake.stage.objectAt(500, 500, nullptr), nullptr);
}

}  // namespace
}  // namespace sw
