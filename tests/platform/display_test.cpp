/*
 * Checks how display objects turn position, anchor, scale and rotation into on-screen bounds and
 * hit areas, and how groups, images, text and listeners behave around that. Transforms compose
 * from child to parent, so the tests nest rectangles in groups and containers and compare the
 * result with hand-worked numbers. Tests that read image sizes, text metrics, console output or a
 * stage root create a fake platform first; the others run on detached objects.
 */
#include <gtest/gtest.h>

#include "support/fake_platform.hpp"

namespace sw {
namespace {

// The tolerance absorbs the rounding left by rotations, whose sines and cosines are not exact in
// floating point.
void expectBounds(const Bounds& b, double l, double t, double r, double bo, const std::string& what) {
    // Every table row fails on the same four lines below, so the trace text is what tells which
    // row broke.
    SCOPED_TRACE(what);
    EXPECT_NEAR(b.left, l, 1e-9);
    EXPECT_NEAR(b.top, t, 1e-9);
    EXPECT_NEAR(b.right, r, 1e-9);
    EXPECT_NEAR(b.bottom, bo, 1e-9);
}

// A 40 x 20 rectangle placed in various parents with various anchors, scales and rotations.
TEST(DisplayTransforms, ContentBoundsTable) {
    // The expected box is in content coordinates: left, top, right, bottom, with y growing
    // downwards.
    struct Case {
        const char* what;
        // The builder must attach its tree to the root itself. The object it returns may sit
        // deeper than the one inserted there, as the nested rows do.
        std::function<DisplayObjectPtr(Group& root)> build;  // returns the measured object
        Bounds expected;
    };
    const Case cases[] = {
        {"centre anchor", [](Group& root) {
             auto r = Rectangle::create(100, 200, 40, 20);
             root.insert(r);
             return r;
         }, {80, 190, 120, 210}},
        {"top-left anchor", [](Group& root) {
             auto r = Rectangle::create(100, 200, 40, 20);
             r->anchorX = r->anchorY = 0;
             root.insert(r);
             return r;
         }, {100, 200, 140, 220}},
        {"bottom-right anchor, xScale 2", [](Group& root) {
             auto r = Rectangle::create(100, 200, 40, 20);
             r->anchorX = r->anchorY = 1;
             // The doubled width of 80 grows away from the anchor, so the right edge stays at 100
             // and the left lands at 20.
             r->xScale = 2;
             root.insert(r);
             return r;
         }, {20, 180, 100, 200}},
        {"rotated 90 about its centre", [](Group& root) {
             auto r = Rectangle::create(100, 200, 40, 20);
             // A quarter turn swaps the half extents 20 and 10 around (100, 200), giving 90 to 110
             // across and 180 to 220 down.
             r->rotation = 90;
             root.insert(r);
             return r;
         }, {90, 180, 110, 220}},
        {"rotated 90 clockwise about its top-left corner", [](Group& root) {
             auto r = Rectangle::create(100, 200, 40, 20);
             r->anchorX = r->anchorY = 0;
             // Clockwise with y down sends a local (x, y) to (-y, x): the height of 20 reaches
             // left from 100 to 80, and the width of 40 reaches down from 200 to 240.
             r->rotation = 90;
             root.insert(r);
             return r;
         }, {80, 200, 100, 240}},
        {"in a scaled group (group anchors are ignored)", [](Group& root) {
             auto g = Group::create();
             g->x = 10;
             g->y = 20;
             g->xScale = g->yScale = 2;
             // Left is 10 + 2 * 5 = 20 and top is 20 + 2 * 5 = 30. Had the group's anchor counted,
             // the box would shift by the children's extent.
             g->anchorX = g->anchorY = 1;
             auto r = Rectangle::create(5, 5, 40, 20);
             r->anchorX = r->anchorY = 0;
             g->insert(r);
             root.insert(g);
             return r;
         }, {20, 30, 100, 70}},
        {"in a rotated group", [](Group& root) {
             auto g = Group::create();
             g->x = 100;
             g->y = 100;
             // The child's offset turns with its parent: local x 10 to 50 becomes y 110 to 150,
             // and local y 0 to 20 becomes x 100 down to 80.
             g->rotation = 90;
             auto r = Rectangle::create(10, 0, 40, 20);
             r->anchorX = r->anchorY = 0;
             g->insert(r);
             root.insert(g);
             return r;
         }, {80, 110, 100, 150}},
        {"in a centre-anchored container (children from its top-left)", [](Group& root) {
             // The default centre anchor puts the container's top-left at (200 - 50, 300 - 25) =
             // (150, 275), which is where child coordinates start.
             auto c = Container::create(100, 50);
             c->x = 200;
             c->y = 300;
             auto r = Rectangle::create(0, 0, 40, 20);
             r->anchorX = r->anchorY = 0;
             c->insert(r);
             root.insert(c);
             return r;
         }, {150, 275, 190, 295}},
        {"in a half-width container inside a moved group", [](Group& root) {
             auto g = Group::create();
             g->x = 7;
             auto c = Container::create(100, 50);
             c->anchorX = c->anchorY = 0;
             // The scale applies to the child's offset as well as its width: 7 + 0.5 * 20 = 17,
             // then 0.5 * 40 = 20 more to reach 37.
             c->xScale = 0.5;
             auto r = Rectangle::create(20, 0, 40, 20);
             r->anchorX = r->anchorY = 0;
             c->insert(r);
             g->insert(c);
             root.insert(g);
             return r;
         }, {17, 0, 37, 20}},
        {"a group's bounds are its children's", [](Group& root) {
             auto g = Group::create();
             g->x = 50;
             // The children together span x 0 to 70 and y 0 to 60, so the right edge is 50 + 2 *
             // 70 = 190.
             g->xScale = 2;
             auto a = Rectangle::create(0, 0, 40, 20);
             a->anchorX = a->anchorY = 0;
             auto b = Rectangle::create(30, 40, 40, 20);
             b->anchorX = b->anchorY = 0;
             g->insert(a);
             g->insert(b);
             root.insert(g);
             return g;
         }, {50, 0, 190, 60}},
        {"a container's bounds are its box, not its children", [](Group& root) {
             auto c = Container::create(100, 50);
             c->anchorX = c->anchorY = 0;
             c->insert(Rectangle::create(500, 500, 40, 20));
             root.insert(c);
             return c;
         }, {0, 0, 100, 50}},
        {"an empty group is a zero box at its origin", [](Group& root) {
             auto outer = Group::create();
             outer->x = 5;
             auto g = Group::create();
             g->x = 10;
             g->y = 20;
             outer->insert(g);
             root.insert(outer);
             return g;
         }, {15, 20, 15, 20}},
    };
    for (const auto& c : cases) {
        // A fresh platform per row keeps one row's objects out of the next row's stage.
        test::FakePlatform fake;
        auto object = c.build(fake.stage.root());
        expectBounds(object->contentBounds(), c.expected.left, c.expected.top, c.expected.right, c.expected.bottom,
                     c.what);
    }
}

// A group's size is measured in its own coordinates: a child's scale counts, the group's own does
// not. Here b spans x 30 to 50 because of its xScale of 2, so the width is 50 and not 150.
TEST(DisplayTransforms, GroupSizeIsChildrenExtentUnscaled) {
    auto g = Group::create();
    g->xScale = 3;
    auto a = Rectangle::create(0, 0, 10, 10);
    a->anchorX = a->anchorY = 0;
    auto b = Rectangle::create(30, 40, 10, 10);
    b->anchorX = b->anchorY = 0;
    b->xScale = 2;
    g->insert(a);
    g->insert(b);
    EXPECT_DOUBLE_EQ(g->width(), 50);
    EXPECT_DOUBLE_EQ(g->height(), 50);
    // Removal shrinks the extent at once. The local pointer still owns b, so its parent can be
    // read afterwards.
    b->removeSelf();
    EXPECT_DOUBLE_EQ(g->width(), 10);
    EXPECT_EQ(b->parent(), nullptr);
}

// Uneven scales combined with rotations at both levels make the order of operations matter, so an
// inverse applied in the wrong order would not return to the starting point.
TEST(DisplayTransforms, LocalAndContentRoundTrip) {
    auto g = Group::create();
    g->x = 30;
    g->y = -12;
    g->rotation = 33;
    g->xScale = 1.5;
    auto r = Rectangle::create(4, 9, 60, 30);
    r->rotation = -70;
    r->yScale = 0.25;
    r->anchorX = 0.2;
    g->insert(r);
    const Point local{13, 7};
    const Point back = r->contentToLocal(r->localToContent(local));
    EXPECT_NEAR(back.x, local.x, 1e-9);
    EXPECT_NEAR(back.y, local.y, 1e-9);
}

TEST(DisplayHitTest, RotatedBoxAndCollapsedScale) {
    auto r = Rectangle::create(100, 100, 50, 50);
    r->rotation = 45;  // a diamond reaching 35.36 units from the centre along the axes
    EXPECT_TRUE(r->hitTest(100, 100));
    EXPECT_TRUE(r->hitTest(130, 100));
    // Each offset is 20, and 20 + 20 = 40 exceeds the diamond's reach of 35.36, while the point at
    // offset 30 along one axis is within it.
    EXPECT_FALSE(r->hitTest(120, 120));  // inside the unrotated box, outside the diamond
    r->rotation = 0;
    // A zero scale has no inverse to map the point back with, so the hit must fail even at the
    // exact centre.
    r->xScale = 0;
    EXPECT_FALSE(r->hitTest(100, 100));
}

TEST(DisplayHitTest, VisibilityAndAlphaOfAncestors) {
    auto outer = Group::create();
    auto inner = Group::create();
    auto r = Rectangle::create(0, 0, 10, 10);
    inner->insert(r);
    outer->insert(inner);
    EXPECT_TRUE(r->isHitTestable());
    inner->alpha = 0;
    EXPECT_FALSE(r->isHitTestable());
    EXPECT_FALSE(outer->hitTest(0, 0));
    // Only an alpha of zero blocks hits; a nearly transparent ancestor still lets them through.
    inner->alpha = 0.01;
    EXPECT_TRUE(r->isHitTestable());
    EXPECT_TRUE(outer->hitTest(0, 0));
    outer->isVisible = false;
    EXPECT_FALSE(r->isHitTestable());
}

TEST(DisplayHitTest, ContainerClipsItsChildren) {
    auto c = Container::create(100, 100);
    c->anchorX = c->anchorY = 0;
    auto r = Rectangle::create(150, 50, 100, 20);  // from x 100 to 200: half outside
    c->insert(r);
    // The child starts at x 100, so this hit comes from the container's own box. The next point is
    // inside the child but beyond the box, and depends on clipping.
    EXPECT_TRUE(c->hitTest(50, 50));
    EXPECT_FALSE(c->hitTest(150, 50));
    c->clip = false;
    EXPECT_TRUE(c->hitTest(150, 50));
}

TEST(DisplayGroup, InsertMovesAndOrders) {
    auto a = Group::create();
    auto b = Group::create();
    auto r1 = Rectangle::create(0, 0, 1, 1);
    auto r2 = Rectangle::create(0, 0, 1, 1);
    auto r3 = Rectangle::create(0, 0, 1, 1);
    a->insert(r1);
    a->insert(r2);
    a->insert(r3);
    // Front is the last index and back is index 0, counted from zero.
    r1->toFront();
    EXPECT_EQ(a->indexOf(r1.get()), 2u);
    r1->toBack();
    EXPECT_EQ(a->indexOf(r1.get()), 0u);
    a->insert(1, r3);  // re-inserting in the same group moves it
    EXPECT_EQ(a->numChildren(), 3u);
    EXPECT_EQ(a->child(1), r3);
    b->insert(r2);  // moving to another parent takes it out of the first
    EXPECT_EQ(a->numChildren(), 2u);
    EXPECT_EQ(r2->parent(), b.get());
    auto nested = Group::create();
    a->insert(nested);
    // Inserting a group into itself or into its own descendant would form a cycle, so both must
    // throw.
    EXPECT_THROW(a->insert(a), std::invalid_argument);
    EXPECT_THROW(nested->insert(a), std::invalid_argument);
    b.reset();  // a destroyed parent leaves no dangling parent pointer behind
    EXPECT_EQ(r2->parent(), nullptr);
}

TEST(DisplayImage, SizeFromGraphicsAndMissingPicture) {
    test::FakePlatform fake;
    // The size has to be registered before the image is created, since the load result is checked
    // straight after.
    fake.graphics.images["obrazki/a.png"] = {320, 200};
    auto img = Image::create("obrazki/a.png");
    EXPECT_TRUE(img->isLoaded());
    EXPECT_DOUBLE_EQ(img->width(), 320);
    EXPECT_DOUBLE_EQ(img->height(), 200);
    Json node;
    img->describe(node);
    EXPECT_EQ(node["image"], "obrazki/a.png");
    EXPECT_FALSE(node.contains("folder"));

    // A missing picture does not throw: the object exists with zero size, and the failure shows in
    // isLoaded and on the console.
    auto missing = Image::create("brak.png", Folder::Documents);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_DOUBLE_EQ(missing->width(), 0);
    EXPECT_TRUE(fake.console.contains("WARNING: Failed to find image: brak.png"));
    Json m;
    missing->describe(m);
    EXPECT_EQ(m["folder"], "documents");
}

TEST(DisplayText, MeasuresLazilyAndRemeasuresOnChange) {
    test::FakePlatform fake;
    TextOptions o;
    o.text = "abcd";
    o.fontSize = 20;
    o.font = "Roboto-Bold";
    auto t = Text::create(o);
    // Creation measures nothing. The first size query measures once, and the height then comes
    // from the same cached result.
    EXPECT_EQ(fake.graphics.measureCalls, 0);
    EXPECT_DOUBLE_EQ(t->width(), 40);
    EXPECT_DOUBLE_EQ(t->height(), 24);
    EXPECT_EQ(fake.graphics.measureCalls, 1);
    t->setText("abcdef");
    // Two changes before the next query cost a single measurement: 6 characters at half of size 10
    // give 30.
    t->setFontSize(10);
    EXPECT_DOUBLE_EQ(t->width(), 30);
    EXPECT_EQ(fake.graphics.measureCalls, 2);
    t->setText("abcdef");  // unchanged: the cached size stands
    EXPECT_DOUBLE_EQ(t->height(), 12);
    EXPECT_EQ(fake.graphics.measureCalls, 2);

    o.width = 100;  // wrapped at 20 units: 10 characters a line
    // The options still hold font size 20, as the setters changed only the text object. Three
    // lines of 24 make the height 72, and the width reported is the wrap width.
    o.text = "aaaaaaaaaa bbbbbbbbbb cccc";
    auto wrapped = Text::createEmbossed(o);
    EXPECT_EQ(wrapped->typeName(), "embossedText");
    EXPECT_DOUBLE_EQ(wrapped->width(), 100);
    EXPECT_DOUBLE_EQ(wrapped->height(), 72);

    Json node;
    t->fill = {1, 0, 0, 1};
    t->describe(node);
    EXPECT_EQ(node["text"], "abcdef");
    EXPECT_EQ(node["font"], "Roboto-Bold");
    EXPECT_EQ(node["size"], 10);
    EXPECT_EQ(node["fill"], Json::array({1, 0, 0, 1}));
}

TEST(DisplayListeners, DisconnectAndLateAdditions) {
    auto r = Rectangle::create(0, 0, 10, 10);
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and disconnects it
    // while the dispatch is running.
    Connection second;
    Connection first = r->addTapListener([&](const TapEvent&) {
        calls.push_back("first");
        second.disconnect();  // removed during the dispatch: not called afterwards
        // The returned connection is dropped, yet the listener stays registered, as the second
        // dispatch shows. It is not called in the dispatch that added it.
        r->addTapListener([&](const TapEvent&) {
            calls.push_back("late");
            return false;
        });
        return false;
    });
    second = r->addTapListener([&](const TapEvent&) {
        calls.push_back("second");
        return false;
    });
    EXPECT_FALSE(r->notifyTap({}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Left connected, the first listener would run again and add another late one on each
    // dispatch.
    first.disconnect();
    first.disconnect();  // twice is fine
    calls.clear();
    r->notifyTap({});
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_TRUE(r->hasTapListeners());
    EXPECT_FALSE(r->hasTouchListeners());
    // A connection outliving its object disconnects harmlessly.
    Connection c = r->addTouchListener([](const TouchEvent&) { return true; });
    r.reset();
    c.disconnect();
}

}  // namespace
}  // namespace sw
