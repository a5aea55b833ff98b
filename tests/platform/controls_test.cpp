// The standard controls driven as a visitor drives them: touches through the stage and
// virtual time on the loop.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/controls.hpp"
#include "platform/platform.hpp"

namespace sw {
namespace {

// A bare platform: a real loop and stage, no graphics (texts get the display layer's rough
// metrics), installed for the test's duration.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        platform_.loop = &loop;
        platform_.stage = &stage;
        setPlatform(&platform_);
    }
    ~ControlsTest() override { setPlatform(nullptr); }

    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> object, double x = 0, double y = 0) {
        object->anchorX = 0;
        object->anchorY = 0;
        object->x = x;
        object->y = y;
        stage.root().insert(object);
        return object;
    }

    void down(double x, double y, int id = 0) { stage.touch(id, TouchPhase::Began, x, y); }
    void move(double x, double y, int id = 0) { stage.touch(id, TouchPhase::Moved, x, y); }
    void up(double x, double y, int id = 0) { stage.touch(id, TouchPhase::Ended, x, y); }
    void cancel(double x, double y, int id = 0) { stage.touch(id, TouchPhase::Cancelled, x, y); }

    // A finger from a to b in `steps` moves `stepMs` apart; it rests `holdMs` before lifting
    // (a rest of 150 ms or more leaves no fling).
    void drag(Point a, Point b, int steps = 10, Millis stepMs = 10, Millis holdMs = 0, bool lift = true) {
        down(a.x, a.y);
        for (int i = 1; i <= steps; ++i) {
            loop.advanceBy(stepMs);
            const double k = static_cast<double>(i) / steps;
            move(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k);
        }
        loop.advanceBy(holdMs);
        if (lift) up(b.x, b.y);
    }

    EventLoop loop;
    Stage stage{loop};

private:
    Platform platform_;
};

// --------------------------------------------------------------------------------------
// Scroll view

// A 400 x 400 frame at the top-left corner over 400 x 1200 of content (or as asked).
ScrollViewPtr makeScroller(ScrollViewOptions o = {}, double contentW = 400, double contentH = 1200) {
    if (o.width == 0) o.width = 400;
    if (o.height == 0) o.height = 400;
    auto v = ScrollView::create(o);
    auto body = Rectangle::create(0, 0, contentW, contentH);
    body->anchorX = body->anchorY = 0;
    v->insert(body);
    return v;
}

TEST_F(ControlsTest, ScrollViewTakesTheTouchOverFromItsContentOnceDragged) {
    // Content that takes touch focus (as the controls do) and content that only consumes
    // its touches: the scroll view takes either over.
    for (bool takesFocus : {true, false}) {
        SCOPED_TRACE(takesFocus ? "content takes focus" : "content only consumes");
        stage.root().removeAll();
        auto v = place(makeScroller());
        auto item = Rectangle::create(0, 0, 400, 100);
        item->anchorX = item->anchorY = 0;
        item->y = 100;
        v->insert(item);
        std::vector<TouchPhase> seen;
        item->addTouchListener([&, takesFocus](const TouchEvent& e) {
            seen.push_back(e.phase);
            if (takesFocus && e.phase == TouchPhase::Began) stage.setFocus(item.get(), e.id);
            return true;
        });

        // Ten units is not yet a drag: the content keeps the touch and nothing scrolls.
        down(200, 150);
        move(200, 140);
        EXPECT_EQ(v->contentPosition().y, 0);
        move(200, 139);  // eleven units: taken over
        move(200, 100);
        up(200, 100);
        EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
        // The content followed the finger from where the touch began.
        EXPECT_DOUBLE_EQ(v->contentPosition().y, -50);
    }
}

TEST_F(ControlsTest, ScrollViewDragGivesNoTapToTheContentUnderTheFinger) {
    // A tap-only item (no touch listener): the scroll view itself has the touch. A 15-unit
    // drag is past the scroll view's threshold but within the stage's tap distance.
    for (double distance : {5.0, 15.0}) {
        auto v = place(makeScroller());
        auto item = Rectangle::create(0, 0, 400, 100);
        item->anchorX = item->anchorY = 0;
        item->y = 100;
        v->insert(item);
        int taps = 0;
        item->addTapListener([&](const TapEvent&) {
            ++taps;
            return true;
        });
        drag({200, 150}, {200, 150 - distance}, 3, 10, 200);
        EXPECT_EQ(taps, distance < 10 ? 1 : 0) << distance;
        v->removeSelf();
    }
}

