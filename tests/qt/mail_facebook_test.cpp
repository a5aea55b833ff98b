// The mailto: address of the mail composer and the Facebook feed dialog address: what the
// visitor typed comes back exactly, and can never add a header, a recipient or a parameter.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "platform/qt/qt_facebook.hpp"
#include "platform/qt/qt_mail.hpp"
#include "qt_test_helpers.hpp"

namespace {

// Splits "a=1&b=2" into decoded pairs, by the raw separators only.
std::vector<std::pair<std::string, std::string>> decodeQuery(const std::string& query) {
    // Splitting comes before decoding, so an encoded separator stays inside its value: "a=1%262"
    // gives one pair, "a" and "1&2". Decoding first would hide the very injection these tests look
    // for.
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    // The bound includes the end, so a trailing "&" yields one more empty pair and a stray
    // separator shows up in the count of items.
    while (at <= query.size()) {
        const auto amp = query.find('&', at);
        const std::string item = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        const auto eq = item.find('=');
        auto decode = [](const std::string& s) {
            return QUrl::fromPercentEncoding(QByteArray::fromStdString(s)).toStdString();
        };
        // Only the first "=" separates name from value. Without one, eq is npos, the whole item
        // becomes the name and the value stays empty.
        out.emplace_back(decode(item.substr(0, eq)),
                         eq == std::string::npos ? "" : decode(item.substr(eq + 1)));
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    return out;
}

TEST(Mailto, TypedTextComesBackExactlyAndAddsNothing) {
    sw::MailMessage m;
    m.to = {"rezerwacje+centrum@stenwald.example"};
    m.subject = "Rezerwacja - Stenwald";
    // The body mixes a bare \n, a bare \r and a \r\n, text that looks like extra cc and bcc
    // fields, and a literal %41 that would come back as "A" if its percent sign were not encoded.
    m.body =
        "Data: 5/Maj/2027, \nGodzina: 10:00, \nTelefon: +48 600 100 200, \n"
        "Uwagi: grupa 20 os\u00f3b &cc=evil@x.example?bcc=a@b.example %41 \u017c\u00f3\u0142\u0107\r\n"
        "linia\rdruga; \n";
    const std::string url = sw::buildMailtoUrl(m);

    // Searching backwards from position 0 can match only there, so this is a test for the prefix.
    ASSERT_EQ(url.rfind("mailto:", 0), 0u);
    const auto q = url.find('?');
    ASSERT_NE(q, std::string::npos);
    EXPECT_EQ(url.find('?', q + 1), std::string::npos) << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << "a literal + reads as a space to some clients";
    // Raw, these would break the address: "#" starts a fragment, a comma separates recipients, and
    // line breaks and spaces do not belong in a URL.
    EXPECT_EQ(url.find_first_of("\r\n #,"), std::string::npos);

    // The recipients lie between the 7 characters of "mailto:" and the question mark.
    const std::string recipients =
        QUrl::fromPercentEncoding(QByteArray::fromStdString(url.substr(7, q - 7))).toStdString();
    EXPECT_EQ(recipients, "rezerwacje+centrum@stenwald.example");

    // Each kind of line break is expected as one \r\n, and the pair already in the text must not
    // be doubled.
    std::string crlfBody =
        "Data: 5/Maj/2027, \r\nGodzina: 10:00, \r\nTelefon: +48 600 100 200, \r\n"
        "Uwagi: grupa 20 os\u00f3b &cc=evil@x.example?bcc=a@b.example %41 \u017c\u00f3\u0142\u0107\r\n"
        "linia\r\ndruga; \r\n";
    const auto items = decodeQuery(url.substr(q + 1));
    // Had the "&" in the body stayed raw, "cc=..." would be a third item here.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"subject", "Rezerwacja - Stenwald"}));
    EXPECT_EQ(items[1], (std::pair<std::string, std::string>{"body", crlfBody}));

    // What a desktop URL handler receives decodes to the same fields.
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.scheme(), "mailto");
    const QUrlQuery query(parsed);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded).toStdString(), crlfBody);
    EXPECT_FALSE(query.hasQueryItem("cc"));
    EXPECT_FALSE(query.hasQueryItem("bcc"));
}

TEST(Mailto, ComposerHandsTheAddressOverAndReportsTheOutcome) {
    // The composer must pass on the opener's result in both cases, and the address is the same
    // whatever the outcome.
    for (bool accepted : {true, false}) {
        std::string seen;
        sw::QtMailComposer composer([&](const std::string& url) {
            seen = url;
            return accepted;
        });
        sw::MailMessage m{{"a@b.example"}, "S", "B"};
        EXPECT_EQ(composer.compose(m), accepted);
        EXPECT_EQ(seen, "mailto:a@b.example?subject=S&body=B");
    }
}

TEST(FacebookFeed, DialogAddressCarriesEncodedValues) {
    // The link has a query of its own; its "&b=2" must stay part of the link and not become a
    // parameter of the dialog.
    const std::string url = sw::buildFeedDialogUrl(
        "123456", {{"name", "Stenwald"}, {"link", "https://stenwald.example/park?a=1&b=2"}});
    // The link is used a second time as redirect_uri, which makes four parameters out of two given
    // values and the app id.
    EXPECT_EQ(url,
              "https://www.facebook.com/dialog/feed?app_id=123456&name=Stenwald"
              "&link=https%3A%2F%2Fstenwald.example%2Fpark%3Fa%3D1%26b%3D2"
              "&redirect_uri=https%3A%2F%2Fstenwald.example%2Fpark%3Fa%3D1%26b%3D2");
    const QUrlQuery query(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    EXPECT_EQ(query.queryItems().size(), 4);
    EXPECT_EQ(query.queryItemValue("link", QUrl::FullyDecoded).toStdString(),
              "https://stenwald.example/park?a=1&b=2");
}

TEST(FacebookFeed, LoginThenDialogOpensTheBrowserOnce) {
    sw::EventLoop loop;
    std::vector<std::string> opened;
    // The callback below reads this variable by reference, so changing it later changes what the
    // service is told at its next question.
    bool browser = true;
    sw::QtFacebook fb(
        loop,
        [&](const std::string& url) {
            opened.push_back(url);
            return true;
        },
        [&] { return browser; });
    std::vector<sw::FacebookEvent> events;
    auto listener = [&](const sw::FacebookEvent& e) { events.push_back(e); };

    fb.login("42", {"publish_actions"}, listener);
    EXPECT_TRUE(events.empty()) << "events arrive later, on the loop";
    loop.runDue();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "session");
    EXPECT_EQ(events[0].phase, "login");

    fb.showDialog("feed", {{"name", "Stenwald"}, {"link", "https://s.example/"}}, listener);
    loop.runDue();
    // This counts from the start of the test: the login opened no address, and the dialog opened
    // one.
    ASSERT_EQ(opened.size(), 1u);
    // showDialog is given no app id; the 42 is the one passed to login.
    EXPECT_EQ(opened[0].rfind("https://www.facebook.com/dialog/feed?app_id=42&name=Stenwald&link=", 0), 0u);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, "dialog");
    EXPECT_EQ(events[1].phase, "completed");

    // From here the second callback answers false, and a login that worked before must now report
    // an error event.
    browser = false;
    fb.login("42", {"publish_actions"}, listener);
    loop.runDue();
    EXPECT_EQ(events.back().phase, "loginFailed");
    EXPECT_TRUE(events.back().isError);
}

}  // namespace
