/*
 * Judges single texts by their bytes and words: letters garbled by a wrong encoding, leftover
 * placeholders, impossible opening hours, and which of Polish or English a text seems to be in.
 * The garbling checks decode UTF-8 to code points, map these back to Windows-1252 bytes and see
 * whether the bytes form UTF-8 again. The language checks split a text into words and look them up
 * in two short lists. The functions keep no state between calls beyond constant tables, and the
 * offsets they return count bytes.
 */
#include "check/text_rules.hpp"

#include <cctype>
#include <regex>
#include <set>

namespace sw::check {

namespace {

// Offset and length are in bytes, so that a run of code points can be cut out of the original
// text.
struct CodePoint {
    std::size_t offset = 0, length = 0;
    char32_t value = 0;
};

// The code points of a valid UTF-8 text; empty when it is not valid.
std::vector<CodePoint> decode(const std::string& text) {
    std::vector<CodePoint> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = s[i];
        std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > text.size()) return {};
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t v = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return {};
            v = v << 6 | (s[i + k] & 0x3F);
        }
        out.push_back({i, n, v});
        i += n;
    }
    return out;
}

// The byte that Windows-1252 (Latin-1 for its five unused places) shows as this code point.
std::optional<unsigned char> windows1252Byte(char32_t v) {
    // Indexed by byte minus 0x80; the five unused places hold their own value.
    static const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (v < 0x80 || (v >= 0xA0 && v <= 0xFF)) return static_cast<unsigned char>(v);
    for (int i = 0; i < 32; ++i)
        if (high[i] == v) return static_cast<unsigned char>(0x80 + i);
    if (v >= 0x80 && v <= 0x9F) return static_cast<unsigned char>(v);  // a C1 control read as Latin-1
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t v) {
    if (v < 0x80) {
        out += static_cast<char>(v);
    } else if (v < 0x800) {
        out += static_cast<char>(0xC0 | (v >> 6));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (v >> 18));
        out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    }
}

// Bytes from 0x80 count as letters, so a Polish letter does not split its word. Only ASCII is
// lowered: "Się" becomes "się", but "Że" keeps its capital and does not match "że" in the list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    auto take = [&] {
        if (word.empty()) return;
        std::string lower;
        for (unsigned char ch : word) lower += static_cast<char>(ch < 0x80 ? std::tolower(ch) : ch);
        out.push_back(lower);
        word.clear();
    };
    for (unsigned char ch : text) {
        if (std::isalpha(ch) || ch >= 0x80)
            word += static_cast<char>(ch);
        else
            take();
    }
    take();
    return out;
}

// Short words that stand in nearly every sentence of one language and in no sentence of the
// other; place names (Polish in both variants) do not count.
const std::set<std::string>& polishWords() {
    static const std::set<std::string> set{"i",  "w",  "na",    "się", "jest", "oraz", "nie", "że",  "do",
                                           "z",  "są", "od",    "po",  "przez", "dla", "to",  "jak", "przy",
                                           "ze", "ich", "pod", "nad"};
    return set;
}
// "to" stands in both lists, so guessLanguage counts it for both sides.
const std::set<std::string>& englishWords() {
    static const std::set<std::string> set{"the", "and", "is", "of", "with", "are", "in", "this",
                                           "from", "to", "a",  "it", "by", "for",  "was", "on"};
    return set;
}

}  // namespace

// Gives the first hit only: a replacement character, or a run whose Windows-1252 bytes are a UTF-8
// lead and its continuation bytes. "Ä…" maps to C4 85, the bytes of ą, and is reported; in "Är"
// the r is no continuation byte, so a genuine Ä passes. Text that does not decode yields nothing.
std::optional<TextPiece> findMojibake(const std::string& text) {
    const auto cps = decode(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i].value == 0xFFFD) return TextPiece{cps[i].offset, text.substr(cps[i].offset, cps[i].length)};
        const auto lead = windows1252Byte(cps[i].value);
        if (!lead || *lead < 0xC2 || *lead > 0xF4) continue;
        const std::size_t n = *lead >= 0xF0 ? 4 : *lead >= 0xE0 ? 3 : 2;
        if (i + n > cps.size()) continue;
        bool all = true;
        for (std::size_t k = 1; k < n && all; ++k) {
            const auto b = windows1252Byte(cps[i + k].value);
            all = b && *b >= 0x80 && *b <= 0xBF;
        }
        if (!all) continue;
        // The end is taken from the last code point, as the garbled characters differ in length:
        // "Ä…" covers 2 + 3 bytes.
        const std::size_t end = cps[i + n - 1].offset + cps[i + n - 1].length;
        return TextPiece{cps[i].offset, text.substr(cps[i].offset, end - cps[i].offset)};
    }
    return std::nullopt;
}

