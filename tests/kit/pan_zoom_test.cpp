// Pan, zoom and fling by tables: the frame's clamp and steps under both fits, the touch table,
// the pinch and the fling.

#include "kit/pan_zoom.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using stenwald::Fling;
using stenwald::Pinch;
using stenwald::TouchTable;
using stenwald::ZoomFrame;
using Fit = ZoomFrame::Fit;

// Tolerance for scales and positions that come out of several multiplications; values reached in
// one step are compared more strictly.
constexpr double kEps = 1e-6;

enum Op { Clamp, In, Out };

// One row of the table: the fit, the scale and position before, the operation with its factor, and
// the scale and position expected after. Clamp takes no factor, so its rows hold 0 there.
struct FrameCase {
    const char* what;
    Fit fit;
    double s, x, y;
    Op op;
    double f;
    double s2, x2, y2;
};

// A map of 1200 x 1600 covers a 720 x 1280 screen from 0.8; a picture of 1000 x 800 fits in it
// at 0.72 (its width), 1000 x 576 high, centred at 640.
TEST(ZoomFrame, ClampAndStepsByTable) {
    // A step of 1.25 moves the position by a quarter of its distance from the centre, outwards for
    // In and inwards for Out. From 100 with the centre at 360 that is 65, hence 35 and 165. Out
    // therefore multiplies the distance by 0.75, not by 1 / 1.25, although the scale is divided: 2
    // becomes 1.6. For the clamp, a map 1200 wide at scale 1 may have its centre from 720 - 600 =
    // 120 to 600.
    const FrameCase cases[] = {
        {"cover: below the floor, to the covering scale, centre kept inside", Fit::Cover, 0.5, 900, 100,
         Clamp, 0, 0.8, 480, 640},
        {"cover: an edge may not come inside the screen", Fit::Cover, 1, 1000, -500, Clamp, 0, 1, 600, 480},
        {"cover: zoom in about the centre", Fit::Cover, 1, 360, 640, In, 1.25, 1.25, 360, 640},
        {"cover: zoom in moves the position by the factor", Fit::Cover, 1, 100, 640, In, 1.25, 1.25, 35, 640},
        {"cover: 2.9 x 1.25 caps at 3, the position moves by the full factor", Fit::Cover, 2.9, 400, 700, In,
         1.25, 3, 410, 715},
        {"cover: at 3 nothing happens", Fit::Cover, 3, 400, 700, In, 1.25, 3, 400, 700},
        {"cover: zoom out floors at the covering scale and clamps", Fit::Cover, 0.9, 400, 640, Out, 1.25, 0.8,
         390, 640},
        {"cover: at the covering scale nothing happens, not even a clamp", Fit::Cover, 0.8, 1000, 640, Out,
         1.25, 0.8, 1000, 640},
        {"cover: zoom out moves the position towards the centre", Fit::Cover, 2, 100, 640, Out, 1.25, 1.6,
         165, 640},
        {"contain: below the fitted scale, back to it and centred", Fit::Contain, 0.5, 100, 100, Clamp, 0,
         0.72, 360, 640},
        {"contain: larger than the screen, no edge inside it", Fit::Contain, 2, 2000, 640, Clamp, 0, 2, 1000,
         640},
        {"contain: lower than the screen, centred on that axis; wider, no edge inside", Fit::Contain, 1, 100,
         100, Clamp, 0, 1, 220, 640},
        {"contain: a step in zooms the scale alone", Fit::Contain, 1, 100, 900, In, 1.25, 1.25, 100, 900},
        {"contain: a step in caps at 3", Fit::Contain, 2.9, 360, 640, In, 1.25, 3, 360, 640},
        {"contain: a step out floors at the fitted scale and clamps", Fit::Contain, 0.8, 100, 900, Out, 1.25,
         0.72, 360, 640},
        {"contain: at the fitted scale a step out does nothing", Fit::Contain, 0.72, 100, 900, Out, 1.25,
         0.72, 100, 900},
    };
    for (const auto& c : cases) {
        ZoomFrame f{.fit = c.fit, .s = c.s, .x = c.x, .y = c.y};
        // The picture's size follows from the fit. The screen's size is not set, so the expected
        // values rely on the frame's default of 720 x 1280.
        f.w = c.fit == Fit::Cover ? 1200 : 1000;
        f.h = c.fit == Fit::Cover ? 1600 : 800;
        if (c.op == Clamp) f.clamp();
        if (c.op == In) f.zoomIn(c.f);
        if (c.op == Out) f.zoomOut(c.f);
        EXPECT_NEAR(f.s, c.s2, kEps) << c.what;
        EXPECT_NEAR(f.x, c.x2, kEps) << c.what;
        EXPECT_NEAR(f.y, c.y2, kEps) << c.what;
    }
}

TEST(ZoomFrame, ResetAndTheLargestScale) {
    // On a turned screen the width decides the covering scale: 1280 / 1200 is about 1.067, while
    // 720 / 1600 is just 0.45. The map is centred at half of each side.
    ZoomFrame map{.w = 1200, .h = 1600, .W = 1280, .H = 720};
    map.reset();
    EXPECT_DOUBLE_EQ(map.s, 1280.0 / 1200.0);
    EXPECT_DOUBLE_EQ(map.x, 640);
    EXPECT_DOUBLE_EQ(map.y, 360);
    // A picture so small that it fits only above 3 stays fitted: no step in or out moves it.
    ZoomFrame tiny{.fit = Fit::Contain, .w = 100, .h = 80};
    tiny.reset();
    // Fitting takes the smaller of 720 / 100 = 7.2 and 1280 / 80 = 16. As 7.2 is above the usual
    // cap of 3, it serves as both the smallest and the largest scale.
    EXPECT_DOUBLE_EQ(tiny.s, 7.2);
    EXPECT_DOUBLE_EQ(tiny.largestScale(), 7.2);
    tiny.zoomIn(1.25);
    tiny.zoomOut(1.25);
    EXPECT_DOUBLE_EQ(tiny.s, 7.2);
    // Under Cover the cap stays at 3, even for a picture this small, which would need 16 to cover
    // the default screen.
    EXPECT_DOUBLE_EQ((ZoomFrame{.fit = Fit::Cover, .w = 100, .h = 80}.largestScale()), 3);
}