TEST_F(ControlsTest, ScrollViewButtonReleasesOnlyWhenNotScrolled) {
    auto v = place(makeScroller());
    int releases = 0;
    ButtonOptions bo;
    bo.label = "Go";
    bo.width = 200;
    bo.height = 80;
    bo.onRelease = [&] { ++releases; };
    auto b = Button::create(bo);
    b->anchorX = b->anchorY = 0;
    b->y = 100;
    v->insert(b);

    drag({100, 140}, {100, 146}, 3);  // a small wobble is still a press
    EXPECT_EQ(releases, 1);
    drag({100, 140}, {100, 60}, 8, 10, 200);  // a scroll
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -80);

    v->scrollToPosition(std::nullopt, 0.0, 1000);  // a touch while it moves only stops it
    loop.advanceBy(100);
    down(100, 140);
    EXPECT_FALSE(b->isPressed());
    up(100, 140);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(v->isMoving());
}

struct AxisCase {
    bool horizontalDisabled, verticalDisabled;
    double expectX, expectY;
};

TEST_F(ControlsTest, ScrollViewMovesOnlyAlongUnlockedAxes) {
    const AxisCase cases[] = {
        {false, false, -60, -80},
        {true, false, 0, -80},
        {false, true, -60, 0},
        {true, true, 0, 0},
    };
    for (const auto& c : cases) {
        ScrollViewOptions o;
        o.horizontalScrollDisabled = c.horizontalDisabled;
        o.verticalScrollDisabled = c.verticalDisabled;
        auto v = place(makeScroller(o, 1200, 1200));
        drag({300, 300}, {240, 220}, 10, 10, 200);
        loop.advanceBy(1000);
        EXPECT_DOUBLE_EQ(v->contentPosition().x, c.expectX) << c.horizontalDisabled << c.verticalDisabled;
        EXPECT_DOUBLE_EQ(v->contentPosition().y, c.expectY) << c.horizontalDisabled << c.verticalDisabled;
        v->removeSelf();
    }
}

TEST_F(ControlsTest, ScrollViewFlingCarriesOnThenStops) {
    auto v = place(makeScroller({}, 400, 4000));
    drag({200, 350}, {200, 150}, 10, 10);  // 200 units in 100 ms, lifted while moving
    const double atRelease = v->contentPosition().y;
    EXPECT_DOUBLE_EQ(atRelease, -200);
    EXPECT_TRUE(v->isMoving());
    loop.advanceBy(100);
    const double soon = v->contentPosition().y;
    EXPECT_LT(soon, atRelease);
    loop.advanceBy(10000);
    EXPECT_FALSE(v->isMoving());
    const double rest = v->contentPosition().y;
    EXPECT_LT(rest, soon);
    EXPECT_GE(rest, -3600);  // within the range
    loop.advanceBy(1000);
    EXPECT_EQ(v->contentPosition().y, rest);
}

TEST_F(ControlsTest, ScrollViewFlingPastTheEndSpringsBackToIt) {
    auto v = place(makeScroller({}, 400, 800));  // range 0 .. -400
    drag({200, 390}, {200, 20}, 5, 10);          // a fast fling up
    loop.advanceBy(5000);
    EXPECT_FALSE(v->isMoving());
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -400);
}

TEST_F(ControlsTest, ScrollViewDraggedBeyondAnEdgeSpringsBack) {
    auto v = place(makeScroller());
    drag({200, 100}, {200, 300}, 10, 10, 0, false);  // pulling the top down
    EXPECT_DOUBLE_EQ(v->contentPosition().y, 100);    // half the pull beyond the edge
    loop.advanceBy(200);
    up(200, 300);
    EXPECT_TRUE(v->isMoving());
    loop.advanceBy(400);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, 0);
    EXPECT_FALSE(v->isMoving());

    ScrollViewOptions stiff;
    stiff.isBounceEnabled = false;
    auto w = place(makeScroller(stiff), 400, 0);
    drag({600, 100}, {600, 300}, 10, 10, 0, false);
    EXPECT_DOUBLE_EQ(w->contentPosition().y, 0);
    up(600, 300);
}