// All or nothing: one character without a Windows-1252 byte, or bytes that do not decode, makes
// the whole answer "?".
std::string unmojibake(const std::string& piece) {
    std::string bytes;
    for (const auto& cp : decode(piece)) {
        if (cp.value == 0xFFFD) return "?";
        auto b = windows1252Byte(cp.value);
        if (!b) return "?";
        bytes += static_cast<char>(*b);
    }
    // The bytes are UTF-8 again: decode them to check, and give them back as they are.
    std::string out;
    for (const auto& cp : decode(bytes)) appendUtf8(out, cp.value);
    return out.empty() ? "?" : out;
}

std::vector<TextPiece> findPlaceholders(const std::string& text) {
    // Three shapes: a name in single or double braces with an optional $, a printf conversion, and
    // %1 to %9. The lookahead after a conversion keeps "50 % dla" out, where "% d" would otherwise
    // match with the space as a flag.
    static const std::regex placeholder(
        R"(\$?\{\{?\s*[A-Za-z_][A-Za-z0-9_.]*\s*\}?\}|%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:l|ll|h|z)?[sdifuxXgeEc](?![A-Za-z])|%[1-9](?![0-9]))");
    std::vector<TextPiece> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        out.push_back({static_cast<std::size_t>(it->position()), it->str()});
    return out;
}

std::vector<TextPiece> findBadHours(const std::string& text) {
    // The dashes are alternatives and not a character class, because the longer ones take several
    // bytes and the regex matches byte by byte. At most two digits per group keep std::stoi in
    // range.
    static const std::regex range(R"((\d{1,2}):(\d{2})\s*(?:-|–|—)\s*(\d{1,2}):(\d{2}))");
    // 24:00 is allowed as a closing time, 24:30 is not. Whether the range runs forwards is not
    // compared.
    auto bad = [](int h, int m) { return h > 24 || m > 59 || (h == 24 && m != 0); };
    std::vector<TextPiece> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), range); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        if (bad(std::stoi(m[1]), std::stoi(m[2])) || bad(std::stoi(m[3]), std::stoi(m[4])))
            out.push_back({static_cast<std::size_t>(m.position()), m.str()});
    }
    return out;
}

// Counts distinct words, so repeating one adds nothing. A language needs at least three and more
// than twice the other's: 3 against 1 decides, 3 against 2 gives "".
std::string guessLanguage(const std::string& text) {
    std::set<std::string> pl, en;
    for (const auto& w : words(text)) {
        if (polishWords().count(w)) pl.insert(w);
        if (englishWords().count(w)) en.insert(w);
    }
    if (pl.size() >= 3 && pl.size() > 2 * en.size()) return "pl";
    if (en.size() >= 3 && en.size() > 2 * pl.size()) return "en";
    return "";
}

// For texts too short for guessLanguage's three words. One English word rules Polish out;
// otherwise at least half the words must be listed or hold a Polish letter. "Ścieżka nad stawem"
// has two of three, and 4 >= 3 holds.
bool shortTextReadsPolish(const std::string& text) {
    // Both cases are listed because words() leaves these letters as written.
    static const std::vector<std::string> letters{"ą", "ć", "ę", "ł", "ń", "ś", "ź", "ż",
                                                  "Ą", "Ć", "Ę", "Ł", "Ń", "Ś", "Ź", "Ż"};
    const auto list = words(text);
    if (list.empty()) return false;
    std::size_t polish = 0;
    for (const auto& w : list) {
        if (englishWords().count(w)) return false;
        bool p = polishWords().count(w) != 0;
        for (const auto& l : letters) p = p || w.find(l) != std::string::npos;
        polish += p;
    }
    return 2 * polish >= list.size();
}

// Empty text counts as blank.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\u00a0") == std::string::npos; }

}  // namespace sw::check
