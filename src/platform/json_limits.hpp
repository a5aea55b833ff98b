#pragma once
// The one way the app and the platform layer decode JSON text from files and the network.
//
// Copying, comparing and dumping a JSON value recurse once per level of nesting, so a file
// nested a few thousand levels deep (valid JSON all the same) would overflow the stack long
// after it was read. Text nested deeper than kMaxJsonDepth is therefore refused before it is
// parsed, and counts as text that cannot be decoded, exactly like damaged text.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/types.hpp"

namespace sw {

// Objects and arrays inside one another: {"a":[1]} is 2 levels deep. No file or reply of the
// app comes close; 64 levels keep any recursion over a decoded value well within the stack.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The deepest nesting of objects and arrays in text, counted from the brackets outside
// strings without parsing (and without recursion), so that it is safe on any input. Stops
// counting once limit is exceeded and returns limit + 1.
std::size_t jsonNestingDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

// The decoded value of text, or nothing when it is not JSON or is nested deeper than
// maxDepth. Never throws.
std::optional<Json> parseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace sw
