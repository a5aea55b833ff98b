// The what-to-visit list and its details: rows in file order with the name cut, row heights
// by layout, a release without scrolling opening the details, the details' heading, photo and
// description, and the picture screen's way back to the list.
#include <gtest/gtest.h>

#include "info_app.hpp"

using info_test::InfoApp;

namespace {

// Positions may differ from the expected value by this much. Font sizes are held to the tighter
// EXPECT_DOUBLE_EQ, since the test computes them as one plain product.
constexpr double kEps = 1e-6;

TEST(GeoPraktCoZwiedzic, RowsInFileOrderWithTheirNamesCut) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        InfoApp app(landscape ? 1280 : 720, landscape ? 720 : 1280);
        app.open("geoPraktCoZwiedzic");
        ASSERT_EQ(app.screen(), "geoPraktCoZwiedzic");
        auto* list = app.namedAs<sw::TableView>("coZwiedzic.list");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->numRows(), 3u);
        // The second name lacks its last letter: the list shows 28 characters of the 29 that the
        // details screen gives in full. The other two are shorter and appear whole, Polish letters
        // included.
        const char* names[] = {"Ratusz", "Most kamienny na rzece Dravc", "Kościół Świętej Jadwigi"};
        const char* addresses[] = {"Rynek 1, Dravno", "ul. Mostowa, Dravno", "ul. Wapienna 14, Dravno"};
        const double W = landscape ? 1280 : 720, H = landscape ? 720 : 1280;
        // The factor applies to the longer side, which is 1280 in both layouts, so a row is 115.2
        // high either way. The name is then set at 40.32 and the address at 28.8.
        const double rowH = 0.09 * (landscape ? W : H);
        // The first name's centre on the screen is the reference for all the rows. It must lie
        // 34.56 (0.3 x 115.2) below the header's bottom edge, which also shows that the list
        // starts unscrolled.
        const sw::Bounds first = app.textOf("coZwiedzic.row.1.name").contentBounds();
        const double firstCentre = (first.top + first.bottom) / 2;
        EXPECT_NEAR(firstCentre, app.bounds("coZwiedzic.header").bottom + 0.3 * rowH, kEps);
        for (int i = 1; i <= 3; ++i) {
            const std::string row = "coZwiedzic.row." + std::to_string(i);
            sw::Text& name = app.textOf(row + ".name");
            sw::Text& address = app.textOf(row + ".address");
            EXPECT_EQ(name.text(), names[i - 1]);
            EXPECT_EQ(address.text(), addresses[i - 1]);
            EXPECT_EQ(name.font(), "Roboto-Thin");
            EXPECT_DOUBLE_EQ(name.fontSize(), 0.35 * rowH);
            EXPECT_DOUBLE_EQ(address.fontSize(), 0.25 * rowH);
            // Each row one row height below the one before; the lines 5 % in, centred at 30 %
            // and 70 % of the row.
            const sw::Bounds b = name.contentBounds();
            // Taking off the rows above brings each name back to the first one's centre: for row 3
            // that is 2 x 115.2 = 230.4.
            EXPECT_NEAR((b.top + b.bottom) / 2 - (i - 1) * rowH, firstCentre, kEps);
            EXPECT_NEAR(b.left, 0.05 * W, kEps);
            // Unlike contentBounds(), x and y are relative to the parent, here the row, so the
            // same 34.56 and 80.64 hold for every row.
            EXPECT_NEAR(name.y, 0.3 * rowH, kEps);
            EXPECT_NEAR(address.y, 0.7 * rowH, kEps);
        }
        const sw::Bounds header = app.bounds("coZwiedzic.header"), bounds = app.bounds("coZwiedzic.list");
        // The list takes up the whole screen below the header, with no gap and no margin.
        EXPECT_NEAR(bounds.top, header.bottom, kEps);
        EXPECT_NEAR(bounds.bottom, H, kEps);
        EXPECT_NEAR(bounds.width(), W, kEps);
    }
}

