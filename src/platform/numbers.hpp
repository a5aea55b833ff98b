#pragma once
// Decimal numbers read from text the same way whatever the process's locale and whatever the
// standard library: settings, options and network replies always write a decimal point.

#include <optional>
#include <string>
#include <string_view>

namespace sw {

// The whole text as a double in the form [-]digits[.digits][e[+-]digits] (digits on at least
// one side of the point), or "inf", "infinity", "nan" in any case with an optional minus;
// nullopt for anything else (a leading "+" or space, trailing characters, a comma, "").
std::optional<double> parseDecimal(std::string_view text);

// value with that many decimals after a point, e.g. formatFixed(52.3150449, 5) is "52.31504"
// (as printf's %.5f in the classic locale rounds it).
std::string formatFixed(double value, int decimals);

}  // namespace sw
