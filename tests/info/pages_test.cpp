// The reading pages: the geology of Dravno (one wrapped text under a caption), the botanical
// garden (paragraphs, a picture at a fixed 0.6 that opens the picture screen) and the
// learn-more page of the centre and of a reserve in both layouts.
#include <gtest/gtest.h>

#include "info_app.hpp"

using info_test::InfoApp;

namespace {

// Allowance for positions and sizes that went through scaling and adding. Font sizes and wrap
// widths are single products, so the tests compare those with EXPECT_DOUBLE_EQ instead.
constexpr double kEps = 1e-6;

// Orientation and language change together: portrait runs in Polish, landscape in English. Each
// layout is therefore seen in one language. The part after the loop starts another app over an
// emptied text list.
TEST(GeoGeologiaDravna, PictureCaptionAndOneWrappedText) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const double W = landscape ? 1280 : 720, H = landscape ? 720 : 1280;
        InfoApp app(W, H, landscape ? "en" : "pl");
        // The page has one fixed way back, so a root given by the caller must not matter: the tap
        // on the back button below still ends at geoPraktyczne.
        app.open("geoGeologiaDravna", {{"root", "ignored"}});
        ASSERT_EQ(app.screen(), "geoGeologiaDravna");
        // The practical section's title, not a geology title.
        EXPECT_EQ(app.textOf("geologia.title.1").text(), landscape ? "PRACTICAL " : "Informacje ");
        EXPECT_EQ(app.textOf("geologia.title.1").font(), landscape ? "Roboto-Bold" : "Roboto-Thin");
        // The header is 100 high at the full 720 width. In landscape it is scaled to half the
        // screen, 640/720, which makes it about 88.9 high and the title font about 31.1 instead of
        // 35.
        const double headerAtLayout = 100 * (landscape ? 640.0 / 720 : 1.0);
        EXPECT_DOUBLE_EQ(app.textOf("geologia.title.1").fontSize(), 0.35 * headerAtLayout);
        const sw::Bounds area = app.bounds("geologia.area");
        EXPECT_NEAR(area.top, headerAtLayout, kEps);
        EXPECT_NEAR(area.bottom, H, kEps);
        EXPECT_NEAR(area.width(), W, kEps);
        // The picture grows with the width: 70 % of it, centred, at the top.
        const sw::Bounds picture = app.bounds("geologia.picture");
        EXPECT_NEAR(picture.width(), 0.7 * W, kEps);
        EXPECT_NEAR((picture.left + picture.right) / 2, W / 2, kEps);
        EXPECT_NEAR(picture.top, area.top, kEps);
        sw::Text& caption = app.textOf("geologia.caption");
        EXPECT_EQ(caption.text(), landscape ? "Section through the ridge" : "Przekrój przez grzbiet");
        // Text sizes come from 720, the shorter side in both layouts, so turning the screen leaves
        // the caption at 28.8 while the picture above it grows from 504 to 896 wide.
        EXPECT_DOUBLE_EQ(caption.fontSize(), 0.04 * 720);
        // The indent is a tenth of the caption's own width, not of the screen's, so a longer
        // caption starts further to the right.
        EXPECT_NEAR(caption.contentBounds().left, 0.1 * caption.width(), kEps);
        // The caption's y counts from the top of the scroll content, not of the screen, so the
        // area's top is not added here.
        EXPECT_NEAR(caption.y, 1.1 * picture.height(), kEps);
        // One text object for the whole text, line breaks and all.
        EXPECT_EQ(app.contentTexts("geologia.area").size(), 2u);  // the caption and the text
        sw::Text& text = app.textOf("geologia.text");
        EXPECT_EQ(text.text(),
                  landscape ? "First paragraph.\nSecond paragraph." : "Pierwszy akapit.\nDrugi akapit.");
        // Unlike the font, the wrap width follows the real width: 698.4 in portrait, 1241.6 in
        // landscape.
        EXPECT_DOUBLE_EQ(text.wrapWidth(), 0.97 * W);
        EXPECT_DOUBLE_EQ(text.fontSize(), 0.05 * 720);
        // The text hangs on the caption and the caption on the picture: 1.05 times 1.1 puts its
        // top at 1.155 picture heights. The area's top is added because bounds are in screen
        // coordinates.
        EXPECT_NEAR(text.contentBounds().top, area.top + 1.05 * caption.y, kEps);
        // Both title parts within 85 % of the header.
        sw::Text& a = app.textOf("geologia.title.1");
        sw::Text& b = app.textOf("geologia.title.2");
        // width() is the natural width, so it takes xScale to get the drawn one. This is an upper
        // limit; a title that is short enough may stay unscaled.
        EXPECT_LE(a.width() * a.xScale + b.width() * b.xScale, 0.85 * W + kEps);
        app.tapName("geologia.back");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoPraktyczne");
    }
    // Started later, so that the text file in the private copy is already replaced when the app
    // starts.
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.write("praktyczne/geologia.json", "[]");
    app.start();
    app.open("geoGeologiaDravna");
    // An empty list counts as readable: the page puts a placeholder in the text, leaves the
    // caption empty and raises no alert.
    EXPECT_EQ(app.textOf("geologia.text").text(), "...");
    EXPECT_EQ(app.textOf("geologia.caption").text(), "");
    EXPECT_TRUE(app.openAlerts().empty());
    // The back key must lead to the same screen as the button tapped in the loop.
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktyczne");
}

