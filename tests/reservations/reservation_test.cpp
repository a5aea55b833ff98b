// The rules of the reservation on their own: the calendar, the date check, the e-mail's body,
// and what the desktop's mail client receives from the form, hostile typing included.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cctype>

#include "platform/qt/qt_mail.hpp"
#include "reservations/reservation.hpp"
#include "reservations_app.hpp"

using res_test::kEmail;
using res_test::ResApp;
using stenwald::PickedDate;

namespace {

// Ties both calendar functions to one table: each month's last day must exist and the day after it
// must not. 1900 and 2100 divide by 100 but not by 400, so February has 28 days; 2000 divides by
// 400 and has 29.
TEST(Reservation, DaysInMonthByTheGregorianRule) {
    struct Case {
        int month, year, days;
    } cases[] = {{1, 2027, 31}, {2, 2027, 28}, {2, 2028, 29}, {2, 1900, 28}, {2, 2000, 29}, {2, 2100, 28},
                 {4, 2027, 30}, {6, 2027, 30}, {9, 2027, 30}, {11, 2027, 30}, {12, 2027, 31}, {7, 2027, 31},
                 {8, 2027, 31}, {0, 2027, 0},  {13, 2027, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(stenwald::daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
        // For months 0 and 13 the expected length is 0, so this asks for day 0 and the next line
        // for day 1; both must be refused.
        EXPECT_EQ(stenwald::dayExists({c.days, c.month, c.year}), c.days > 0) << c.month << "/" << c.year;
        EXPECT_FALSE(stenwald::dayExists({c.days + 1, c.month, c.year})) << c.month << "/" << c.year;
    }
    // Day 0 inside a real month, which the table tries only together with an invalid month.
    EXPECT_FALSE(stenwald::dayExists({0, 5, 2027}));
}

TEST(Reservation, OnlyTheCalendarDayCounts) {
    sw::LocalDateTime today;
    today.year = 2027;
    today.month = 5;
    today.day = 12;
    today.hour = 23;
    today.minute = 59;
    // The rows tell a year, month, day comparison from one that looks at the day first: 30/4/2027
    // is past although 30 > 12, and 1/6/2027 is not although 1 < 12.
    struct Case {
        PickedDate date;
        bool before;
    } cases[] = {
        {{11, 5, 2027}, true},  {{12, 5, 2027}, false}, {{13, 5, 2027}, false}, {{30, 4, 2027}, true},
        {{1, 6, 2027}, false},  {{31, 12, 2026}, true}, {{1, 1, 2028}, false},  {{12, 5, 2026}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stenwald::isBeforeToday(c.date, today), c.before)
            << c.date.day << "." << c.date.month << "." << c.date.year;
}

TEST(Reservation, BodyLinesAndDateText) {
    EXPECT_EQ(stenwald::reservationDateText(5, "May", 2027), "5/May/2027");
    EXPECT_EQ(stenwald::reservationDateText(31, "Październik", 2028), "31/Październik/2028");
    // Empty answers keep their label and separator, so the body has the same layout whatever was
    // filled in. A line break in the comment passes through unchanged.
    struct Case {
        std::string hour, phone, comment, body;
    } cases[] = {
        {"", "", "", "Data: 1/Maj/2027, \nGodzina: , \nTelefon: , \nUwagi: ; \n"},
        {"10:00", "+48 600", "dwie\nlinie", "Data: 1/Maj/2027, \nGodzina: 10:00, \nTelefon: +48 600, \nUwagi: dwie\nlinie; \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stenwald::reservationBody("1/Maj/2027", c.hour, c.phone, c.comment), c.body);
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Line breaks of every kind as LF, to compare texts whatever line breaks the address uses.
std::string lf(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            // Skips the LF of a CRLF pair, which would otherwise count as two breaks: "a\r\nb"
            // becomes "a\nb", and a lone CR still gives one LF.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Percent-decoding only: a "+" stays a plus instead of turning into a space, so "+48" in the
// comment survives.
std::string decode(const std::string& s) {
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(s)).toStdString();
}

TEST(Reservation, TheMailClientGetsOneRecipientAndTheTypedTextsAsText) {
    ResApp app;
    app.openForm();
    const std::string hour = "10&cc=evil@x.example";  // 20 characters, the input's limit
    const std::string phone = "600\r\nBcc: evil@x.example";
    // Holds the characters that structure an address, plus a literal "%0D%0A" that must come back
    // as those six characters and not as a line break.
    const std::string comment = "a?to=evil@x.example&body=x\n#frag %0D%0A, b@y.example; +48 \u017c\u00f3\u0142w";
    app.type("name:wyslij.godzina", hour);
    app.type("name:wyslij.telefon", phone);
    app.type("name:wyslij.uwagi", comment);
    app.tapName("wyslij.send");
    ASSERT_EQ(app.mails().size(), 1u);
    const sw::MailMessage composed = app.mails()[0];
    EXPECT_EQ(composed.to, std::vector<std::string>{kEmail});
    // The message carries the typed texts raw; escaping is left to the composer below. The date is
    // the test app's fixed day, 12 May 2027, which the form offers untouched.
    EXPECT_EQ(composed.body, "Data: 12/Maj/2027, \nGodzina: " + hour + ", \nTelefon: " + phone + ", \nUwagi: " +
                                 comment + "; \n");

    // The address that the desktop hands to the system's mail client.
    std::string url;
    sw::QtMailComposer desktop([&](const std::string& u) {
        url = u;
        return true;
    });
    ASSERT_TRUE(desktop.compose(composed));
    ASSERT_EQ(url.rfind("mailto:", 0), 0u) << url;
    // Any of these left raw could break the address or, with "#", cut the rest off as a fragment.
    EXPECT_EQ(url.find_first_of("\r\n #"), std::string::npos) << url;

    // Read as RFC 6068 reads it: the recipients up to the first "?", then hfields split at "&"
    // and "=" before any decoding.
    const auto q = url.find('?');
    ASSERT_NE(q, std::string::npos);
    const std::string to = decode(url.substr(7, q - 7));
    EXPECT_EQ(to, kEmail) << "exactly one recipient";
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = q + 1;
    // The last field sets at to size + 1, which ends the loop. With <= a trailing "&" still yields
    // an empty item, and that fails the "=" check.
    while (at <= url.size()) {
        auto amp = url.find('&', at);
        if (amp == std::string::npos) amp = url.size();
        const std::string item = url.substr(at, amp - at);
        const auto eq = item.find('=');
        ASSERT_NE(eq, std::string::npos) << item;
        // Only the first "=" separates name from value, so later ones stay in the value. Names are
        // lowercased so that "BCC" and "bcc" would compare alike.
        fields.emplace_back(lower(decode(item.substr(0, eq))), decode(item.substr(eq + 1)));
        at = amp + 1;
    }
    // A typed "&" that got through unescaped would add a field here, as "&cc=" in the hour would.
    ASSERT_EQ(fields.size(), 2u) << url;
    EXPECT_EQ(fields[0].first, "subject");
    EXPECT_EQ(fields[0].second, "Rezerwacja - Stenwald");
    EXPECT_EQ(fields[1].first, "body");
    EXPECT_EQ(lf(fields[1].second), lf(composed.body));

    // Qt's own reading agrees: no further header of any name.
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.path(QUrl::FullyDecoded).toStdString(), kEmail);
    const QUrlQuery query(parsed);
    EXPECT_EQ(query.queryItems().size(), 2);
    for (const char* header : {"to", "cc", "bcc", "from", "reply-to"}) EXPECT_FALSE(query.hasQueryItem(header));
    EXPECT_EQ(lf(query.queryItemValue("body", QUrl::FullyDecoded).toStdString()), lf(composed.body));
}

}  // namespace
