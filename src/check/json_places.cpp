/*
 * Turns the text of a JSON file into a decoded value plus a map from JSON pointer to line and
 * column, or reports why it can't. The checks run in a fixed order: UTF-8 first, then the syntax,
 * then the app's own nesting limit, and last a second walk over the raw text that records
 * positions. That walk does no checking of its own and relies on the earlier steps having passed.
 * Lookups in the finished map fall back to the enclosing value when a pointer has no position.
 */
#include "check/json_places.hpp"

#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/json_limits.hpp"

namespace sw::check {

namespace {

using nlohmann::json;

// Walks a text that is known to be valid JSON and notes where each value begins. The depth
// of recursion is bounded by the nesting that parseJson accepted (kMaxJsonDepth).
class PositionScanner {
public:
    PositionScanner(const std::string& text, std::map<std::string, std::pair<int, int>>& out)
        : t_(text), out_(out) {}

    // Records the position after leading space, then recurses into members and elements, leaving
    // i_ just behind the value. For {"a":[7]} it notes "" at column 1, "/a" at column 6 and "/a/0"
    // at column 7. A repeated member name overwrites the earlier position, so the last one stands.
    void value(const std::string& pointer) {
        space();
        if (i_ >= t_.size()) return;
        out_[pointer] = {line_, column_};
        const char c = t_[i_];
        if (c == '{') {
            next();
            space();
            if (peek() == '}') return next();
            while (i_ < t_.size()) {
                space();
                const std::string raw = string();
                std::string name;
                try {
                    // Parsing the quoted name resolves its escapes, so the pointer is built from
                    // the decoded name and not from its spelling in the file.
                    name = json::parse(raw).get<std::string>();
                } catch (const json::exception&) {
                    name = raw;
                }
                space();
                next();  // ':'
                value(pointer + "/" + pointerPart(name));
                space();
                if (peek() == ',') {
                    next();
                    continue;
                }
                return next();  // '}'
            }
        } else if (c == '[') {
            next();
            space();
            if (peek() == ']') return next();
            for (std::size_t n = 0; i_ < t_.size(); ++n) {
                value(pointer + "/" + std::to_string(n));
                space();
                if (peek() == ',') {
                    next();
                    continue;
                }
                return next();  // ']'
            }
        } else if (c == '"') {
            string();
        } else {
            while (i_ < t_.size() && !std::strchr(",]} \t\r\n", t_[i_])) next();
        }
    }

private:
    char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
    // The one place where i_ moves, so that line_ and column_ stay in step with it.
    void next() {
        if (i_ >= t_.size()) return;
        const auto c = static_cast<unsigned char>(t_[i_++]);
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column_;  // each character once, at its first byte
        }
    }
    void space() {
        while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_])) next();
    }
    // A string with its quotes, as written.
    std::string string() {
        const std::size_t start = i_;
        next();
        while (i_ < t_.size() && t_[i_] != '"') {
            // Steps over the backslash as well as the character after it, so that an escaped quote
            // does not end the string.
            if (t_[i_] == '\\') next();
            next();
        }
        next();
        return t_.substr(start, i_ - start);
    }

    // Both are references to the caller's objects, which must outlive the scanner.
    const std::string& t_;
    std::map<std::string, std::pair<int, int>>& out_;
    std::size_t i_ = 0;
    int line_ = 1, column_ = 1;
};

}  // namespace

std::string pointerPart(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::pair<int, int> lineAndColumn(const std::string& text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // each character once, at its first byte
        }
    }
    return {line, column};
}

// On failure bad is the first byte of the broken sequence, even when a later byte of it is at
// fault; on success bad is left untouched. Lead bytes 0xC0 and 0xC1 could only begin overlong
// forms, and those from 0xF5 only values past U+10FFFF.
bool validUtf8(const std::string& text, std::size_t& bad) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            bad = i;
            return false;
        }
        if (i + length > n) {
            bad = i;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                bad = i;
                return false;
            }
            // Each continuation byte adds six bits: for ą (C4 85), 4 << 6 | 5 gives 0x105.
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            bad = i;
            return false;
        }
        i += length;
    }
    return true;
}

// Cuts one part off the pointer at a time until a position is found, while the key keeps the full
// pointer: a missing "/3/nazwaPunktu" gets the position of "/3". A pointer that is not empty must
// begin with '/', since the climb ends at "".
Place JsonDocument::place(const std::string& pointer) const {
    std::string at = pointer;
    while (true) {
        if (auto it = positions.find(at); it != positions.end()) return {path, it->second.first, it->second.second, pointer};
        if (at.empty()) return {path, 0, 0, pointer};
        at = at.substr(0, at.rfind('/'));
    }
}

std::optional<JsonDocument> readJsonDocument(const std::string& text, const std::string& path, Findings& findings) {
    std::size_t bad = 0;
    if (!validUtf8(text, bad)) {
        const auto [line, column] = lineAndColumn(text, bad);
        findings.add("file.encoding", {path, line, column, ""},
                     "byte " + std::to_string(bad + 1) + " is not UTF-8 (a letter saved in another encoding)");
        return std::nullopt;
    }
    JsonDocument doc;
    doc.path = path;
    try {
        doc.value = json::parse(text);
    } catch (const json::parse_error& e) {
        // The exception counts bytes from 1, offsets here count from 0.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // Drops the library's prefix up to the colon after the column, as the finding carries its
        // own position.
        if (auto colon = what.find(": ", what.find("column")); colon != std::string::npos) what = what.substr(colon + 2);
        // A comma before a closing bracket: the comma is what to remove.
        std::size_t before = at < text.size() ? at : text.size();
        while (before > 0 && std::strchr(" \t\r\n", text[before - 1])) --before;
        // In "[1, ]" the parser stops at the bracket, offset 4; going back over the space finds
        // the comma at offset 2, and the finding points there.
        if (at < text.size() && (text[at] == '}' || text[at] == ']') && before > 0 && text[before - 1] == ',') {
            at = before - 1;
            what = "a comma before the closing bracket (a trailing comma)";
        }
        const auto [line, column] = lineAndColumn(text, at);
        findings.add("json.syntax", {path, line, column, ""}, "does not parse as JSON: " + what);
        return std::nullopt;
    }
    // The syntax has already passed, so a refusal here is put down to nesting. This must come
    // before the scanner, whose recursion has no limit of its own.
    if (!sw::parseJson(text)) {
        findings.add("json.syntax", {path, 1, 1, ""},
                     "nested more than " + std::to_string(sw::kMaxJsonDepth) + " levels deep, which the app does not read");
        return std::nullopt;
    }
    PositionScanner(text, doc.positions).value("");
    return doc;
}

}  // namespace sw::check