TEST_F(ControlsTest, ScrollViewLiftedBeyondAnEdgeWhileMovingSpringsBackWithoutMomentum) {
    // The finger lifts while still moving, the content pulled beyond an edge: no fling carries
    // it further out, it only springs back to the edge.
    struct Case {
        const char* edge;
        Point from, to;
        double edgeY;
    } cases[] = {
        {"top", {200, 100}, {200, 300}, 0},       // pulled down past the top
        {"bottom", {200, 300}, {200, 100}, -800},  // pushed up past the end (range 0 .. -800)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        stage.root().removeAll();
        auto v = place(makeScroller());
        v->scrollToPosition(std::nullopt, c.edgeY, 0);
        drag(c.from, c.to, 10, 10);  // 200 units in 100 ms, lifted at once
        const double atRelease = v->contentPosition().y;
        ASSERT_DOUBLE_EQ(std::abs(atRelease - c.edgeY), 100);  // half the pull beyond the edge
        double last = atRelease;
        for (Millis t = 10; t <= 400; t += 10) {
            loop.advanceBy(10);
            const double y = v->contentPosition().y;
            EXPECT_LE(std::abs(y - c.edgeY), std::abs(last - c.edgeY)) << "moved away from the edge at " << t;
            last = y;
        }
        EXPECT_DOUBLE_EQ(v->contentPosition().y, c.edgeY);
        EXPECT_FALSE(v->isMoving());
    }
}

TEST_F(ControlsTest, ScrollToPositionEndsOnItsTargetAtItsTime) {
    auto v = place(makeScroller());
    int completions = 0;
    v->scrollToPosition(std::nullopt, -500, 1000, [&] { ++completions; });
    loop.advanceBy(500);
    EXPECT_LT(v->contentPosition().y, 0);
    EXPECT_GT(v->contentPosition().y, -500);
    EXPECT_EQ(completions, 0);
    loop.advanceBy(500);
    EXPECT_EQ(v->contentPosition().y, -500);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(v->isMoving());

    v->scrollToTop(0, [&] { ++completions; });
    EXPECT_EQ(v->contentPosition().y, 0);
    EXPECT_EQ(completions, 2);
}

TEST_F(ControlsTest, ScrollViewTellsWhenTheFingerLifts) {
    std::vector<ScrollEvent::Phase> events;
    ScrollViewOptions o;
    o.listener = [&](const ScrollEvent& e) { events.push_back(e.phase); };
    place(makeScroller(o));

    down(200, 200);  // a plain tap
    up(200, 200);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), ScrollEvent::Phase::Ended);

    events.clear();
    drag({200, 300}, {200, 200}, 4);
    EXPECT_EQ(events.front(), ScrollEvent::Phase::Began);
    EXPECT_EQ(events.back(), ScrollEvent::Phase::Ended);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::Phase::Ended), 1);

    events.clear();
    down(200, 200);  // a touch the system cancels is not a lift
    move(200, 150);
    cancel(200, 150);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::Phase::Ended), 0);
}

TEST_F(ControlsTest, ScrollViewTouchThatEndsInItsFirstMillisecondStartsNoMomentum) {
    auto v = place(makeScroller());
    down(200, 300);
    move(200, 100);
    up(200, 100);  // all at the same loop time
    const Point p = v->contentPosition();
    EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_DOUBLE_EQ(p.y, -200);
    EXPECT_FALSE(v->isMoving());
    loop.advanceBy(1000);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -200);
}

TEST_F(ControlsTest, ScrollViewAnimationsDieWithIt) {
    auto flung = place(makeScroller());
    auto scrolled = place(makeScroller(), 400, 0);
    bool completed = false;
    drag({200, 350}, {200, 150}, 5, 10);  // momentum running
    ASSERT_TRUE(flung->isMoving());
    scrolled->scrollToPosition(0.0, -300.0, 1000, [&] { completed = true; });
    flung->removeSelf();
    scrolled->removeSelf();
    flung.reset();
    scrolled.reset();
    loop.advanceBy(3000);  // the momentum timer and the tween may not touch the freed views
    EXPECT_FALSE(completed);
    EXPECT_FALSE(loop.hasActiveTweens());
}

