// Characters of UTF-8 text, as the text inputs' limits count them.
#include <gtest/gtest.h>

#include "platform/services.hpp"

namespace {

TEST(Characters, AreCountedAndCutAsCodePoints) {
    struct Case {
        std::string text;
        std::size_t count;
        std::size_t max;
        std::string kept;
    } cases[] = {
        {"", 0, 3, ""},
        {"10:30", 5, 20, "10:30"},
        {"10:30", 5, 4, "10:3"},
        {"10:30", 5, 0, ""},
        {"\u017c\u00f3\u0142w", 4, 2, "\u017c\u00f3"},           // two bytes each: never cut inside one
        {"a\u20ac\U0001F600b", 4, 3, "a\u20ac\U0001F600"},       // three and four bytes
        {"a\U0001F600", 2, 1, "a"},
        {std::string("\x80\x80z", 3), 2, 1, std::string("\x80\x80", 2)},  // stray continuation bytes
        {std::string("a\xC5", 2), 2, 5, std::string("a\xC5", 2)},          // a sequence cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sw::characterCount(c.text), c.count) << c.text;
        EXPECT_EQ(sw::firstCharacters(c.text, c.max), c.kept) << c.text << " / " << c.max;
    }
}

}  // namespace
