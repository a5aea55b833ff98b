// The one JSON entry point: nesting depth counted without parsing, and text nested deeper
// than the limit refused like damaged text, however deep it goes.
#include "platform/json_limits.hpp"

#include <gtest/gtest.h>

namespace sw {
namespace {

std::string nested(std::size_t levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(JsonLimits, DepthCountsBracketsOutsideStringsOnly) {
    const struct {
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {R"("[[[{{{")", 0},
        {R"({"a":[1,{"b":2}],"c":{}})", 3},
        {R"({"a":"\"[[[", "b":[]})", 2},  // an escaped quote does not end the string
        {R"({"a":"\\", "b":[[1]]})", 3},  // an escaped backslash does
        {R"([]]]][[)", 2},                // unbalanced: never below zero
        {nested(64), 64},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonNestingDepth(c.text), c.depth) << c.text;
    // Counting stops once the limit is passed.
    EXPECT_EQ(jsonNestingDepth(nested(1000), 10), 11u);
}

TEST(JsonLimits, TextDeeperThanTheLimitIsNotDecodable) {
    ASSERT_EQ(kMaxJsonDepth, 64u);
    const auto atLimit = parseJson(R"({"x":)" + nested(63) + "}");
    ASSERT_TRUE(atLimit);
    EXPECT_EQ((*atLimit)["x"].dump().size(), 63u * 2 + 1);
    EXPECT_FALSE(parseJson(R"({"x":)" + nested(64) + "}"));
    // Deep enough to overflow the stack if it were copied or dumped after decoding.
    EXPECT_FALSE(parseJson(R"({"x":)" + nested(100000) + "}"));
    EXPECT_FALSE(parseJson(std::string(200000, '{')));
    // Brackets inside strings are text, at any count.
    const auto text = parseJson(R"({"x":")" + std::string(5000, '[') + R"("})");
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["x"].get<std::string>().size(), 5000u);
    // Damaged text as before; a smaller limit when asked.
    EXPECT_FALSE(parseJson(R"({"a":)"));
    EXPECT_FALSE(parseJson(""));
    EXPECT_TRUE(parseJson(nested(3), 3));
    EXPECT_FALSE(parseJson(nested(4), 3));
}

}  // namespace
}  // namespace sw