TEST_F(ControlsTest, ScrollViewSizeComesFromItsContentUnlessSet) {
    auto v = makeScroller({}, 300, 900);
    EXPECT_EQ(v->scrollSize(), (Size{300, 900}));
    v->setScrollSize(400, 2000);
    EXPECT_EQ(v->scrollSize(), (Size{400, 2000}));
    v->setScrollSize(0, 2000);  // an axis left at 0 follows the content
    EXPECT_EQ(v->scrollSize(), (Size{300, 2000}));
}

// --------------------------------------------------------------------------------------
// Switches

SwitchPtr radio(const std::shared_ptr<SwitchGroup>& g, bool on, int* presses = nullptr) {
    SwitchOptions o;
    o.style = SwitchStyle::Radio;
    o.group = g;
    o.initialSwitchState = on;
    if (presses) o.onPress = [presses](Switch&) { ++*presses; };
    return Switch::create(o);
}

TEST_F(ControlsTest, RadioButtonsOfAGroupExcludeOneAnother) {
    auto g = SwitchGroup::create();
    int presses = 0;
    auto a = place(radio(g, true, &presses), 0, 0);
    auto b = place(radio(g, false, &presses), 0, 100);
    auto c = place(radio(g, false, &presses), 0, 200);
    auto other = place(radio(SwitchGroup::create(), true), 0, 300);

    down(22, 122);
    up(22, 122);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(c->isOn());
    EXPECT_TRUE(other->isOn());  // another group is left alone

    down(22, 122);  // tapping the one that is on keeps it on
    up(22, 122);
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(presses, 2);

    c->setState(true);  // from code: the same exclusion, no press
    EXPECT_FALSE(b->isOn());
    EXPECT_TRUE(c->isOn());
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(g->members().size(), 3u);
}

TEST_F(ControlsTest, CheckBoxTogglesOnATapOnly) {
    SwitchOptions o;
    o.style = SwitchStyle::Checkbox;
    std::vector<bool> states;
    o.onPress = [&](Switch& s) { states.push_back(s.isOn()); };
    auto box = place(Switch::create(o), 100, 100);
    EXPECT_EQ(box->width(), 44);

    down(120, 120);
    up(120, 120);
    EXPECT_TRUE(box->isOn());
    down(120, 120);
    up(121, 119);
    EXPECT_FALSE(box->isOn());

    down(120, 120);  // slid off before lifting
    move(300, 300);
    up(300, 300);
    EXPECT_FALSE(box->isOn());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));

    box->setState(true);
    EXPECT_TRUE(box->isOn());
    EXPECT_EQ(states.size(), 2u);
}

// --------------------------------------------------------------------------------------
// Table view

struct ControlsTableTest : ControlsTest {
    std::vector<std::pair<RowTouchEvent::Phase, int>> events;
    std::vector<int> rendered;

    TableViewPtr makeTable(bool locked, int rows = 10) {
        TableViewOptions o;
        o.width = 400;
        o.height = 400;
        o.isLocked = locked;
        o.onRowRender = [this](TableRow& r) {
            rendered.push_back(r.index);
            TextOptions t;
            t.text = "row " + std::to_string(r.index);
            r.view->insert(Text::create(t));
        };
        o.onRowTouch = [this](const RowTouchEvent& e) { events.emplace_back(e.phase, e.row->index); };
        auto t = place(TableView::create(o));
        for (int i = 0; i < rows; ++i) t->insertRow(RowOptions{});
        return t;
    }
    const Rectangle& face(TableView& t, int index) {
        // The row's colour is the first child of the row's group.
        auto* group = t.row(index)->view->parent();
        return dynamic_cast<const Rectangle&>(*group->child(0));
    }
};

using Phase = RowTouchEvent::Phase;

