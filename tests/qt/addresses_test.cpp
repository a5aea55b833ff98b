// The portable addresses (the browser's mail and Facebook dialog) against the desktop's,
// built with QUrl: the same text for the same message, whatever it holds.
#include "platform/addresses.hpp"

#include <gtest/gtest.h>

#include "platform/qt/qt_facebook.hpp"
#include "platform/qt/qt_mail.hpp"

namespace sw {
namespace {

// Neither test spells out an expected address. Each row goes through both builders and the two
// strings must be equal, so a change to the encoding on one side alone fails here.
TEST(PortableAddresses, MailtoIsTheDesktopsForAwkwardMessages) {
    // The rows cover several recipients and none, the characters that delimit a query, all three
    // line-break forms, percent signs that already look like an escape, and text beyond ASCII,
    // including a four-byte UTF-8 character.
    const MailMessage cases[] = {
        {{"rezerwacje@stenwald.example"}, "Rezerwacja", "Dzień dobry,\nproszę o termin."},
        {{"a@b.example", "c+d@e.example"}, "a&b=c?d#e", "line1\r\nline2\rline3\n"},
        {{"x@y.example"}, "%41 + %", "cc=evil@example.com&bcc=z@example.com"},
        {{"we%ird name@host.example"}, "", ""},
        {{"no-at-sign"}, "Zażółć gęślą jaźń ~._-", "emoji \xF0\x9F\x98\x80 tab\tend"},
        {{}, "only a subject", "body"},
    };
    for (const auto& message : cases) EXPECT_EQ(mailtoAddress(message), buildMailtoUrl(message)) << message.subject;
}

TEST(PortableAddresses, FeedDialogIsTheDesktopsForAwkwardParameters) {
    // The second row passes app_id as a parameter although the id is also the first argument, so
    // both builders must treat the clash alike. The empty list covers an address with no
    // parameters.
    const std::vector<std::pair<std::string, std::string>> cases[] = {
        {{"link", "https://www.stenwald.example/turmina?x=1&y=2"}, {"name", "Turmina"}, {"caption", "Rezerwat & więcej"}},
        {{"app_id", "666"}, {"redirect_uri", "https://evil.example/"}, {"description", "a+b %20 c"}},
        {{"picture", "https://www.stenwald.example/p.jpg"}},
        {},
    };
    for (const auto& params : cases)
        EXPECT_EQ(feedDialogAddress("100000000000000", params), buildFeedDialogUrl("100000000000000", params, ""));
}

}  // namespace
}  // namespace sw