TEST(GeoOgrodBotaniczny, PictureAtAFixedSizeParagraphsAndThePictureScreen) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const double W = landscape ? 1280 : 720, H = landscape ? 720 : 1280;
        InfoApp app(W, H, landscape ? "en" : "pl");
        app.open("geoOgrodBotaniczny");
        EXPECT_EQ(app.stage().background(), (sw::Color{0.325, 0.48, 0.039, 1}));
        // The words keep their roles in both languages but swap weights: the first part is thin in
        // Polish and bold in English, the second the other way round.
        EXPECT_EQ(app.textOf("ogrod.title.1").text(), landscape ? "Botanical " : "Ogród ");
        EXPECT_EQ(app.textOf("ogrod.title.1").font(), landscape ? "Roboto-Bold" : "Roboto-Thin");
        EXPECT_EQ(app.textOf("ogrod.title.2").font(), landscape ? "Roboto-Thin" : "Roboto-Bold");
        // 0.6 of 1000 x 600 whatever the screen; a tenth of its height above it.
        const sw::Bounds area = app.bounds("ogrod.area"), picture = app.bounds("ogrod.picture");
        EXPECT_NEAR(picture.width(), 600, kEps);
        EXPECT_NEAR(picture.height(), 360, kEps);
        EXPECT_NEAR(picture.top - area.top, 36, kEps);
        EXPECT_NEAR((picture.left + picture.right) / 2, W / 2, kEps);
        // contentTexts collects the Text children and passes over the rest, so the picture in the
        // same content does not show up in this list.
        EXPECT_EQ(
            app.contentTexts("ogrod.area"),
            landscape
                ? (std::vector<std::string>{"The garden covers four hectares.", "A glasshouse of palms."})
                : (std::vector<std::string>{"Ogród zajmuje cztery hektary.", "Szklarnia z palmami."}));
        auto* view = app.namedAs<sw::ScrollView>("ogrod.area");
        // Child 0 comes before the paragraphs, so the first of them is child 1. The cast gives
        // null if the order of the content changes, and the assertion stops the test before the
        // pointer is used.
        auto* first = dynamic_cast<sw::Text*>(view->content().children().at(1).get());
        ASSERT_TRUE(first);
        // 432 in all: 36 of space above the picture, 360 of picture and another 36 below it.
        EXPECT_NEAR(first->y, 1.2 * 360, kEps);
        EXPECT_DOUBLE_EQ(first->wrapWidth(), 0.97 * W);
        app.tapName("ogrod.picture");
        app.wait(1000);
        // This is the recorder screen that InfoApp registers under the gallery's name, so the
        // check covers the navigation and not the picture screen itself.
        ASSERT_EQ(app.screen(), "geoObrazek");
        // The whole object is compared, so an extra key fails as well as a missing one.
        EXPECT_EQ(app.params(), (sw::Json{{"root", "geoCentrum"},
                                          {"sceneName", "geoOgrodBotaniczny"},
                                          {"nazwaObrazka", "praktyczne/ogrod.jpg"},
                                          {"nrObrazka", 1}}));
        // Back from the picture screen: the page again, from its top.
        app.open("geoOgrodBotaniczny", app.params());
        EXPECT_EQ(app.namedAs<sw::ScrollView>("ogrod.area")->contentPosition().y, 0);
        // The page now holds the parameters handed over from the picture screen, with geoCentrum
        // as root, and the header must still lead to the menu.
        app.tapName("ogrod.header");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "menu");
    }
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.remove("praktyczne/ogrod.json");
    app.start();
    app.open("geoOgrodBotaniczny");
    // Without its text file the page shows no placeholder, unlike the geology page: the paragraphs
    // are simply absent and the picture stays.
    EXPECT_TRUE(app.contentTexts("ogrod.area").empty());
    EXPECT_NE(app.named("ogrod.picture"), nullptr);
}