TEST(TouchTable, FingersInTheOrderTheyCame) {
    TouchTable t;
    t.down(4, 10, 10, false);
    t.down(2, 50, 10, false);
    t.down(4, 99, 99, false);  // already down: stays as it was
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].id, 4);
    EXPECT_EQ(t[0].x, 10);
    EXPECT_DOUBLE_EQ(t.spread(), 40);
    // The last argument decides what a repeated down does: false keeps the stored place, true
    // overwrites it. The fingers are now at (10, 40) and (50, 10), so the spread is the straight
    // distance, the root of 40² + 30², which is 50.
    t.down(4, 10, 40, true);  // the map's rule: a finger down again is where it is now
    EXPECT_DOUBLE_EQ(t.spread(), 50);
    EXPECT_TRUE(t.move(2, 10, 10));
    EXPECT_DOUBLE_EQ(t.spread(), 30);
    EXPECT_FALSE(t.move(7, 0, 0)) << "a finger that is not in the table";
    t.up(4);
    EXPECT_EQ(t.size(), 1u);
    // With fewer than two fingers there is no distance to measure, and the spread is 0.
    EXPECT_EQ(t.spread(), 0);
    t.up(9);
    t.clear();
    EXPECT_TRUE(t.empty());
}

TEST(Pinch, EachMoveComparesWithTheLastDistance) {
    struct Case {
        const char* what;
        std::optional<double> last;
        std::vector<double> distances;
        // A step answers +1 to zoom in, -1 to zoom out and 0 for neither. In the first case the
        // second 110 equals the one before and still gives +1: a distance that has not shrunk
        // counts as zooming in.
        std::vector<int> zooms;
    } cases[] = {
        {"the first distance zooms nothing", std::nullopt, {100, 120, 110, 110}, {0, +1, -1, +1}},
        {"a pinch that starts from 0 zooms in at once (the map after its build)", 0.0, {100, 90}, {+1, -1}},
    };
    for (const auto& c : cases) {
        Pinch p{.last = c.last};
        std::vector<int> zooms;
        for (double d : c.distances) zooms.push_back(p.step(d));
        EXPECT_EQ(zooms, c.zooms) << c.what;
        EXPECT_TRUE(p.pinching);
        p.release();
        EXPECT_FALSE(p.pinching);
        // The release also forgets the last distance. Were it kept, 50 would count as smaller than
        // the 110 or 90 before it and give -1.
        EXPECT_EQ(p.step(50), 0) << "after a release the pinch starts over";
    }
}

TEST(Fling, SpeedFromTheTouchAndATenthLessEachStep) {
    Fling fling;
    // The arguments are the distance moved on both axes, the duration of the touch and the length
    // of a step, so the speed is per step: 100 / 200 x 20 = 10.
    fling.start(100, -50, 200, 20);  // 0.5 and -0.25 units per ms
    EXPECT_DOUBLE_EQ(fling.vx, 10);
    EXPECT_DOUBLE_EQ(fling.vy, -5);
    double x = 0, y = 0, vx = 10, vy = -5;
    int steps = 0;
    bool going = true;
    // The limit of 100 keeps the test from hanging should the glide not end.
    while (going && steps < 100) {
        // Starting from 0 makes a step that does not call back fail the comparison with the
        // expected speed.
        double movedX = 0, movedY = 0;
        going = fling.step([&](double dx, double dy) { movedX = dx, movedY = dy; });
        x += movedX;
        y += movedY;
        ASSERT_NEAR(movedX, vx, kEps);
        ASSERT_NEAR(movedY, vy, kEps);
        // The speed drops after the move, so the first step covers the full 10, the second 9 and
        // the third 8.1.
        vx *= 0.9;
        vy *= 0.9;
        ++steps;
    }
    // 10 x 0.9^44 < 0.1 <= 10 x 0.9^43; the glide ends when both speeds are below a tenth.
    EXPECT_EQ(steps, 44);
    EXPECT_LT(std::abs(fling.vx), 0.1);
    // The way covered is the sum of a geometric series, a little over 99 after 44 steps; without
    // the cut-off it would approach 100.
    EXPECT_NEAR(x, 10 * (1 - std::pow(0.9, 44)) / 0.1, 1e-6);
    // A touch that ends in the millisecond it began (or before) starts none.
    fling.start(100, 100, 0, 20);
    // Dividing by a duration of 0 gives no usable speed, and a negative one would send the glide
    // backwards.
    EXPECT_FALSE(fling.going());
    fling.start(100, 100, -5, 20);
    EXPECT_EQ(fling.vx, 0);
}

TEST(Fling, ThroughTheFrameTheClampStopsTheMapAtItsEdge) {
    ZoomFrame g{.w = 1200, .h = 1600, .s = 0.8, .x = 360, .y = 640};
    Fling far{.vx = 500, .vy = 0};
    // The clamp runs inside the move itself. The step alone would put the centre at 860, but at
    // scale 0.8 the map is 960 wide, so its left edge meets the screen's when the centre is at
    // 480.
    far.step([&](double dx, double dy) {
        g.x += dx;
        g.y += dy;
        g.clamp();
    });
    EXPECT_DOUBLE_EQ(g.x, 480);
}

}  // namespace
