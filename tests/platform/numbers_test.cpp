/*
 * Checks that decimal text is read strictly, whole or not at all, and that reading and writing
 * numbers do not depend on the global locale. The locale tests switch to a Polish locale, collect
 * their results and restore the previous locale before asserting, so a failed check cannot leave
 * it switched for later tests. They are skipped where that locale is not installed.
 */
#include "platform/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>

namespace {

TEST(ParseDecimal, ReadsWholeDecimalNumbersWithAPointOnly) {
    struct Case {
        const char* text;
        // An empty value marks text that must be refused, such as a leading plus, surrounding
        // spaces, a decimal comma, or 1e999, which is too large for a double.
        std::optional<double> value;
    } const cases[] = {
        {"0", 0.0},         {"52.315040", 52.31504}, {"-19.5", -19.5}, {".5", 0.5},   {"5.", 5.0},
        {"1e3", 1000.0},    {"2.5E-2", 0.025},       {"1e+2", 100.0},  {"", {}},      {"+1", {}},
        {" 1", {}},         {"1 ", {}},              {"18,5", {}},     {"18.5x", {}}, {"1e", {}},
        {".", {}},          {"-", {}},               {"0x10", {}},     {"1e999", {}}, {"nan(x)x", {}},
    };
    for (const auto& c : cases) {
        const auto got = sw::parseDecimal(c.text);
        // Stops here on a mismatch, so *got below is read only when there is a value.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << "'" << c.text << "'";
        if (c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << "'" << c.text << "'";
        }
    }
    EXPECT_TRUE(std::isinf(*sw::parseDecimal("-Infinity")));
    // Kept out of the table because NaN never compares equal, not even to itself.
    EXPECT_TRUE(std::isnan(*sw::parseDecimal("nan")));
}

TEST(ParseDecimal, IgnoresTheGlobalLocale) {
    // A decimal-comma locale as the C++ global locale must not change what is read.
    std::locale previous;
    try {
        // The locale constructor throws before global() is called, so a skipped test has changed
        // nothing.
        previous = std::locale::global(std::locale("pl_PL.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "pl_PL.UTF-8 is not generated (tools/deps.sh generates it)";
    }
    const auto value = sw::parseDecimal("50.25");
    const auto comma = sw::parseDecimal("50,25");
    std::locale::global(previous);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(*value, 50.25);
    EXPECT_FALSE(comma);
}

TEST(FormatFixed, APointAndRoundedDecimalsUnderAnyLocale) {
    std::locale previous;
    try {
        previous = std::locale::global(std::locale("pl_PL.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "pl_PL.UTF-8 is not generated (tools/deps.sh generates it)";
    }
    const std::string a = sw::formatFixed(52.3150449, 5), b = sw::formatFixed(-19.7257305, 6),
                      c = sw::formatFixed(0.5, 0), d = sw::formatFixed(1234567.0, 2);
    std::locale::global(previous);
    EXPECT_EQ(a, "52.31504");
    EXPECT_EQ(b, "-19.725731");  // the double is a little beyond ...305: rounded away from zero
    EXPECT_EQ(c, "0");           // halfway: to even, as printf does
    EXPECT_EQ(d, "1234567.00");  // no grouping
}

}  // namespace
