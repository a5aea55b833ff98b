// The layout helpers' formulas and the text factories, on a bare headless platform (no
// screen shown) of a chosen size and platform name.

#include "frame/layout.hpp"

#include <gtest/gtest.h>

#include "frame/frame_fixture.hpp"
#include "frame/globals.hpp"

namespace {

using namespace stenwald;

// A bare platform of width x height content units, named platformName.
struct Bare {
    // Size and platform name are set before start(), so they are already in force when the
    // platform starts. The bare hooks load no globals, which means the helpers tested here have to
    // work from the platform alone.
    explicit Bare(double width = 720, double height = 1280, const std::string& platformName = "Android")
        : driver(frame_test::bareHooks()) {
        driver.size(width, height);
        driver.setPlatformName(platformName);
        driver.start();
    }
    // Owns the running platform, so a test must keep its Bare alive while it calls helpers that
    // read the screen size or the platform name.
    sw::Driver driver;
};

// Makes a w x h rectangle and then sets position and scales directly, so the displayed size is w *
// xs by h * ys. The caller has to hold the returned pointer, because the helpers under test
// receive raw pointers.
sw::RectanglePtr box(double x, double y, double w, double h, double xs = 1, double ys = 1) {
    auto r = sw::Rectangle::create(0, 0, w, h);
    r->x = x;
    r->y = y;
    r->xScale = xs;
    r->yScale = ys;
    return r;
}

TEST(Layout, UkladHIsTheLandscapeTest) {
    // The cases enclose the limit closely: 936 / 720 is exactly 1.3 and still counts as portrait,
    // while 937 / 720 is just above it and is landscape. A square, or a screen slightly wider than
    // high, is therefore not landscape.
    struct Case {
        double w, h;
        bool landscape;
    } cases[] = {
        {720, 1280, false}, {1280, 720, true}, {936, 720, false}, {937, 720, true}, {720, 720, false}};
    for (const auto& c : cases) {
        Bare bare(c.w, c.h);
        EXPECT_EQ(ukladH(), c.landscape) << c.w << " x " << c.h;
    }
}

TEST(Layout, DisplayedSizesAndScales) {
    Bare bare;
    // Displayed size is the unscaled size times the scale: 200 * 1.5 = 300 wide and 100 * 0.5 = 50
    // high.
    auto a = box(0, 0, 200, 100, 1.5, 0.5);
    EXPECT_DOUBLE_EQ(widthScale(a.get()), 300);
    EXPECT_DOUBLE_EQ(heightScale(a.get()), 50);
    EXPECT_EQ(widthScale(nullptr), 0);
    EXPECT_EQ(heightScale(nullptr), 0);
    EXPECT_EQ(widthScale(box(0, 0, 0, 0, 3, 3).get()), 0);

    auto b = box(0, 0, 10, 10);
    // The first argument is the source and the second receives both scales, kept separate for x
    // and y.
    ustawSkaleZObiektu(a.get(), b.get());
    EXPECT_EQ(b->xScale, 1.5);
    EXPECT_EQ(b->yScale, 0.5);
    ustawSkale(b.get(), 0.25);
    EXPECT_EQ(b->xScale, 0.25);
    EXPECT_EQ(b->yScale, 0.25);
    // A missing object on either side makes the call do nothing; b must still have the 0.25 set
    // above.
    ustawSkale(nullptr, 2);
    ustawSkaleZObiektu(nullptr, b.get());
    ustawSkaleZObiektu(a.get(), nullptr);
    EXPECT_EQ(b->xScale, 0.25);

    // The arguments are the current height and then the wanted one: 50 / 200 = 0.25.
    EXPECT_DOUBLE_EQ(wyliczScaleDoWysokosci(200, 50), 0.25);
}

TEST(Layout, UstawSkaleEkranUkladFillsTheScreenOrHalfOfIt) {
    {
        Bare portrait(720, 1280);
        // The width decides the scale, 720 / 360 = 2, and it is applied to both axes. The uneven
        // starting scales 1 and 3 show that the old values are replaced, not multiplied.
        auto pic = box(0, 0, 360, 100, 1, 3);
        ustawSkaleEkranUklad(pic.get());
        EXPECT_DOUBLE_EQ(pic->xScale, 2);
        EXPECT_DOUBLE_EQ(pic->yScale, 2);
        // Must return without touching anything; there is no result to check.
        ustawSkaleEkranUklad(nullptr);
    }
    {
        Bare landscape(1280, 720);
        auto pic = box(0, 0, 320, 100);
        ustawSkaleEkranUklad(pic.get());
        EXPECT_DOUBLE_EQ(pic->xScale, 2);  // half of 1280
        EXPECT_DOUBLE_EQ(pic->yScale, 2);
        // A picture that could not be read (no width) keeps its scales instead of infinity.
        auto missing = box(0, 0, 0, 0);
        ustawSkaleEkranUklad(missing.get());
        EXPECT_EQ(missing->xScale, 1);
    }
}

TEST(Layout, CalculateScale) {
    // w x h is the picture, W x H the box and s the expected scale. Which side is fitted depends
    // on how both dimensions compare with the box, so the result does not always fit: 400 x 380 in
    // 1000 x 400 is scaled by 1000 / 400 = 2.5 and becomes 950 high.
    struct Case {
        double w, h, W, H, s;
    } cases[] = {
        {800, 600, 400, 1000, 0.5},          // wider than the box, not taller: fit the width
        {800, 600, 1000, 400, 400.0 / 600},  // narrower and taller: fit the height
        {600, 800, 400, 300, 0.375},         // wider and taller, portrait picture: fit the height
        {800, 600, 400, 300, 0.5},           // wider and taller, landscape picture: fit the width
        {600, 600, 400, 300, 400.0 / 600},   // wider and taller, square: fit the width
        {400, 380, 1000, 400, 2.5},          // narrower and lower, landscape: fit the width (overflows)
        {380, 400, 1000, 500, 1.25},         // narrower and lower, portrait: fit the height
        {300, 400, 500, 400, 1},             // narrower, equal height: no rule
        {400, 300, 400, 300, 1},             // the box's own size
        {400, 300, 200, 500, 0.5},           // wider, lower: rule 1 with W / w
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(calculateScale(c.w, c.h, c.W, c.H), c.s)
            << c.w << "x" << c.h << " in " << c.W << "x" << c.H;
}

TEST(Layout, UstawObiektObokPlacesEdgeToEdgeWithCentresAligned) {
    Bare bare;
    // Positions are centres, so the distance is half of both displayed sizes. For "P" that is (200
    // + 50) / 2 = 125, giving x = 425; for "D" it is (80 + 20) / 2 = 50, giving y = 550. Only one
    // axis moves away from a's centre, and an unknown or empty letter leaves b where it was.
    struct Case {
        const char* letter;
        double x, y;
    } cases[] = {
        // a: 100 x 40 at (300, 500), scaled 2 -> 200 x 80; b: 50 x 20 scaled 1 at (7, 9)
        {"P", 300 + (200 + 50) / 2.0, 500},
        {"L", 300 - (200 + 50) / 2.0, 500},
        {"G", 300, 500 - (80 + 20) / 2.0},
        {"D", 300, 500 + (80 + 20) / 2.0},
        {"X", 7, 9},
        {"", 7, 9},
    };
    for (const auto& c : cases) {
        // New boxes for each case, because the call moves b and a leftover position could hide a
        // letter that does nothing.
        auto a = box(300, 500, 100, 40, 2, 2);
        auto b = box(7, 9, 50, 20);
        ustawObiektObok(a.get(), b.get(), c.letter);
        EXPECT_DOUBLE_EQ(b->x, c.x) << c.letter;
        EXPECT_DOUBLE_EQ(b->y, c.y) << c.letter;
        // Either object may be null; the calls only have to return.
        ustawObiektObok(nullptr, b.get(), c.letter);
        ustawObiektObok(a.get(), nullptr, c.letter);
    }
}

TEST(Layout, UstawObiektObok2StacksEdgeAnchoredObjects) {
    Bare bare;
    // Here the coordinates are treated as edges, so full sizes are used instead of halves. "P"
    // adds a's displayed width, 300 + 200 = 500, while "L" subtracts b's own width, 300 - 50 =
    // 250. "G" and "D" both shift by b's height of 20, although a is displayed 80 high.
    struct Case {
        const char* letter;
        double x, y;
    } cases[] = {
        // a: 200 x 80 displayed at (300, 500); b: 50 x 20
        {"P", 300 + 200, 500}, {"L", 300 - 50, 500},
        {"G", 300, 500 - 20},  {"D", 300, 500 + 20},  // b's own height, not a's
        {"Q", 7, 9},
    };
    for (const auto& c : cases) {
        auto a = box(300, 500, 100, 40, 2, 2);
        auto b = box(7, 9, 50, 20);
        ustawObiektObok2(a.get(), b.get(), c.letter);
        EXPECT_DOUBLE_EQ(b->x, c.x) << c.letter;
        EXPECT_DOUBLE_EQ(b->y, c.y) << c.letter;
    }
}

TEST(Layout, ObiektDoEkranuPinsToScreenEdges) {
    // Half the displayed size keeps the whole object on the screen: the left edge gives x = 100 /
    // 2 = 50 and the right one 720 - 50 = 670; the bottom gives y = 1280 - 30 = 1250. An axis
    // without a letter keeps its coordinate, and for opposite letters the order of application
    // decides, not the order in the string.
    struct Case {
        const char* letters;
        double x, y;
    } cases[] = {
        // object 100 x 60 displayed (scale 2 of 50 x 30) at (7, 9); screen 720 x 1280
        {"LG", 50, 30},  {"PD", 670, 1250}, {"LD", 50, 1250},
        {"PG", 670, 30}, {"L", 50, 9},      {"PL", 50, 9},  // "L" is applied after "P"
        {"DG", 7, 1250},                                    // "D" after "G"
        {"xyz", 7, 9},
    };
    Bare bare;
    for (const auto& c : cases) {
        auto o = box(7, 9, 50, 30, 2, 2);
        obiektDoEkranu(o.get(), c.letters);
        EXPECT_DOUBLE_EQ(o->x, c.x) << c.letters;
        EXPECT_DOUBLE_EQ(o->y, c.y) << c.letters;
    }
    obiektDoEkranu(nullptr, "LG");
}

TEST(Layout, ObiektDoEkranuUsesTheCurrentContentSize) {
    Bare landscape(1280, 720);
    // Unscaled, so the halves are 50 and 20: x = 1280 - 50 = 1230 and y = 720 - 20 = 700.
    auto o = box(0, 0, 100, 40);
    obiektDoEkranu(o.get(), "PD");
    EXPECT_DOUBLE_EQ(o->x, 1230);
    EXPECT_DOUBLE_EQ(o->y, 700);
}

TEST(Layout, UstawNaObiekciePlacesByFractionsOfTheDisplayedSize) {
    Bare bare;
    auto a = box(360, 640, 200, 100, 2, 1);  // 400 x 100 displayed
    auto b = box(0, 0, 10, 10);
    // The fractions are measured from a's centre and multiplied by its displayed size: -0.45 * 400
    // = -180 and 0.25 * 100 = 25. Hence -0.5 and 0.5 would be the edges, and 0, 0 puts b on the
    // centre.
    ustawNaObiekcie(a.get(), b.get(), -0.45, 0.25);
    EXPECT_DOUBLE_EQ(b->x, 360 - 180);  // 5 % of a's width from its left edge
    EXPECT_DOUBLE_EQ(b->y, 640 + 25);
    ustawNaObiekcie(a.get(), b.get(), 0, 0);
    EXPECT_DOUBLE_EQ(b->x, 360);
    EXPECT_DOUBLE_EQ(b->y, 640);
    // With no reference object b stays at the position from the previous call.
    ustawNaObiekcie(nullptr, b.get(), 1, 1);
    EXPECT_DOUBLE_EQ(b->x, 360);
}

TEST(Fonts, NamesPerPlatform) {
    // In this table "Win" alone takes names with a space; the other platforms use the hyphenated
    // form. A key that is not known yields an empty string, not a default font.
    struct Case {
        const char* platform;
        const char* regular;
        const char* thin;
        const char* bold;
    } cases[] = {
        {"Win", "Roboto Regular", "Roboto Thin", "Roboto Bold"},
        {"Android", "Roboto-Regular", "Roboto-Thin", "Roboto-Bold"},
        {"iPhone OS", "Roboto-Regular", "Roboto-Thin", "Roboto-Bold"},
        {"Linux", "Roboto-Regular", "Roboto-Thin", "Roboto-Bold"},
    };
    for (const auto& c : cases) {
        Bare bare(720, 1280, c.platform);
        EXPECT_EQ(zwrocFont("roboto"), c.regular) << c.platform;
        EXPECT_EQ(zwrocFont("robotoThin"), c.thin) << c.platform;
        EXPECT_EQ(zwrocFont("robotoBold"), c.bold) << c.platform;
        EXPECT_EQ(zwrocFont("Arial"), "") << c.platform;
    }
}

TEST(TextFactories, EmbossedAndPlainTextsParkedOffScreenInNoGroup) {
    Bare bare;
    // The last case shows the fallback: a style that is not recognised gets the regular font. This
    // differs from zwrocFont, which returns an empty name for an unknown key.
    struct Case {
        const char* style;
        const char* font;
    } cases[] = {{"fsNormal", "Roboto-Regular"},
                 {"fsBold", "Roboto-Bold"},
                 {"fsThin", "Roboto-Thin"},
                 {"other", "Roboto-Regular"}};
    for (const auto& c : cases) {
        auto t1 = newText_1("Zwiedzaj ", 30, c.style);
        ASSERT_TRUE(t1);
        EXPECT_TRUE(t1->isEmbossed());
        EXPECT_EQ(t1->text(), "Zwiedzaj ");
        EXPECT_EQ(t1->font(), c.font) << c.style;
        EXPECT_EQ(t1->fontSize(), 30);
        // The factories leave placing to the caller: until then the text sits far outside the
        // screen and has no parent, so the caller must both insert and position it.
        EXPECT_EQ(t1->x, -999);
        EXPECT_EQ(t1->y, -999);
        EXPECT_EQ(t1->parent(), nullptr);
        EXPECT_EQ(t1->fill, sw::Color::grey(0.8));
        EXPECT_EQ(t1->highlight, (sw::Color{0.2, 0.2, 0.2}));
        EXPECT_EQ(t1->shadow, (sw::Color{1, 1, 1}));

        auto t2 = newText_2("", 20, c.style);
        ASSERT_TRUE(t2);
        EXPECT_FALSE(t2->isEmbossed());
        EXPECT_EQ(t2->font(), c.font) << c.style;
        EXPECT_EQ(t2->fill, sw::Color::grey(0.8));
        EXPECT_EQ(t2->x, -999);
        EXPECT_EQ(t2->parent(), nullptr);
    }
    // A missing text is treated like an empty one, and an object is still returned.
    EXPECT_EQ(newText_1(std::nullopt, 20, "fsBold")->text(), "");
    EXPECT_EQ(newText_2(std::nullopt, 20, "fsBold")->text(), "");
}

// Long texts: the options that the callers build.
sw::TextOptions longTextOptions(const std::string& text, double y = 10) {
    sw::TextOptions o;
    o.text = text;
    o.x = 360;
    o.y = y;
    o.width = 0.97 * 720;
    o.font = "Roboto-Regular";
    o.fontSize = 36;
    return o;
}

class NewTextLargeTest : public testing::Test {
protected:
    // Runs after the test body has returned, so its Bare and its groups are already gone.
    // destroy() has to cope with lines that no longer exist, which the list allows by holding weak
    // references.
    void TearDown() override { newTextLarge.destroy(); }
    NewTextLarge newTextLarge;
};

TEST_F(NewTextLargeTest, OneObjectPerNonEmptyLineStackedByPlatformFactor) {
    // Both rounds share the fixture's single list, so the destroy() at the end of the round also
    // gives the next platform an empty one.
    for (auto [platformName, factor] : {std::pair{"Android", 0.88}, std::pair{"iPhone OS", 1.0}}) {
        Bare bare(720, 1280, platformName);
        auto group = sw::Group::create();
        // The empty middle line produces no object and also no gap: "kot" follows directly below
        // "Ala".
        auto options = longTextOptions("Ala\n\nkot", 10);
        EXPECT_TRUE(newTextLarge.create(*group, options));

        ASSERT_EQ(group->numChildren(), 2u) << platformName;
        ASSERT_EQ(newTextLarge.size(), 2u);
        auto first = newTextLarge.lines()[0].lock();
        auto second = newTextLarge.lines()[1].lock();
        // The list does not own the lines; the group does. Locking has to succeed before the
        // objects are used.
        ASSERT_TRUE(first && second);
        EXPECT_EQ(group->child(0), first);
        EXPECT_EQ(group->child(1), second);
        EXPECT_EQ(first->text(), "Ala");
        EXPECT_EQ(second->text(), "kot");
        EXPECT_EQ(first->anchorY, 0);
        EXPECT_EQ(second->anchorY, 0);
        EXPECT_EQ(first->x, 360);
        EXPECT_EQ(second->x, 360);
        EXPECT_EQ(first->wrapWidth(), 0.97 * 720);
        EXPECT_EQ(first->y, 10);
        // With a height of zero the next check would pass without showing that the lines are
        // stacked.
        ASSERT_GT(heightScale(first.get()), 0);
        EXPECT_DOUBLE_EQ(second->y, 10 + heightScale(first.get()) * factor) << platformName;
        // The options end as those of the last line.
        EXPECT_EQ(options.text, "kot");
        EXPECT_DOUBLE_EQ(options.y, second->y);
        newTextLarge.destroy();
        EXPECT_EQ(group->numChildren(), 0u);
        EXPECT_EQ(newTextLarge.size(), 0u);
    }
}

TEST_F(NewTextLargeTest, WrappedLinesPushTheNextLineDown) {
    Bare bare(720, 1280, "iPhone OS");
    auto group = sw::Group::create();
    std::string longLine;
    // Forty repetitions are far wider than the 698.4 units available, so this single line must
    // wrap. The factor on this platform is 1.0, which makes the next line start exactly at the
    // bottom of the wrapped one.
    for (int i = 0; i < 40; ++i) longLine += "słowo ";
    auto options = longTextOptions(longLine + "\nkoniec");
    newTextLarge.create(*group, options);
    auto first = newTextLarge.lines()[0].lock();
    auto second = newTextLarge.lines()[1].lock();
    ASSERT_TRUE(first && second);
    // The long line wraps within the width by itself, so it is several lines high.
    EXPECT_GT(first->height(), 2 * second->height());
    EXPECT_DOUBLE_EQ(second->y, first->y + first->height());
}

TEST_F(NewTextLargeTest, OnAndroidAWrappedParagraphDoesNotSlideOverTheNextOne) {
    Bare bare(720, 1280, "Android");
    auto group = sw::Group::create();
    std::string longLine;
    for (int i = 0; i < 40; ++i) longLine += "słowo ";
    auto options = longTextOptions(longLine + "\nkoniec");
    newTextLarge.create(*group, options);
    auto first = newTextLarge.lines()[0].lock();
    auto second = newTextLarge.lines()[1].lock();
    ASSERT_TRUE(first && second);
    ASSERT_GT(first->height(), 2 * second->height());
    // Closer by 12 % of one line (the one-line paragraph "koniec" is one line high), not by
    // 12 % of the whole wrapped paragraph.
    EXPECT_NEAR(second->y, first->y + first->height() - 0.12 * second->height(), 1e-9);
}

TEST_F(NewTextLargeTest, ListIsFilledFromItsFirstEntryAndKeepsLaterEntries) {
    Bare bare;
    auto group = sw::Group::create();
    auto three = longTextOptions("jeden\ndwa\ntrzy");
    newTextLarge.create(*group, three);
    // Locking keeps the third line alive on its own, so its parent can still be examined after
    // destroy() has taken it out of the group.
    auto oldThird = newTextLarge.lines()[2].lock();

    auto other = sw::Group::create();
    auto one = longTextOptions("cztery");
    newTextLarge.create(*other, one);
    // The second create writes entry 0 and leaves entries 1 and 2, so the size stays 3 and the
    // list now spans two groups. "jeden" is no longer listed, although it is still shown in the
    // first group; call destroy() before creating again if the old lines should go.
    ASSERT_EQ(newTextLarge.size(), 3u);
    EXPECT_EQ(newTextLarge.lines()[0].lock()->text(), "cztery");
    EXPECT_EQ(newTextLarge.lines()[2].lock(), oldThird);

    // destroy takes every listed line out of whichever group holds it.
    newTextLarge.destroy();
    EXPECT_EQ(other->numChildren(), 0u);
    EXPECT_EQ(group->numChildren(), 1u);  // "jeden", replaced in the list, stays
    EXPECT_EQ(oldThird->parent(), nullptr);
}

TEST_F(NewTextLargeTest, DestroyAfterTheGroupWasRemovedSkipsTheGoneLines) {
    Bare bare;
    auto screenView = sw::Group::create();
    auto scroll = sw::Group::create();
    screenView->insert(scroll);
    auto options = longTextOptions("a\nb\nc");
    newTextLarge.create(*scroll, options);
    ASSERT_EQ(newTextLarge.size(), 3u);

    // The screen's view is destroyed with the group that held the lines.
    scroll->removeSelf();
    scroll.reset();
    screenView.reset();
    for (const auto& line : newTextLarge.lines()) EXPECT_TRUE(line.expired());
    newTextLarge.destroy();
    EXPECT_EQ(newTextLarge.size(), 0u);
}

TEST_F(NewTextLargeTest, TextWithoutAnyLineMakesNothing) {
    Bare bare;
    auto group = sw::Group::create();
    // Newlines alone contain no non-empty line, so nothing is inserted or listed. create still
    // returns true: the result does not tell whether a line was made.
    auto options = longTextOptions("\n\n");
    EXPECT_TRUE(newTextLarge.create(*group, options));
    EXPECT_EQ(group->numChildren(), 0u);
    EXPECT_EQ(newTextLarge.size(), 0u);
}

}  // namespace