TEST_F(ControlsTableTest, RowPressShowsItsOverColourAndReleasesOnTheRow) {
    auto t = makeTable(false);
    EXPECT_EQ(t->numRows(), 10u);
    EXPECT_EQ(rendered, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(t->scroller().scrollSize().height, 800);

    down(100, 200);  // the third row (160 .. 240)
    EXPECT_EQ(face(*t, 3).fill, RowOptions{}.rowOverColor);
    up(100, 205);
    EXPECT_EQ(face(*t, 3).fill, RowOptions{}.rowColor);
    EXPECT_EQ(events, (std::vector<std::pair<Phase, int>>{{Phase::Press, 3}, {Phase::Release, 3}}));
}

TEST_F(ControlsTableTest, ScrollingTheListCancelsThePressedRow) {
    auto t = makeTable(false);
    drag({100, 300}, {100, 100}, 10, 10, 200);
    EXPECT_EQ(events, (std::vector<std::pair<Phase, int>>{{Phase::Press, 4}, {Phase::Cancelled, 4}}));
    EXPECT_DOUBLE_EQ(t->scroller().contentPosition().y, -200);
    EXPECT_EQ(face(*t, 4).fill, RowOptions{}.rowColor);

    events.clear();  // the rows moved with the content: row 6 is now at 200
    down(100, 230);
    up(100, 230);
    EXPECT_EQ(events, (std::vector<std::pair<Phase, int>>{{Phase::Press, 6}, {Phase::Release, 6}}));
}

TEST_F(ControlsTableTest, TouchOnAFlingingListStopsItWithoutPressingARow) {
    auto t = makeTable(false, 30);
    drag({100, 350}, {100, 150}, 10, 10);  // a fling
    events.clear();
    loop.advanceBy(50);
    ASSERT_TRUE(t->scroller().isMoving());
    down(100, 200);
    const double stopped = t->scroller().contentPosition().y;
    loop.advanceBy(500);
    up(100, 200);
    EXPECT_EQ(t->scroller().contentPosition().y, stopped);
    EXPECT_FALSE(t->scroller().isMoving());
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTableTest, LockedListDoesNotScrollAndCancelsWhenTheFingerLeavesTheRow) {
    auto t = makeTable(true, 7);
    drag({100, 300}, {100, 100}, 10, 10, 200);
    EXPECT_EQ(t->scroller().contentPosition().y, 0);
    EXPECT_EQ(events, (std::vector<std::pair<Phase, int>>{{Phase::Press, 4}, {Phase::Cancelled, 4}}));

    events.clear();
    drag({100, 30}, {300, 50}, 5);  // along the row
    EXPECT_EQ(events, (std::vector<std::pair<Phase, int>>{{Phase::Press, 1}, {Phase::Release, 1}}));
}

TEST_F(ControlsTableTest, RowsCanBeDeletedFromARowEvent) {
    TableViewPtr t;
    TableViewOptions o;
    o.width = 400;
    o.height = 400;
    o.noLines = true;
    int released = 0;
    o.onRowTouch = [&](const RowTouchEvent& e) {
        if (e.phase != Phase::Release) return;
        released = e.row->index;
        t->deleteAllRows();
    };
    t = place(TableView::create(o));
    RowOptions r;
    r.rowHeight = 102.4;
    for (int i = 0; i < 7; ++i) t->insertRow(r);
    EXPECT_EQ(t->row(7)->view->parent()->numChildren(), 2u);  // face and content, no separator
    down(100, 110);
    up(100, 110);
    EXPECT_EQ(released, 2);
    EXPECT_EQ(t->numRows(), 0u);
    EXPECT_EQ(t->row(1), nullptr);
}

TEST_F(ControlsTest, WheelScrollsTheScrollViewUnderThePointer) {
    // A 400 x 400 list beside a second one at x 400; the stage gives the wheel to the one
    // under the pointer.
    auto left = place(makeScroller());
    auto right = place(makeScroller(), 400, 0);
    auto wheel = [&](double x, double y, double dy, bool stepped) {
        WheelEvent e;
        e.x = x;
        e.y = y;
        e.dy = dy;
        e.stepped = stepped;
        return stage.wheel(e);
    };
    // A touchpad's scroll moves the content at once, as far as the fingers moved.
    EXPECT_TRUE(wheel(600, 200, -150, false));
    EXPECT_DOUBLE_EQ(right->contentPosition().y, -150);
    EXPECT_DOUBLE_EQ(left->contentPosition().y, 0);

    // Two notches in quick succession glide on to -200 together.
    EXPECT_TRUE(wheel(200, 200, -kWheelNotch, true));
    loop.advanceBy(30);
    EXPECT_LT(left->contentPosition().y, 0);
    EXPECT_GT(left->contentPosition().y, -100);
    EXPECT_TRUE(wheel(200, 200, -kWheelNotch, true));
    loop.advanceBy(kWheelScrollMs);
    EXPECT_DOUBLE_EQ(left->contentPosition().y, -200);

    // The range holds: far past the end stops at the end (1200 - 400), and once there the
    // view leaves the wheel to what is behind it; so does a locked axis and a point off it.
    EXPECT_TRUE(wheel(200, 200, -5000, false));
    EXPECT_DOUBLE_EQ(left->contentPosition().y, -800);
    EXPECT_FALSE(wheel(200, 200, -10, false));
    EXPECT_TRUE(wheel(200, 200, 10, false));
    EXPECT_DOUBLE_EQ(left->contentPosition().y, -790);
    ScrollViewOptions locked;
    locked.verticalScrollDisabled = true;
    auto fixed = place(makeScroller(locked), 0, 400);
    EXPECT_FALSE(wheel(200, 600, -50, false));
    EXPECT_DOUBLE_EQ(fixed->contentPosition().y, 0);
    EXPECT_FALSE(wheel(200, 900, -50, false));

    // While a finger holds the list the wheel does nothing to it; nor while input is blocked.
    down(600, 200);
    EXPECT_TRUE(wheel(600, 200, -50, false));
    EXPECT_DOUBLE_EQ(right->contentPosition().y, -150);
    up(600, 200);
    stage.setInputBlocked(true);
    EXPECT_FALSE(wheel(600, 200, -50, false));
    stage.setInputBlocked(false);
    EXPECT_DOUBLE_EQ(right->contentPosition().y, -150);
}

TEST_F(ControlsTest, WheelOverANestedListScrollsItFirstThenTheOneAroundIt) {
    // A page that scrolls (400 x 400 over 400 x 1200) holding a short list at its top.
    auto page = place(makeScroller());
    auto inner = makeScroller({}, 400, 600);
    inner->anchorX = inner->anchorY = 0;
    page->insert(inner);
    WheelEvent e;
    e.x = 200;
    e.y = 200;
    e.dy = -150;
    for (int i = 0; i < 3; ++i) stage.wheel(e);
    // The list ran to its end (600 - 400) first; the rest moved the page.
    EXPECT_DOUBLE_EQ(inner->contentPosition().y, -200);
    EXPECT_DOUBLE_EQ(page->contentPosition().y, -150);
}

// --------------------------------------------------------------------------------------
// Picker wheel

struct ControlsPickerTest : ControlsTest {
    int selections = 0;
    PickerWheelPtr makePicker() {
        PickerWheelOptions o;
        o.width = 300;
        PickerColumn day, month, year;
        for (int d = 1; d <= 31; ++d) day.labels.push_back(std::to_string(d));
        day.startIndex = 23;
        day.width = 60;
        day.align = TextAlign::Left;
        month.labels = {"January", "February", "March", "April", "May", "June", "July",
                        "August", "September", "October", "November", "December"};
        month.startIndex = 12;
        month.width = 150;
        month.align = TextAlign::Right;
        year.labels = {"2026", "2027", "2028"};
        year.startIndex = 1;
        year.width = 90;
        o.columns = {day, month, year};
        o.onValueSelected = [this] { ++selections; };
        return place(PickerWheel::create(o));
    }
    static std::vector<std::string> labels(const PickerWheel& p) {
        std::vector<std::string> out;
        for (auto& v : p.getValues()) out.push_back(v.value + "#" + std::to_string(v.index));
        return out;
    }
};

TEST_F(ControlsPickerTest, StartsOnTheGivenRows) {
    auto p = makePicker();
    EXPECT_EQ(p->height(), 5 * 64);
    EXPECT_EQ(labels(*p), (std::vector<std::string>{"23#23", "December#12", "2026#1"}));
}

TEST_F(ControlsPickerTest, DragSpinsAColumnAndItSnapsToTheBand) {
    auto p = makePicker();
    // Day column (x 0 .. 60): two rows up, with a little slack, then a rest.
    drag({30, 200}, {30, 200 - 2 * 64 - 20}, 10, 10, 200);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[0], "25#25");
    EXPECT_EQ(selections, 1);

    // Month column (x 60 .. 210): pulled far down, it stops at the first row.
    drag({130, 20}, {130, 1200}, 10, 10, 200);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[1], "January#1");
    EXPECT_EQ(selections, 2);

    // A tap on the row below the band turns it to the band.
    down(250, 128 + 64 + 30);
    up(250, 128 + 64 + 30);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[2], "2027#2");
    EXPECT_EQ(selections, 3);
}

