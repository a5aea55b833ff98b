/*
 * Typed lookups share one pointer-returning helper and check the JSON type before converting, so
 * get never meets a mismatch. Disk reads load the raw bytes first, then parse them.
 */
#include "frame/content_json.hpp"

#include <fstream>
#include <sstream>

#include "platform/json_limits.hpp"

namespace stenwald {

namespace {

// The result points into object, so it is valid only while object lives unchanged.
const sw::Json* member(const sw::Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> textMember(const sw::Json& object, std::string_view name) {
    const sw::Json* m = member(object, name);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}

std::optional<double> numberMember(const sw::Json& object, std::string_view name) {
    const sw::Json* m = member(object, name);
    if (!m || !m->is_number()) return std::nullopt;
    return m->get<double>();
}

std::optional<bool> boolMember(const sw::Json& object, std::string_view name) {
    const sw::Json* m = member(object, name);
    if (!m || !m->is_boolean()) return std::nullopt;
    return m->get<bool>();
}

std::optional<std::string> firstElementText(const std::optional<sw::Json>& file, std::string_view name) {
    // The empty test must come before [0], since indexing past the end of a const array is
    // undefined.
    if (!file || !file->is_array() || file->empty()) return std::nullopt;
    return textMember((*file)[0], name);
}

std::optional<std::string> readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file still gives an empty text: copying no characters sets failbit on out, not
    // badbit on in.
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<sw::Json> readDiskJson(const std::string& path) {
    const auto text = readDiskFile(path);
    if (!text) return std::nullopt;
    return sw::parseJson(*text);
}

}  // namespace stenwald
