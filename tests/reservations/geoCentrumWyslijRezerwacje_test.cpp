// The reservation form driven through the headless app: both layouts, the date wheels, the
// native inputs, sending (the date check read at the moment of sending, the e-mail, going
// back at once), the keyboard layer, turning the device and leaving.
#include <gtest/gtest.h>

#include "reservations_app.hpp"

using res_test::kEmail;
using res_test::Options;
using res_test::ResApp;

namespace {

// Drives the reservation form from layout to the finished e-mail. Most tests open the form in a
// new ResApp, type into the native inputs, turn the date wheels with pick, tap wyslij.send and
// then look at mails() for what was handed over or at openAlerts() for a refusal. Results depend
// on the app's clock and language: by default it is 12 May 2027 and the texts are Polish, while
// tests that need another day or English pass their own options. Years are picked by row, so 1
// stands for the current year on the wheel. The helpers below read the wheels' labels and fill the
// three inputs.
constexpr double kEps = 1e-6;

// Used for the banner and the picker, whose place is checked by their middle because they need not
// fill the column's width.
double centreX(const sw::Bounds& b) { return (b.left + b.right) / 2; }

// The column boxes of the picker, left to right, and the labels of each.
struct Wheel {
    double width;
    std::vector<std::string> labels;
    // Runs parallel to labels, one entry for each text: 0 means left-aligned, 0.5 centred and 1
    // right-aligned.
    std::vector<double> anchorX;
};
// Reads the wheels from the display tree: containers directly under the picker are columns, groups
// inside them are strips, and texts inside those are labels. Other children are passed over. The
// result is a copy, so it does not follow later changes of the picker.
std::vector<Wheel> wheels(sw::PickerWheel& picker) {
    std::vector<Wheel> out;
    for (const auto& child : picker.children()) {
        auto* box = dynamic_cast<sw::Container*>(child.get());
        if (!box) continue;
        Wheel w{box->width(), {}, {}};
        for (const auto& strip : box->children())
            if (auto* g = strip->asGroup())
                for (const auto& label : g->children())
                    if (auto* t = dynamic_cast<sw::Text*>(label.get())) {
                        w.labels.push_back(t->text());
                        w.anchorX.push_back(t->anchorX);
                    }
        // A column is added even if no text was found in it. The number of wheels therefore counts
        // the column boxes, and an empty one shows up as missing labels.
        out.push_back(std::move(w));
    }
    return out;
}

// Types into the inputs by name, in the order in which they appear on the form and in the mail.
// The date is left alone, so it stays at today unless the test picks another.
void fill(ResApp& app, const std::string& hour, const std::string& phone, const std::string& comment) {
    app.type("name:wyslij.godzina", hour);
    app.type("name:wyslij.telefon", phone);
    app.type("name:wyslij.uwagi", comment);
    app.wait(10);
}

TEST(GeoCentrumWyslijRezerwacje, PortraitLayout) {
    ResApp app;
    app.openForm();
    ASSERT_EQ(app.screen(), "geoCentrumWyslijRezerwacje");
    EXPECT_EQ(app.stage().background(), (sw::Color{0.325, 0.48, 0.039}));
    const sw::Bounds header = app.bounds("wyslij.header"), banner = app.bounds("wyslij.banner");
    EXPECT_NEAR(header.top, 0, kEps);
    EXPECT_NEAR(header.right, 720, kEps);
    EXPECT_NEAR(banner.top, 96, kEps);
    EXPECT_NEAR(centreX(banner), 360, kEps);
    const sw::Bounds picker = app.bounds("wyslij.picker");
    EXPECT_NEAR(centreX(picker), 360, kEps);
    // The parts hang on each other: the picker starts where the banner ends, and further down the
    // panel starts where the picker ends. A change in the banner's height moves both.
    EXPECT_NEAR(picker.top, banner.bottom, kEps);
    const sw::Bounds send = app.bounds("wyslij.send");
    EXPECT_NEAR(send.right, 720, kEps);
    EXPECT_NEAR(send.bottom, 1280, kEps);
    EXPECT_NEAR(send.width(), 720, kEps);
    const sw::Bounds panel = app.bounds("wyslij.panel");
    EXPECT_NEAR(panel.top, picker.bottom, kEps);
    // The panel is a fixed 512 units high in portrait, while the send button is tied to the bottom
    // edge. Space may remain between them, but they may not overlap.
    EXPECT_NEAR(panel.height(), 0.4 * 1280, kEps);
    EXPECT_NEAR(panel.width(), 720, kEps);
    EXPECT_LE(panel.bottom, send.top);

    // The inputs: 72 and 144 units high, 30 %, 50 % and 65 % of the send button's width, one
    // input height below the panel's top and 0.3 of an input's height apart.
    struct Field {
        const char* name;
        sw::TextInputKind kind;
        double width, height;
        const char* label;
    } fields[] = {{"godzina", sw::TextInputKind::SingleLine, 0.30 * 720, 72, "Godzina"},
                  {"telefon", sw::TextInputKind::Numeric, 0.50 * 720, 72, "Telefon"},
                  {"uwagi", sw::TextInputKind::MultiLine, 0.65 * 720, 144, "Uwagi"}};
    // Measured from the panel's top, the hour input runs from 72 to 144, the phone from 165.6 to
    // 237.6 and the comment from 259.2 to 403.2, which stays inside the 512 of the panel. The gap
    // is 0.3 x 72 = 21.6 after each input, whatever that input's own height.
    double top = panel.top + 72;
    // The first input sets the left edge that the other two have to share; their widths of 216,
    // 360 and 468 differ only towards the right.
    const double left = app.input("wyslij.godzina")->frame.left;
    for (const auto& f : fields) {
        auto* input = app.input(std::string("wyslij.") + f.name);
        ASSERT_TRUE(input) << f.name;
        EXPECT_EQ(input->kind, f.kind) << f.name;
        EXPECT_NEAR(input->frame.top, top, kEps) << f.name;
        EXPECT_NEAR(input->frame.left, left, kEps) << f.name;
        EXPECT_NEAR(input->frame.width(), f.width, kEps) << f.name;
        EXPECT_NEAR(input->frame.height(), f.height, kEps) << f.name;
        EXPECT_LE(input->frame.right, 720);
        EXPECT_GT(input->fontSize, 0);
        EXPECT_EQ(input->text(), "");
        auto* label = app.namedAs<sw::Text>(std::string("wyslij.label.") + f.name);
        ASSERT_TRUE(label) << f.name;
        EXPECT_EQ(label->text(), f.label);
        EXPECT_EQ(label->font(), "Roboto-Regular");
        EXPECT_DOUBLE_EQ(label->fontSize(), 0.4 * 96);
        // Labels end 20 units before their input, so a longer word grows to the left. The check
        // after this one keeps it from running off the screen.
        EXPECT_NEAR(label->contentBounds().right, input->frame.left - 20, 1e-3) << f.name;
        EXPECT_GE(label->contentBounds().left, 0) << f.name;
        top = input->frame.bottom + 0.3 * 72;
    }

    // Titles: the banner's at 3 % of its width, the send button's at 20 %.
    auto* title = app.namedAs<sw::Text>("wyslij.title.1");
    EXPECT_EQ(title->text(), "Zarezerwuj ");
    EXPECT_EQ(app.namedAs<sw::Text>("wyslij.title.2")->text(), "TERMIN");
    EXPECT_NEAR(title->contentBounds().left, 0.03 * 720, 1e-3);
    auto* sendTitle = app.namedAs<sw::Text>("wyslij.sendTitle.1");
    EXPECT_EQ(sendTitle->text(), "Wyślij tę ");
    EXPECT_EQ(app.namedAs<sw::Text>("wyslij.sendTitle.2")->text(), "REZERWACJĘ");
    EXPECT_NEAR(sendTitle->contentBounds().left, send.left + 0.2 * 720, 1e-3);

    // The keyboard layer covers the whole screen in front of everything, nearly unseen.
    auto* layer = app.named("wyslij.layer");
    ASSERT_TRUE(layer);
    EXPECT_DOUBLE_EQ(layer->alpha, 0.01);
    const sw::Bounds l = layer->contentBounds();
    EXPECT_NEAR(l.left, 0, kEps);
    EXPECT_NEAR(l.top, 0, kEps);
    EXPECT_NEAR(l.right, 720, kEps);
    EXPECT_NEAR(l.bottom, 1280, kEps);
    // Later children of a group are drawn over earlier ones, so being the last child is what puts
    // the layer in front. Anything added to the same group after it would cover it.
    EXPECT_EQ(layer->parent()->children().back().get(), layer);
}

// In landscape the header, banner and picker share the left half, while the panel and the send
// button take the right one.
TEST(GeoCentrumWyslijRezerwacje, LandscapeLayout) {
    ResApp app({.width = 1280, .height = 720, .language = "en"});
    app.openForm();
    // The send button scales with its column: 96 x 0.889 is about 85.3 units.
    const double s = 640.0 / 720.0;
    EXPECT_NEAR(app.bounds("wyslij.header").right, 640, kEps);
    EXPECT_NEAR(centreX(app.bounds("wyslij.banner")), 320, kEps);
    EXPECT_NEAR(centreX(app.bounds("wyslij.picker")), 320, kEps);
    EXPECT_NEAR(app.bounds("wyslij.picker").top, app.bounds("wyslij.banner").bottom, kEps);
    const sw::Bounds send = app.bounds("wyslij.send"), panel = app.bounds("wyslij.panel");
    EXPECT_NEAR(send.left, 640, kEps);
    EXPECT_NEAR(send.bottom, 720, kEps);
    EXPECT_NEAR(send.height(), 96 * s, kEps);
    EXPECT_NEAR(panel.left, 640, kEps);
    EXPECT_NEAR(panel.right, 1280, kEps);
    EXPECT_NEAR(panel.top, 0, kEps);
    // Here the panel takes the full height above the button, about 634.7 units, instead of 0.4 of
    // the screen.
    EXPECT_NEAR(panel.bottom, send.top, kEps);
    // Input heights and the offset of 72 are not scaled down, as the 72 and 144 here show. Only
    // their widths follow the column: half of 640 is 320 for the phone.
    EXPECT_NEAR(app.input("wyslij.godzina")->frame.top, 72, kEps);
    EXPECT_NEAR(app.input("wyslij.telefon")->frame.width(), 0.5 * 640, kEps);
    EXPECT_NEAR(app.input("wyslij.uwagi")->frame.height(), 144, kEps);
    EXPECT_LE(app.input("wyslij.uwagi")->frame.right, 1280);
    EXPECT_GE(app.namedAs<sw::Text>("wyslij.label.uwagi")->contentBounds().left, 640);
    EXPECT_EQ(app.namedAs<sw::Text>("wyslij.label.uwagi")->text(), "Comment");
    EXPECT_EQ(app.namedAs<sw::Text>("wyslij.sendTitle.2")->text(), "RESERVATION");
}

TEST(GeoCentrumWyslijRezerwacje, WheelsOfferEveryDayTheMonthsAndThreeYearsFromToday) {
    for (const std::string language : {"pl", "en"}) {
        // On 30 November each wheel has to start at a value of its own, and a day and month of two
        // digits that differ cannot be mixed up unnoticed.
        ResApp app({.language = language, .now = "2027-11-30T08:00:00"});
        app.openForm();
        EXPECT_EQ(app.picked(), (std::vector<std::string>{
                                    "30", language == "pl" ? "Listopad" : "November", "2027"}));
        const auto w = wheels(app.picker());
        ASSERT_EQ(w.size(), 3u);
        EXPECT_DOUBLE_EQ(w[0].width, 60);
        EXPECT_DOUBLE_EQ(w[1].width, 150);
        EXPECT_DOUBLE_EQ(w[2].width, 90);
        ASSERT_EQ(w[0].labels.size(), 31u);
        // Days are written without a leading zero. There are 31 of them although November has 30:
        // the day wheel does not follow the month, so impossible dates can be picked and are
        // refused when sending.
        for (int d = 1; d <= 31; ++d) EXPECT_EQ(w[0].labels[d - 1], std::to_string(d));
        const std::vector<std::string> months =
            language == "pl"
                ? std::vector<std::string>{"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec",
                                           "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"}
                : std::vector<std::string>{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
        EXPECT_EQ(w[1].labels, months);
        // The first row is the current year, so the same row number means another year once the
        // clock is in a later one.
        EXPECT_EQ(w[2].labels, (std::vector<std::string>{"2027", "2028", "2029"}));
        // Day left-aligned, month right-aligned, year centred.
        EXPECT_DOUBLE_EQ(w[0].anchorX[0], 0);
        EXPECT_DOUBLE_EQ(w[1].anchorX[0], 1);
        EXPECT_DOUBLE_EQ(w[2].anchorX[0], 0.5);
        // The longest month name fits its wheel.
        for (const auto& child : app.picker().children())
            if (auto* box = dynamic_cast<sw::Container*>(child.get()); box && box->width() == 150)
                for (const auto& strip : box->children())
                    if (auto* g = strip->asGroup())
                        for (const auto& label : g->children()) {
                            auto* t = dynamic_cast<sw::Text*>(label.get());
                            ASSERT_TRUE(t);
                            EXPECT_EQ(t->font(), "Roboto-Bold");
                            // The month column is 150 wide and 16 of that is kept free, which
                            // leaves 134 for the longest name. Unlike wheels(), this loop fails on
                            // a child that is not a text.
                            EXPECT_LE(t->width(), 150 - 16 + kEps) << t->text();
                        }
    }
}

TEST(GeoCentrumWyslijRezerwacje, SendingTodayHandsTheMailOverAndGoesBackAtOnce) {
    for (bool composerOpens : {true, false}) {
        ResApp app;
        app.openForm();
        // Set before the tap, so the answer is in place when the form hands the mail over. Both
        // answers lead to the same result: one mail, no alert and the way back.
        app.headless().mail().answer = composerOpens;
        fill(app, "10:00", "600 100 200", "Grupa 24 osoby");
        app.tapName("wyslij.send");
        // Read straight after the tap without waiting, so the handover has to happen within the
        // handling of the tap itself.
        ASSERT_EQ(app.mails().size(), 1u);
        const sw::MailMessage& m = app.mails()[0];
        EXPECT_EQ(m.to, std::vector<std::string>{kEmail});
        EXPECT_EQ(m.subject, "Rezerwacja - Stenwald");
        // The date is the day, the month's name as on the wheel and the year, joined by slashes.
        // The first three lines end with a comma and a space before the line break, the last one
        // with a semicolon.
        EXPECT_EQ(m.body,
                  "Data: 12/Maj/2027, \nGodzina: 10:00, \nTelefon: 600 100 200, \nUwagi: Grupa 24 osoby; \n");
        EXPECT_TRUE(app.openAlerts().empty());
        // Nothing waits for the composer: the way back is under way already.
        EXPECT_TRUE(app.platform().screens->inTransition() || app.screen() == "geoCentrumRezerwacje");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoCentrumRezerwacje");
        EXPECT_TRUE(app.headless().textInputs().live().empty()) << "the inputs go with the form";
    }
}

// Each input holds 20, 40 or 2000 characters (counted as characters, not bytes: "ż" is two
// bytes), what a paste of 2,000,000 gives; the e-mail takes no more even where a native part
// let more through.
TEST(GeoCentrumWyslijRezerwacje, EveryInputKeepsToItsLength) {
    const std::string zolw = "\u017c\u00f3\u0142w";  // żółw, 4 characters, 7 bytes
    auto repeat = [](const std::string& piece, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += piece;
        return out;
    };
    ResApp app;
    app.openForm();
    struct Case {
        const char* name;
        std::size_t limit;
    } cases[] = {{"godzina", 20}, {"telefon", 40}, {"uwagi", 2000}};
    for (const auto& c : cases) {
        const std::string name = std::string("wyslij.") + c.name;
        EXPECT_EQ(app.input(name)->maxLength, c.limit) << name;
        // 500,000 repeats of a word of four characters make the 2,000,000 characters of the paste.
        app.type("name:" + name, repeat(zolw, 500000));
        // The limits divide by 4, so the cut falls at the end of a word: 5, 10 and 500 whole
        // words. Counting bytes would stop the hour input after two words and three letters, since
        // 20 bytes hold 7 + 7 + 6.
        EXPECT_EQ(app.input(name)->text(), repeat(zolw, c.limit / 4)) << name;
        // The position of the case in the array is used as the index into the dumped inputs, so
        // both have to keep the same order. It needs c to be a reference; the address of a copy
        // would not lie within the array.
        EXPECT_EQ(app.dump()["inputs"][&c - cases]["maxLength"], c.limit) << name;
    }
    // A native input that held more: the form reads no more than its limit.
    app.input("wyslij.uwagi")->setText(repeat("x", 5000));
    app.tapName("wyslij.send");
    ASSERT_EQ(app.mails().size(), 1u);
    EXPECT_EQ(app.mails()[0].body, "Data: 12/Maj/2027, \nGodzina: " + repeat(zolw, 5) + ", \nTelefon: " +
                                       repeat(zolw, 10) + ", \nUwagi: " + repeat("x", 2000) + "; \n");
}

TEST(GeoCentrumWyslijRezerwacje, TheDateCheckOnTheWheels) {
    // Today is 12 May 2027; the wheels offer 2027 to 2029.
    const std::string past = "Wybrana data nie może być wcześniejsza od dziś.";
    const std::string noDay = "Wybrany miesiąc nie ma takiego dnia.";
    struct Case {
        // Row 1 is 2027, row 2 is 2028 and row 3 is 2029.
        int day, month, year;  // year: 1-3, the wheel's row
        std::string refusal;   // "" when sent
        std::string dateText;
    } cases[] = {
        {11, 5, 1, past, ""},               // yesterday
        {12, 5, 1, "", "12/Maj/2027"},      // today
        {13, 5, 1, "", "13/Maj/2027"},      // tomorrow
        {30, 4, 1, past, ""},               // the month before
        {1, 1, 2, "", "1/Styczeń/2028"},    // a January after today's May
        {31, 6, 1, noDay, ""},              // June has 30 days
        {31, 4, 1, noDay, ""},              // would be 1 May, still refused
        {29, 2, 2, "", "29/Luty/2028"},     // a leap year
        {29, 2, 3, noDay, ""},              // not a leap year
        {31, 12, 3, "", "31/Grudzień/2029"},
    };
    for (const auto& c : cases) {
        ResApp app;
        app.openForm();
        fill(app, "9", "1", "x");
        app.pick(c.day, c.month, c.year);
        app.tapName("wyslij.send");
        app.wait(10);
        const std::string where = std::to_string(c.day) + "." + std::to_string(c.month) + " year " +
                                  std::to_string(c.year);
        if (c.refusal.empty()) {
            EXPECT_TRUE(app.openAlerts().empty()) << where;
            ASSERT_EQ(app.mails().size(), 1u) << where;
            // Compares the first line of the body alone, up to but without the line break; the
            // comma and space before it are part of the line.
            EXPECT_EQ(app.mails()[0].body.substr(0, app.mails()[0].body.find('\n')), "Data: " + c.dateText + ", ")
                << where;
            // An accepted date is finished here; what follows deals with refusals.
            continue;
        }
        ASSERT_EQ(app.openAlerts().size(), 1u) << where;
        EXPECT_EQ(app.openAlerts()[0].title, "Stenwald") << where;
        EXPECT_EQ(app.openAlerts()[0].message, c.refusal) << where;
        EXPECT_EQ(app.openAlerts()[0].buttons, std::vector<std::string>{"OK"}) << where;
        EXPECT_TRUE(app.mails().empty()) << where;
        // The form stays as filled; after OK the visitor corrects the date and sends.
        app.alert(1);
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoCentrumWyslijRezerwacje") << where;
        EXPECT_EQ(app.input("wyslij.godzina")->text(), "9") << where;
        EXPECT_EQ(app.input("wyslij.uwagi")->text(), "x") << where;
        // The refused day stays on the wheel too, so the visitor can change just the part that was
        // wrong.
        EXPECT_EQ(app.picked()[0], std::to_string(c.day)) << where;
        app.pick(12, 5, 1);
        app.tapName("wyslij.send");
        // Exactly one mail after the second try: the refused one was not kept back and sent along
        // with it.
        EXPECT_EQ(app.mails().size(), 1u) << where;
    }
}

TEST(GeoCentrumWyslijRezerwacje, TodayIsReadWhenSending) {
    // Built a few seconds before midnight, at 12 May; sent before and after midnight.
    for (bool afterMidnight : {false, true}) {
        ResApp app({.now = "2027-05-12T23:59:40"});
        app.openForm();
        // Makes sure the form was built while it was still the 12th; without that the run after
        // midnight would prove nothing.
        ASSERT_EQ(app.picked()[0], "12");
        // From 23:59:40 a wait of 20,000 ms reaches midnight, while 1,000 ms stays on the 12th.
        // The wheels still show the 12th after midnight, and that date now counts as past. A form
        // that remembered the day it was built would send in both runs.
        app.wait(afterMidnight ? 20000 : 1000);
        app.tapName("wyslij.send");
        app.wait(10);
        if (afterMidnight) {
            ASSERT_EQ(app.openAlerts().size(), 1u);
            EXPECT_EQ(app.openAlerts()[0].message, "Wybrana data nie może być wcześniejsza od dziś.");
            EXPECT_TRUE(app.mails().empty());
        } else {
            EXPECT_TRUE(app.openAlerts().empty());
            EXPECT_EQ(app.mails().size(), 1u);
        }
    }
}

TEST(GeoCentrumWyslijRezerwacje, EnglishFormWritesTheMonthInEnglishUnderPolishLabels) {
    ResApp app({.language = "en", .now = "2027-05-01T12:00:00"});
    app.openForm();
    // 5 May lies after this app's 1 May, so it passes the date check. Nothing is typed, which also
    // shows that empty inputs do not keep the form from sending.
    app.pick(5, 5, 1);
    app.tapName("wyslij.send");
    ASSERT_EQ(app.mails().size(), 1u);
    // Empty inputs: each label followed directly by its line's ending.
    EXPECT_EQ(app.mails()[0].body, "Data: 5/May/2027, \nGodzina: , \nTelefon: , \nUwagi: ; \n");
    EXPECT_EQ(app.mails()[0].subject, "Rezerwacja - Stenwald");

}

// With today at 1 May the two refusals are told apart more sharply than with the 12th. 31 April
// carried over would be 1 May, which is today and not past, so only a separate check for the day
// can refuse it. 30 April exists but is yesterday.
TEST(GeoCentrumWyslijRezerwacje, EnglishRefusals) {
    ResApp other({.language = "en", .now = "2027-05-01T12:00:00"});
    other.openForm();
    other.pick(31, 4, 1);
    other.tapName("wyslij.send");
    ASSERT_EQ(other.openAlerts().size(), 1u);
    EXPECT_EQ(other.openAlerts()[0].message, "The selected month does not have this day.");
    // Closes the first alert; otherwise the count of one after the second try would not hold.
    other.alert(1);
    other.pick(30, 4, 1);
    other.tapName("wyslij.send");
    ASSERT_EQ(other.openAlerts().size(), 1u);
    EXPECT_EQ(other.openAlerts()[0].message, "The selected date cannot be earlier than today.");
}

// The form is built again on turning. The typed texts are carried over, while the wheels go back
// to today: the picked 20 August 2028 is gone and the mail sent afterwards bears 12 May 2027.
TEST(GeoCentrumWyslijRezerwacje, TurningResetsTheWheelsAndKeepsTheTypedTexts) {
    ResApp app;
    app.openForm();
    fill(app, "11:30", "600", "Dwie\nlinie");
    app.pick(20, 8, 2);
    app.rotate();
    app.wait(100);
    EXPECT_EQ(app.picked(), (std::vector<std::string>{"12", "Maj", "2027"}));
    // Three, not six: the inputs of the old layout have to be removed when the new ones are made.
    ASSERT_EQ(app.headless().textInputs().live().size(), 3u);
    EXPECT_EQ(app.input("wyslij.godzina")->text(), "11:30");
    EXPECT_EQ(app.input("wyslij.telefon")->text(), "600");
    EXPECT_EQ(app.input("wyslij.uwagi")->text(), "Dwie\nlinie");
    // Laid out anew: the inputs stand in the right half now.
    EXPECT_GT(app.input("wyslij.godzina")->frame.left, 640);
    EXPECT_NEAR(app.input("wyslij.godzina")->frame.top, 72, kEps);
    EXPECT_NEAR(centreX(app.bounds("wyslij.picker")), 320, kEps);
    app.tapName("wyslij.send");
    ASSERT_EQ(app.mails().size(), 1u);
    // The line break typed into the comment goes into the mail as it is.
    EXPECT_EQ(app.mails()[0].body, "Data: 12/Maj/2027, \nGodzina: 11:30, \nTelefon: 600, \nUwagi: Dwie\nlinie; \n");
}

// The back key and a tap on the header have to act alike: no mail, no native inputs left over, and
// a form that starts afresh when it is opened again. This differs from turning the device, which
// keeps the texts.
TEST(GeoCentrumWyslijRezerwacje, BackForgetsTheForm) {
    for (bool backKey : {false, true}) {
        ResApp app;
        app.openForm();
        fill(app, "10:00", "600", "x");
        app.pick(20, 8, 1);
        if (backKey)
            app.back();
        else
            app.tapName("wyslij.header");
        app.wait(1000);
        EXPECT_EQ(app.screen(), "geoCentrumRezerwacje");
        EXPECT_TRUE(app.mails().empty());
        EXPECT_TRUE(app.headless().textInputs().live().empty());
        // Opens the form again through the book tile within the same app, so anything remembered
        // from the first visit would show in the inputs or on the wheels.
        app.tapName("rez.tile.rezerwuj");
        app.wait(1000);
        EXPECT_EQ(app.input("wyslij.godzina")->text(), "");
        EXPECT_EQ(app.input("wyslij.uwagi")->text(), "");
        EXPECT_EQ(app.picked(), (std::vector<std::string>{"12", "Maj", "2027"}));
    }
}

TEST(GeoCentrumWyslijRezerwacje, ATapAnywhereDropsTheKeyboardAndGoesOn) {
    ResApp app;
    app.openForm();
    auto* hour = app.input("wyslij.godzina");
    // Stands for an open keyboard; the test focuses the input again before the later taps because
    // a tap takes the focus away.
    hour->focus();
    // A tap on the empty panel only drops the keyboard.
    const sw::Bounds panel = app.bounds("wyslij.panel");
    // The panel is 512 high and its inputs end 403.2 below its top, so a point 20 above its lower
    // edge hits none of them.
    app.tapAt(60, panel.bottom - 20);
    EXPECT_FALSE(hour->focused);
    EXPECT_EQ(app.screen(), "geoCentrumWyslijRezerwacje");

    // Through the layer a touch turns the wheel: a tap on the row above the band picks the
    // day before.
    hour->focus();
    const sw::Bounds picker = app.bounds("wyslij.picker");
    // The picker shows five rows. The band is the third, with its middle at 2.5 rows, so 1.5 rows
    // down is the middle of the row above it.
    const double row = picker.height() / 5;
    // The day wheel comes first and is 60 wide, so 30 units in aims at its middle. The row above
    // today's 12 holds 11.
    app.tapAt(picker.left + 30, picker.top + 1.5 * row);
    app.wait(500);
    EXPECT_FALSE(hour->focused);
    EXPECT_EQ(app.picked()[0], "11");
    // A slow drag of two rows upwards turns it two days on.
    app.drag(picker.left + 30, picker.top + 2.5 * row, picker.left + 30, picker.top + 0.5 * row, 4000);
    app.wait(1000);
    EXPECT_EQ(app.picked()[0], "13");

    // And the send button under the layer still sends.
    hour->focus();
    // One tap has to do both: take the focus from the input and reach the button beneath the
    // layer. If the layer kept the touch to itself, no mail would be sent.
    app.tapName("wyslij.send");
    EXPECT_FALSE(hour->focused);
    EXPECT_EQ(app.mails().size(), 1u);
}

}  // namespace