TEST_F(ControlsPickerTest, WheelTurnsTheColumnUnderThePointer) {
    auto p = makePicker();
    auto wheel = [&](double x, double dy, bool stepped) {
        WheelEvent e;
        e.x = x;
        e.y = 160;
        e.dy = dy;
        e.stepped = stepped;
        return stage.wheel(e);
    };
    // A mouse wheel: one row a notch; content moving up brings the later rows to the band.
    EXPECT_TRUE(wheel(30, -kWheelNotch, true));
    EXPECT_TRUE(wheel(30, -kWheelNotch, true));
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[0], "25#25");
    EXPECT_EQ(selections, 1) << "reported once, at rest";
    EXPECT_TRUE(wheel(130, kWheelNotch, true));
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[1], "November#11");
    EXPECT_EQ(selections, 2);

    // A touchpad: the column follows and settles on the nearest row once the scroll pauses.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(wheel(250, -40, false));
        loop.advanceBy(20);
    }
    EXPECT_EQ(labels(*p)[2], "2026#1") << "not before the pause";
    loop.advanceBy(kWheelSettleMs + 400);
    EXPECT_EQ(labels(*p)[2], "2028#3");  // 160 units: two and a half rows, the nearest is 3
    EXPECT_EQ(selections, 3);
    // Beyond the last row it stays on it; a sideways scroll is not the picker's.
    EXPECT_TRUE(wheel(250, -1000, false));
    loop.advanceBy(kWheelSettleMs + 400);
    EXPECT_EQ(labels(*p)[2], "2028#3");
    WheelEvent sideways;
    sideways.x = 250;
    sideways.y = 160;
    sideways.dx = -50;
    EXPECT_FALSE(stage.wheel(sideways));
}

