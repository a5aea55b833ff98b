/*
 * Keeps the settings as one flat map from dotted key to text, filled in layers. The constructor
 * enters the defaults; loadJson(), applyEnvironment() and set() overwrite what they find, so the
 * later call wins. The file has to be loaded before the environment, because variables are matched
 * only against keys known by then. The typed getters convert the text at each call.
 */
#include "platform/config.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/json_limits.hpp"
#include "platform/numbers.hpp"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace sw {

namespace {

// Each object level extends the dotted key: {"a":{"b":5}} stores "5" under "a.b". A null removes
// the key, even one that a default had set.
void flatten(const Json& value, const std::string& prefix, std::map<std::string, std::string>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
        return;
    }
    if (prefix.empty()) return;
    // A text is stored bare, since dump() would keep its quotes.
    if (value.is_string())
        out[prefix] = value.get<std::string>();
    else if (value.is_null())
        out.erase(prefix);
    else
        out[prefix] = value.dump();  // numbers, booleans (and arrays) as their JSON text
}

}  // namespace

Config::Config(std::vector<Setting> known) : known_(std::move(known)) {
    for (const auto& setting : known_)
        if (setting.defaultValue) values_[setting.key] = *setting.defaultValue;
}

bool Config::loadJson(const std::string& text) {
    // Nested deeper than the JSON depth limit counts as not JSON: flatten() recurses per level.
    const std::optional<Json> parsed = parseJson(text);
    if (!parsed || !parsed->is_object()) return false;
    // Merging into a copy leaves values_ unchanged if an exception interrupts flatten().
    std::map<std::string, std::string> merged = values_;
    flatten(*parsed, "", merged);
    values_ = std::move(merged);
    return true;
}

std::string Config::environmentName(const std::string& key) {
    std::string name = "STENWALD_";
    for (char ch : key)
        name += ch == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

void Config::applyEnvironment(const std::vector<std::string>& environment) {
    // Environment names lose the case and the dots of a key, so a variable is matched
    // against the known keys (the defaults and what the file gave) and the keys that the
    // app reads.
    std::map<std::string, std::string> byEnvName;
    for (const auto& setting : known_) byEnvName[environmentName(setting.key)] = setting.key;
    // Entered second, so a key that has a value wins when two keys, such as "a.b" and "a_b", share
    // one environment name.
    for (const auto& [k, v] : values_) byEnvName[environmentName(k)] = k;

    for (const auto& entry : environment) {
        // Only the first = divides the entry, so a value may contain more of them.
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = entry.substr(0, eq);
        auto it = byEnvName.find(name);
        if (it != byEnvName.end()) values_[it->second] = entry.substr(eq + 1);
    }
}

void Config::applyEnvironment() {
    std::vector<std::string> entries;
    // environ itself can be null, and its list ends with a null pointer.
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).starts_with("STENWALD_")) entries.emplace_back(*e);
    applyEnvironment(entries);
}

void Config::set(const std::string& key, const std::string& value) { values_[key] = value; }

std::optional<std::string> Config::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    return find(key).value_or(fallback);
}

int Config::getInt(const std::string& key, int fallback) const {
    auto v = find(key);
    if (!v) return fallback;
    int result = 0;
    const char* begin = v->data();
    const char* end = begin + v->size();
    auto [ptr, ec] = std::from_chars(begin, end, result);
    // The whole text must be a number in int's range: "12px", "" and "99999999999" all give the
    // fallback.
    return ec == std::errc() && ptr == end ? result : fallback;
}

double Config::getDouble(const std::string& key, double fallback) const {
    auto v = find(key);
    // An empty text counts as unset here, whereas get() returns it as it is.
    if (!v || v->empty()) return fallback;
    return parseDecimal(*v).value_or(fallback);
}

std::vector<std::string> Config::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

bool Config::isSecret(const std::string& key) const {
    // A key that only the settings file supplied is not in known_ and so is reported as not
    // secret.
    return std::any_of(known_.begin(), known_.end(),
                       [&](const Setting& s) { return s.secret && s.key == key; });
}

}  // namespace sw