TEST(GeoWiecej2, CentreAndReserveInBothLayouts) {
    struct Case {
        const char* site;
        bool landscape;
        const char* language;
        // One or two parts. Their number decides below which object names are looked up:
        // wiecej.title.1 and .2 for a pair, wiecej.title for a single word.
        std::vector<std::string> title;
        std::vector<std::string> paragraphs;
        sw::Color colour;
    } cases[] = {
        {"geoCentrum",
         false,
         "pl",
         {"Centrum ", "NORTELII"},
         {"Centrum: serce parku.", "Sale i laboratoria."},
         {0.325, 0.48, 0.039, 1}},
        {"geoCentrum",
         true,
         "en",
         {"The Center of ", "NORTELIA"},
         {"The centre: the heart of the park.", "Halls and laboratories."},
         {0.325, 0.48, 0.039, 1}},
        {"geoTurmina",
         false,
         "en",
         {"TURMINA"},
         {"The Turmina reserve: red rocks.", "Reptile tracks.", "A view of Dravno."},
         {0.682, 0.004, 0.153, 1}},
        {"geoTurmina",
         true,
         "pl",
         {"TURMINA"},
         {"Turmina: czerwone skały.", "Tropy gada.", "Widok na Dravno."},
         {0.682, 0.004, 0.153, 1}},
    };
    // A fresh app for each case, because size and language are given when it is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + (c.landscape ? " landscape" : " portrait"));
        const double W = c.landscape ? 1280 : 720, H = c.landscape ? 720 : 1280;
        InfoApp app(W, H, c.language);
        app.open("geoWiecej2", {{"root", c.site}, {"sceneName", std::string(c.site) + "Wiecej2"}});
        ASSERT_EQ(app.screen(), "geoWiecej2");
        EXPECT_EQ(app.stage().background(), c.colour);
        if (c.title.size() == 2) {
            EXPECT_EQ(app.textOf("wiecej.title.1").text(), c.title[0]);
            EXPECT_EQ(app.textOf("wiecej.title.1").font(), "Roboto-Thin");
            EXPECT_EQ(app.textOf("wiecej.title.2").text(), c.title[1]);
        } else {
            EXPECT_EQ(app.textOf("wiecej.title").text(), c.title[0]);
            EXPECT_EQ(app.textOf("wiecej.title").font(), "Roboto-Bold");
            // A one-word title must not leave an empty second part behind.
            EXPECT_EQ(app.named("wiecej.title.2"), nullptr);
        }
        // Taken from the header's natural height of 100, so it is 31.5 in both layouts; the
        // geology title, in contrast, shrinks with the drawn header.
        EXPECT_DOUBLE_EQ(app.textOf("wiecej.galeria.1").fontSize(), 0.9 * 0.35 * 100);
        // The gallery button in the bottom-right corner; the description below the header at
        // the left edge: the whole width above the button, or the left half down to the bottom.
        const double s = c.landscape ? 640.0 / 720 : 1;
        const sw::Bounds header = app.bounds("wiecej.header"), button = app.bounds("wiecej.galeria"),
                         area = app.bounds("wiecej.description");
        EXPECT_NEAR(header.right, W, kEps);
        EXPECT_NEAR(button.right, W, kEps);
        EXPECT_NEAR(button.bottom, H, kEps);
        // 170 in portrait and about 151.1 in landscape. In portrait this leaves the description an
        // area that ends at 1280 - 170 = 1110.
        EXPECT_NEAR(button.height(), 170 * s, kEps);
        EXPECT_NEAR(area.left, 0, kEps);
        EXPECT_NEAR(area.top, header.bottom, kEps);
        EXPECT_NEAR(area.right, c.landscape ? W / 2 : W, kEps);
        EXPECT_NEAR(area.bottom, c.landscape ? H : button.top, kEps);
        // Measured from the button's centre, which puts the text 5 % of the button's width inside
        // its left edge.
        EXPECT_NEAR(app.textOf("wiecej.galeria.1").x,
                    (button.left + button.right) / 2 - 0.45 * button.width(), kEps);
        EXPECT_EQ(app.contentTexts("wiecej.description"), c.paragraphs);

        // The tap goes to the second text part rather than the button, to check that the text on
        // top of it leads on too.
        app.tapName("wiecej.galeria.2");
        app.wait(1000);
        ASSERT_EQ(app.screen(), "geoGaleria");
        EXPECT_EQ(app.params(), (sw::Json{{"nazwaGal", c.site}}));
    }
}

TEST(GeoWiecej2, BackToTheSiteHomeAndASiteWithoutDescription) {
    for (bool key : {false, true}) {
        InfoApp app;
        // Only root is given here, without the sceneName of the test above; the page must find its
        // way back from root alone.
        app.open("geoWiecej2", {{"root", "geoMorwinia"}});
        if (key)
            app.back();
        else
            app.tapName("wiecej.title");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoObiekt");
        // The site's home gets the site key twice, as root and as sceneName.
        EXPECT_EQ(app.params(), (sw::Json{{"root", "geoMorwinia"}, {"sceneName", "geoMorwinia"}}));
    }
    InfoApp app;
    app.open("geoWiecej2", {{"root", "geoOrdawice"}});
    // A site without a description still gets its scroll view, just with no texts in it, so the
    // layout does not depend on the file's content.
    EXPECT_NE(app.named("wiecej.description"), nullptr);
    EXPECT_TRUE(app.contentTexts("wiecej.description").empty());
    EXPECT_EQ(app.textOf("wiecej.title").text(), "ORDAWICE");
    // Turning reads the file again and lays out anew.
    app.toLandscape();
    app.wait(10);
    EXPECT_NEAR(app.bounds("wiecej.description").right, 640, kEps);
}

}  // namespace
