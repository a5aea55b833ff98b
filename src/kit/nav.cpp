/*
 * Turns screen parameters into JSON and back. The unnamed pointer of a fromJson is not read; its
 * type alone lets read() pick the overload. Texts and whole numbers come back unchanged, while a
 * colour leaves its alpha behind.
 */
#include "kit/nav.hpp"

#include <cmath>
#include <limits>

namespace stenwald::nav {

sw::Json toJson(const std::string& v) { return v; }
sw::Json toJson(int v) { return v; }
sw::Json toJson(const sw::Color& v) { return sw::Json::array({v.r, v.g, v.b}); }

std::optional<std::string> fromJson(const sw::Json& v, const std::string*) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::optional<int> fromJson(const sw::Json& v, const int*) {
    if (v.is_number_integer()) {
        // Asked first because is_number_integer() also holds for unsigned values:
        // 18446744073709551615 taken as signed would be -1 and pass the range test below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Takes 3.0 as 3 and refuses 3.5; the range test must precede the cast, which is undefined
        // for a double that no int can hold.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

std::optional<sw::Color> fromJson(const sw::Json& v, const sw::Color*) {
    sw::Color c;
    // A component that is no number keeps its default from sw::Color, and the colour still counts
    // as read.
    auto num = [](const sw::Json& x, double& out) {
        if (x.is_number()) out = x.get<double>();
    };
    if (v.is_array() && v.size() >= 3) {
        num(v[0], c.r);
        num(v[1], c.g);
        num(v[2], c.b);
        if (v.size() >= 4) num(v[3], c.a);
        return c;
    }
    if (v.is_object()) {
        if (v.contains("r")) num(v["r"], c.r);
        if (v.contains("g")) num(v["g"], c.g);
        if (v.contains("b")) num(v["b"], c.b);
        return c;
    }
    return std::nullopt;
}

}  // namespace stenwald::nav
