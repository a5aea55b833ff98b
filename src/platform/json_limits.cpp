#include "platform/json_limits.hpp"

namespace sw {

std::size_t jsonNestingDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return limit + 1;
                }
                break;
            case '}':
            case ']':
                if (depth > 0) --depth;  // unbalanced text fails to parse anyway
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<Json> parseJson(std::string_view text, std::size_t maxDepth) {
    if (jsonNestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace sw