TEST(GeoPraktCoZwiedzic, ReleasingARowOpensItsDetailsAndScrollingDoesNot) {
    InfoApp app;
    app.open("geoPraktCoZwiedzic");
    // A drag over the rows scrolls (or springs back) and opens nothing.
    app.drag(360, 400, 360, 200, 200);
    // The wait lets the list come to rest, so that the tap below lands on a row that stands still
    // and a details screen opened late by the drag would be noticed.
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktCoZwiedzic");
    app.tapName("coZwiedzic.row.2");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktCoZwiedzicSzczeg");
    // The index handed on counts from 1, as the row names do, so row 2 passes 2. The heading
    // checked next proves that the details screen counts the same way.
    EXPECT_EQ(app.params(), (sw::Json{{"obiektIndeks", 2}}));
    // The whole name on the details screen.
    EXPECT_EQ(app.textOf("szczeg.heading").text(), "Most kamienny na rzece Dravce");
    app.back();
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktCoZwiedzic");
    // A tap on the title leaves the list just as the back key does elsewhere in these tests, for
    // the screen one level up.
    app.tapName("coZwiedzic.title.1");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktyczne");
}

TEST(GeoPraktCoZwiedzicSzczeg, HeadingPhotoAndDescriptionThenThePictureScreenLeadsToTheList) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const double W = landscape ? 1280 : 720, H = landscape ? 720 : 1280;
        InfoApp app(W, H);
        app.open("geoPraktCoZwiedzicSzczeg", {{"obiektIndeks", 1}});
        sw::Text& heading = app.textOf("szczeg.heading");
        sw::Text& address = app.textOf("szczeg.address");
        EXPECT_EQ(heading.text(), "Ratusz");
        EXPECT_EQ(address.text(), "Rynek 1, Dravno");
        // Here the fonts follow the shorter side, 720 in both layouts, giving 36 and 28.8
        // whichever way the screen is turned.
        EXPECT_DOUBLE_EQ(heading.fontSize(), 0.05 * 720);
        EXPECT_DOUBLE_EQ(address.fontSize(), 0.04 * 720);
        EXPECT_NEAR(heading.x, W / 2, kEps);
        const sw::Bounds back = app.bounds("szczeg.back");
        // The inner sum puts the heading's top edge exactly at the back icon's bottom edge; the
        // factor 1.2 then moves its centre further down. With an icon 96 high centred at 48 and a
        // heading 40 high, that is 1.2 x (48 + 68) = 139.2.
        EXPECT_NEAR(heading.y, 1.2 * ((back.top + back.bottom) / 2 + (back.height() + heading.height()) / 2),
                    kEps);
        EXPECT_NEAR(address.contentBounds().top, heading.contentBounds().bottom, kEps);
        // The photo (1000 x 500) by the larger factor: the layout width or the target height.
        const double scale = std::max((landscape ? W / 2 : W) / 1000, (landscape ? 0.3 : 0.4) * H / 500);
        const sw::Bounds photo = app.bounds("szczeg.photo"), area = app.bounds("szczeg.area");
        // In portrait the factors are 0.72 and 1.024, so the height decides: 512 high and 1024
        // wide, more than the screen's 720. In landscape they are 0.64 and 0.432, so the width
        // decides: 640 x 320.
        EXPECT_NEAR(photo.height(), 500 * scale, kEps);
        // Being centred, a photo wider than the screen sticks out equally on both sides, by 152
        // each in portrait.
        EXPECT_NEAR((photo.left + photo.right) / 2, W / 2, kEps);
        EXPECT_NEAR(photo.top, area.top, kEps);
        EXPECT_NEAR(area.top, address.contentBounds().bottom + 0.01 * H, kEps);
        // Paragraphs, the first 1.1 photo heights down; the blank line adds nothing.
        EXPECT_EQ(app.contentTexts("szczeg.area"),
                  (std::vector<std::string>{"Pierwszy akapit o ratuszu.", "Drugi akapit o ratuszu."}));

        app.tapName("szczeg.photo");
        app.wait(1000);
        ASSERT_EQ(app.screen(), "geoObrazek");
        // The screen to return to is the list, not the details the tap came from, and obiektIndeks
        // is not passed on, so these parameters could not rebuild the details.
        EXPECT_EQ(app.params(), (sw::Json{{"root", "geoPraktyczne"},
                                          {"sceneName", "geoPraktCoZwiedzic"},
                                          {"nazwaObrazka", "praktyczne/a.jpg"},
                                          {"nrObrazka", 1}}));
        // The picture screen goes back to the screen it was given, with its parameters: the
        // list, which ignores them.
        app.open(app.params()["sceneName"], app.params());
        EXPECT_EQ(app.screen(), "geoPraktCoZwiedzic");
        EXPECT_EQ(app.namedAs<sw::TableView>("coZwiedzic.list")->numRows(), 3u);
    }
}