TEST_F(ControlsPickerTest, ASpinCaughtBeforeItRestsIsReportedOnceAtRest) {
    auto p = makePicker();
    drag({30, 200}, {30, 200 - 2 * 64}, 10, 10, 200);
    loop.advanceBy(50);  // still turning to row 25: caught and turned one row further
    drag({30, 200}, {30, 200 - 64}, 10, 10, 200);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[0], "26#26");
    EXPECT_EQ(selections, 1);

    drag({30, 200}, {30, 200 - 64}, 10, 10, 200);  // and back to where it was
    loop.advanceBy(50);
    drag({30, 200}, {30, 200 + 64}, 10, 10, 200);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[0], "26#26");
    EXPECT_EQ(selections, 1);
}

TEST_F(ControlsPickerTest, SelectValuePicksARowAndIgnoresOnesOutOfRange) {
    auto p = makePicker();
    p->selectValue(1, 5);
    p->selectValue(2, 3, true);
    loop.advanceBy(500);
    p->selectValue(0, 32);
    p->selectValue(0, 0);
    p->selectValue(3, 1);
    EXPECT_EQ(labels(*p), (std::vector<std::string>{"23#23", "May#5", "2028#3"}));
    EXPECT_EQ(selections, 0);

    // After selectValue the wheel still spins from the picked row.
    drag({130, 200}, {130, 200 - 64}, 10, 10, 200);
    loop.advanceBy(500);
    EXPECT_EQ(labels(*p)[1], "June#6");
}

// --------------------------------------------------------------------------------------
// Button

TEST_F(ControlsTest, ButtonPressesAndReleasesOnlyOnItself) {
    std::vector<std::string> calls;
    ButtonOptions o;
    o.label = "OK";
    o.width = 200;
    o.height = 100;
    o.onPress = [&] { calls.push_back("press"); };
    o.onRelease = [&] { calls.push_back("release"); };
    auto b = place(Button::create(o), 100, 100);

    down(150, 150);
    EXPECT_TRUE(b->isPressed());
    up(150, 150);
    down(150, 150);
    move(500, 500);
    EXPECT_FALSE(b->isPressed());
    up(500, 500);
    b->setEnabled(false);
    down(150, 150);
    up(150, 150);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release", "press"}));
    EXPECT_EQ(b->label(), "OK");
}

}  // namespace
}  // namespace sw
