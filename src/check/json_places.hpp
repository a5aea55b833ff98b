#pragma once
// JSON read for the checker: decoded as the app decodes it (sw::parseJson), with the line and
// column of every value, so that a finding can say where in the file to look.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "check/finding.hpp"
#include "platform/types.hpp"

namespace sw::check {

// A JSON pointer's part for a member name (RFC 6901: "~" is "~0", "/" is "~1").
std::string pointerPart(const std::string& name);

// Line and column (from 1, columns in characters) of byte offset in text.
std::pair<int, int> lineAndColumn(const std::string& text, std::size_t offset);

// True when text is valid UTF-8; otherwise bad is the offset of the first byte that is not.
bool validUtf8(const std::string& text, std::size_t& bad);

struct JsonDocument {
    std::string path;  // as findings name it
    sw::Json value;
    // The line and column where the value at each JSON pointer begins ("" is the whole text).
    std::map<std::string, std::pair<int, int>> positions;

    // The place of the value at pointer; a pointer to a member that is not there takes the
    // position of the nearest value around it that is (the element that lacks the member).
    Place place(const std::string& pointer) const;
};

// Decodes text (the content of path). Text that is not valid UTF-8 (file.encoding) or does
// not parse as JSON (json.syntax, also for nesting deeper than the app reads) is reported to
// findings with its line and column, and gives nothing.
std::optional<JsonDocument> readJsonDocument(const std::string& text, const std::string& path, Findings& findings);

}  // namespace sw::check