// Two gaps in the data: a sight that has a photo but no text, and an index for which the three-row
// list has no entry. Both must leave a screen the user can get out of.
TEST(GeoPraktCoZwiedzicSzczeg, SightWithoutDescriptionAndIndexBeyondTheList) {
    {
        InfoApp app(720, 1280, "en");
        app.open("geoPraktCoZwiedzicSzczeg", {{"obiektIndeks", 2}});
        EXPECT_EQ(app.textOf("szczeg.heading").text(), "Stone bridge over the river Dravka");
        // A tall photo (300 x 600): the target height wins over the width.
        EXPECT_NEAR(app.bounds("szczeg.photo").height(), 600 * std::max(720.0 / 300, 512.0 / 600), kEps);
        std::vector<std::string> texts = app.contentTexts("szczeg.area");
        // A missing description yields no text objects at all, not a single empty paragraph.
        EXPECT_TRUE(texts.empty());
    }
    InfoApp app;
    app.open("geoPraktCoZwiedzicSzczeg", {{"obiektIndeks", 9}});
    // Nothing about a sight is built for index 9, yet the header is there and a tap on it still
    // leads back to the list.
    EXPECT_EQ(app.named("szczeg.heading"), nullptr);
    EXPECT_EQ(app.named("szczeg.photo"), nullptr);
    app.tapName("szczeg.header");
    app.wait(1000);
    EXPECT_EQ(app.screen(), "geoPraktCoZwiedzic");
}

TEST(GeoPraktCoZwiedzic, UnreadableListAlertsAndShowsNoRows) {
    // The second content is well-formed JSON but an object where a list is expected, so parsing
    // alone does not make the file acceptable.
    for (const char* content : {"", "{\"nazwa\": 1}"}) {
        SCOPED_TRACE(content);
        // With Later the test calls start() itself, which gives it time to change the resource
        // before the app runs.
        InfoApp app(720, 1280, "pl", InfoApp::Later);
        // Content with at least one character replaces the file; otherwise the file is taken away,
        // so the same expectations also cover a list that does not exist.
        if (*content)
            app.resources.write("praktyczne/coZwiedzic.json", content);
        else
            app.resources.remove("praktyczne/coZwiedzic.json");
        app.start();
        app.open("geoPraktCoZwiedzic");
        // Exactly one alert may open, so the failure must not be reported twice. It is answered
        // before the screen is used further.
        ASSERT_EQ(app.openAlerts().size(), 1u);
        EXPECT_EQ(app.openAlerts()[0].title, "Błąd!");
        EXPECT_EQ(app.openAlerts()[0].message, "Error file praktyczne/coZwiedzic.json");
        app.alert(1);
        // The table view exists even after the failure, with no rows, and the back key still
        // works.
        EXPECT_EQ(app.namedAs<sw::TableView>("coZwiedzic.list")->numRows(), 0u);
        app.back();
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoPraktyczne");
    }
    // An empty array is a valid list: it shows no rows either, but it must not raise the alert.
    InfoApp app(720, 1280, "pl", InfoApp::Later);
    app.resources.write("praktyczne/coZwiedzic.json", "[]");
    app.start();
    app.open("geoPraktCoZwiedzic");
    EXPECT_TRUE(app.openAlerts().empty());
    EXPECT_EQ(app.namedAs<sw::TableView>("coZwiedzic.list")->numRows(), 0u);
}

}  // namespace
