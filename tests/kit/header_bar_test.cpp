// The header bar on a screen of its own: where each kind puts the bar, the back icon and the
// title in both layouts, the title fitted to its room, and the taps and the back key.

#include "kit/header_bar.hpp"

#include <gtest/gtest.h>

#include "kit_app.hpp"

namespace {

using kit_test::KitApp;
using Kind = stenwald::HeaderBarOptions::Kind;

constexpr double kEps = 1e-6;

// A screen that holds a header bar and nothing else; back and the right part count their taps.
class BarScreen : public stenwald::AppScreen {
public:
    BarScreen(stenwald::HeaderBarOptions options, int* backs, int* rights)
        : options_(std::move(options)), backs_(backs), rights_(rights) {}
    void create(sw::Group& view, const sw::Params&) override { bar_.create(view, options_); }
    void willShow(sw::Group&, const sw::Params&) override { bar_.layout(); }
    void shown(sw::Group&, const sw::Params&) override {
        bar_.onBack(*this, [this] { ++*backs_; });
        bar_.onRight(*this, [this] { ++*rights_; });
    }

private:
    stenwald::HeaderBarOptions options_;
    stenwald::HeaderBar bar_;
    int *backs_, *rights_;
};

struct Taps {
    int backs = 0, rights = 0;
};

kit_test::Factory bar(stenwald::HeaderBarOptions o, Taps& taps) {
    return [o, &taps] { return std::make_unique<BarScreen>(o, &taps.backs, &taps.rights); };
}

stenwald::HeaderBarOptions titledBar(Kind kind, const std::string& title) {
    stenwald::HeaderBarOptions o;
    o.kind = kind;
    o.picture = "obrazki/nagUniwersal.png";  // 720 x 96
    o.colour = sw::Color{0.2, 0.3, 0.4};
    o.name = "demo";
    o.title = title;
    return o;
}

TEST(HeaderBar, EachKindPlacesItsBarIconAndTitle) {
    struct Case {
        const char* what;
        Kind kind;
        double width, height;
        sw::Bounds bar;     // displayed bounds of the bar
        double backHeight;  // displayed height of the back icon (natural: 96)
        double backX, titleX;
    } cases[] = {
        {"stretched, portrait", Kind::Stretched, 720, 1280, {0, 0, 720, 96}, 96, 36, 72},
        {"stretched, landscape: half the width in height, the whole width",
         Kind::Stretched,
         1280,
         720,
         {0, 0, 1280, 85.333333},
         85.333333,
         64,
         128},
        {"column, landscape: the left half",
         Kind::Column,
         1280,
         720,
         {0, 0, 640, 85.333333},
         85.333333,
         32,
         64},
        {"coloured: wysNagl high", Kind::Coloured, 720, 1280, {0, 0, 720, 115.2}, 96, 36, 72},
        {"none: the icon alone at the corner", Kind::None, 720, 1280, {0, 0, 0, 0}, 96, 48, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Taps taps;
        KitApp app(bar(titledBar(c.kind, "Tytuł"), taps), c.width, c.height);
        if (c.kind != Kind::None) {
            const auto b = app.bounds("demo.header");
            EXPECT_NEAR(b.left, c.bar.left, 1e-4);
            EXPECT_NEAR(b.top, c.bar.top, 1e-4);
            EXPECT_NEAR(b.right, c.bar.right, 1e-4);
            EXPECT_NEAR(b.bottom, c.bar.bottom, 1e-4);
        } else {
            EXPECT_EQ(app.named("demo.header"), nullptr);
        }
        auto& back = *app.named("demo.back");
        EXPECT_NEAR(back.height() * back.yScale, c.backHeight, 1e-4);
        EXPECT_NEAR(back.x, c.backX, 1e-4);
        if (c.kind != Kind::None) {
            auto& title = *app.namedAs<sw::Text>("demo.title");
            EXPECT_NEAR(title.x, c.titleX, 1e-4);
            EXPECT_DOUBLE_EQ(title.xScale, 1) << "a short title keeps its width";
        }
    }
}

// A title too long for its room is squeezed by one factor to end at the room's end; its second
// part follows the first.
TEST(HeaderBar, ALongTitleIsFittedToItsRoom) {
    const std::string longTitle(80, 'W');
    struct Case {
        const char* what;
        Kind kind;
        double room;  // HeaderBarOptions::titleRoom
        double end;   // where the title ends
    } cases[] = {
        {"stretched: to the bar's end", Kind::Stretched, 0, 720},
        {"stretched with a room of 85%", Kind::Stretched, 0.85, 72 + 0.85 * 720},
        {"column: to the band's end", Kind::Column, 0, 720},
        {"coloured: to 97% of the width", Kind::Coloured, 0, 0.97 * 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = titledBar(c.kind, longTitle.substr(0, 40));
        o.title2 = longTitle.substr(40);
        o.titleRoom = c.room;
        Taps taps;
        KitApp app(bar(o, taps));
        auto& first = *app.namedAs<sw::Text>("demo.title.1");
        auto& second = *app.namedAs<sw::Text>("demo.title.2");
        EXPECT_LT(first.xScale, 1);
        EXPECT_DOUBLE_EQ(first.xScale, second.xScale);
        EXPECT_NEAR(second.x, first.x + first.width() * first.xScale, kEps);
        EXPECT_NEAR(second.x + second.width() * second.xScale, c.end, 1e-4);
    }
}

TEST(HeaderBar, TheBarTheIconTheTitleAndTheBackKeyGoBackTheRightPartDoesNot) {
    auto o = titledBar(Kind::Stretched, "Tytuł");
    o.right = "obrazki/3kropki.png";
    Taps taps;
    KitApp app(bar(o, taps));
    // The right part stands at the bar's right end, as tall as the bar.
    const auto right = app.bounds("demo.right");
    EXPECT_NEAR(right.right, 720, 1e-4);
    EXPECT_NEAR(right.bottom - right.top, 96, 1e-4);
    int expected = 0;
    for (const char* part : {"demo.header", "demo.back", "demo.title"}) {
        app.tapName(part);
        EXPECT_EQ(taps.backs, ++expected) << part;
    }
    app.back();
    app.wait(10);
    EXPECT_EQ(taps.backs, ++expected) << "the back key";
    app.tapName("demo.right");
    EXPECT_EQ(taps.rights, 1);
    EXPECT_EQ(taps.backs, expected) << "a tap on the right part is not a tap on the bar";
    // Hidden, the screen's registrations are gone.
    app.go("other");
    app.back();
    app.wait(10);
    EXPECT_EQ(taps.backs, expected);
}

TEST(HeaderBar, TitledTakesTheTwoPartsOfAKey) {
    stenwald::HeaderBarOptions two, one;
    {
        Taps taps;
        KitApp app(bar(titledBar(Kind::Stretched, ""), taps));  // translations need the app's globals
        two.titled("geoCentrumMText");
        one.titled("geoTurminaMText");
    }
    EXPECT_EQ(two.title, "Centrum ");
    EXPECT_EQ(two.title2, "NORTELII");
    EXPECT_EQ(two.titleStyle, "fsThin");
    EXPECT_EQ(two.title2Style, "fsBold");
    EXPECT_EQ(one.title, "TURMINA");
    EXPECT_FALSE(one.title2.has_value());
    EXPECT_EQ(one.titleStyle, "fsBold");
}

}  // namespace
