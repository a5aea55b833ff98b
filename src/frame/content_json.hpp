#pragma once
// The one reader of the content's JSON files: the app reads them through pobierzPlik
// (frame/globals.hpp), the tools (the content checker, the walk report, the screen tour) from a
// folder on disk; both take members through the typed readers below. A member that is missing
// or of another JSON type than the one asked for is absent, never an error.

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.hpp"

namespace stenwald {

// The member `name` of object when it is a text / a number / a boolean; absent otherwise (also
// when object is no object).
std::optional<std::string> textMember(const sw::Json& object, std::string_view name);
std::optional<double> numberMember(const sw::Json& object, std::string_view name);
std::optional<bool> boolMember(const sw::Json& object, std::string_view name);

// The text member `name` of the first element of an array (a content file such as
// praktyczne/geologia.json); absent without such an element or member.
std::optional<std::string> firstElementText(const std::optional<sw::Json>& file, std::string_view name);

// The whole content of a file on disk, or nothing when it cannot be read.
std::optional<std::string> readDiskFile(const std::string& path);
// The decoded JSON of a file on disk (sw::parseJson), or nothing when it cannot be read or
// decoded.
std::optional<sw::Json> readDiskJson(const std::string& path);

}  // namespace stenwald
