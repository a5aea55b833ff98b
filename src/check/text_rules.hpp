#pragma once
// What the checker reads in a text itself, whatever file it comes from: mojibake,
// placeholders, times out of range and which language it reads as.

#include <optional>
#include <string>
#include <vector>

namespace sw::check {

// A piece of a text and its byte offset in it.
struct TextPiece {
    std::size_t offset = 0;
    std::string text;
};

// The first stretch of UTF-8 that was decoded as Windows-1252 (or Latin-1) and encoded again,
// as "Å‚" for "ł" and "â€“" for "–", or a replacement character U+FFFD; nothing when there is
// none. Text that is not valid UTF-8 has none (that is file.encoding).
std::optional<TextPiece> findMojibake(const std::string& text);

// What a Windows-1252 reading made of a piece: the text it stood for ("Å‚" gives "ł").
std::string unmojibake(const std::string& piece);

// Placeholders that a visitor would see as they stand: "{name}", "{{name}}", "${name}",
// printf's "%s" and "%d" (with flags and widths), Qt's "%1".
std::vector<TextPiece> findPlaceholders(const std::string& text);

// Times of day out of range in a range of opening hours ("9:00-25:00", "10:00 – 17:60").
std::vector<TextPiece> findBadHours(const std::string& text);

// Which language a text reads as by its common short words: "pl", "en" or "" (can't tell).
std::string guessLanguage(const std::string& text);

// A short text (a name) that reads as Polish although it has too few words for
// guessLanguage: no common English word, and at least half its words are Polish short words
// or carry a letter that only Polish uses (ą ć ę ł ń ś ź ż).
bool shortTextReadsPolish(const std::string& text);

// A text with nothing a visitor could read in it.
bool blank(const std::string& text);

}  // namespace sw::check
