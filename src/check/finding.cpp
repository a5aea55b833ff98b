/*
 * Holds the table of rules and turns what the checks find into output. A finding is made by giving
 * a rule's id to Findings::add, which takes the severity and the default advice from the table.
 * The ignore file is read into Accepted entries, and applyIgnores sets these against the findings
 * to get an Outcome. That outcome can be written as JSON, while findingLine and findingText write
 * single findings as plain text. Rule ids tie all of this together: the table, the ignore file and
 * the output use the same strings.
 */
#include "check/finding.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "check/json_places.hpp"

namespace sw::check {

namespace {
using nlohmann::json;
// Short names that keep the severity column of the table below narrow.
constexpr Severity F = Severity::Fault, W = Severity::Warning;
}  // namespace

// Each row gives the id, the severity, what the rule means and the default advice. Ids are looked
// up as strings at run time, so a renamed id must also be changed at every add call and in
// existing ignore files.
const std::vector<Rule>& rules() {
    // Built once, on the first call, and kept until the program ends, so the pointers that
    // findRule returns into it stay valid.
    static const std::vector<Rule> table = {
        // Files and pictures
        {"file.missing", F, "a file the content names is not there",
         "add the file, or correct the name where it is used"},
        {"file.orphan", W, "a file of the content folder that nothing uses",
         "remove it, or refer to it where it belongs"},
        {"file.encoding", F, "a text file that is not valid UTF-8", "save the file as UTF-8"},
        {"picture.unreadable", F, "a file that is not a picture the app can read",
         "export it again as a JPEG or PNG"},
        {"picture.corrupt", F, "a picture that is cut short or damaged, or too large for the app to decode",
         "export it again from the original"},
        {"picture.too-big", W, "a picture more than twice as large as any screen shows it",
         "scale it down to the size given"},
        {"picture.size", F, "pictures of one set that differ in size (tour pictures, panorama tiles)",
         "export them at one size"},
        {"thumbnail.size", F, "a thumbnail that is not small",
         "make it at most 400 pixels on its longer side"},
        {"gallery.empty", F, "a site whose gallery list holds no photo", "add the site's photos to its list"},
        // JSON
        {"json.syntax", F, "a JSON file that does not parse", "mend the text at the line and column given"},
        {"json.shape", F, "a JSON file or element of the wrong kind (not an array, not an object)",
         "give it the shape the other files of its kind have"},
        {"json.member", F, "a member that is missing or of the wrong type",
         "add the member with a value of its type"},
        // Texts
        {"text.empty", F, "an empty text that a visitor reads", "write the text"},
        {"text.mojibake", F,
         "UTF-8 that was read as another encoding (\"Å‚\", \"â€“\") or a replacement character",
         "retype the letters, or convert the text from the encoding it was saved in"},
        {"text.placeholder", F, "a placeholder that nothing fills (\"{distance}\", \"%s\")",
         "write the text out in place of the placeholder"},
        {"text.too-long", F, "a text that the screen squeezes below 85 % of its width or cuts",
         "shorten the text"},
        {"text.same-both-languages", W, "an English text that is the Polish one", "translate it"},
        {"text.wrong-language", W, "a text that reads as the other language", "translate it"},
        {"language.length", F, "an English list of another length than the Polish one",
         "give both files the same elements in the same order"},
        {"sight.no-description", W, "a sight without a description", "add an \"opis\""},
        // Values
        {"value.range", F,
         "a number or time out of its range (a port, a time-out, a latitude, opening hours)",
         "correct the value"},
        // Tour points and maps
        {"tour.differs", F, "an English tour whose pictures, positions or beacons differ from the Polish one",
         "copy the picture, position and beacon from the Polish file"},
        {"point.off-map", F, "a tour point outside its site's map", "correct the point's position"},
        {"point.too-close", F, "two tour points nearer than 20 m, which a phone's position cannot tell apart",
         "move one of the points, or make them one"},
        {"point.same-beacon", F, "two tour points at one beacon", "give each point its own beacon"},
        {"map.bounds", F, "map bounds that do not run from the north-west to the south-east",
         "swap or correct the corners"},
        {"park.file", F,
         "a member of the park file that is missing, of the wrong type or of an impossible value",
         "correct the member named; a site with such a member is left out of the park"},
        // Pages
        {"page.blank", F, "a page that shows no text", "write the page"},
        {"page.lang", F, "a page without the lang of its file (\"_en\" pages English)", "set <html lang>"},
        {"page.same-as-polish", F, "an English page that is the Polish page", "translate the page"},
        {"page.link", F, "a picture or link of a page that does not resolve or leads outside the content",
         "correct the address, or add the file"},
        {"html.unclosed", F, "an HTML element that is not closed, or closed out of order",
         "close the element where it ends"},
        {"html.alt", F, "a picture of a page without an alt text",
         "describe the picture in an alt attribute"},
        // The ignore file
        {"ignore.entry", F, "an entry of the ignore file that is not valid",
         "give it an id of a rule and a path"},
        {"ignore.unused", W, "an entry of the ignore file that accepts no finding", "remove the entry"},
    };
    return table;
}

// Compares ids exactly and returns null for an unknown one. The callers treat null differently:
// add throws, because the id came from code, while readIgnoreFile reports a finding, because the
// id came from a user's file.
const Rule* findRule(std::string_view id) {
    for (const auto& r : rules())
        if (id == r.id) return &r;
    return nullptr;
}

std::string placeText(const Place& p) {
    std::string out = p.path;
    if (p.line > 0) {
        out += ":" + std::to_string(p.line);
        if (p.column > 0) out += ":" + std::to_string(p.column);
    }
    if (!p.key.empty()) out += " " + p.key;
    return out;
}

// Returns the finding as stored in the list, so a caller can still fill in what is not passed
// here, such as usedBy.
Finding& Findings::add(std::string_view id, Place place, std::string what, std::string todo) {
    const Rule* rule = findRule(id);
    // An id without a rule is a fault of the checker itself; it must not pass unnoticed.
    if (!rule) throw std::logic_error("content check: no rule " + std::string(id));
    Finding f;
    f.id = rule->id;
    f.severity = rule->severity;
    f.place = std::move(place);
    f.what = std::move(what);
    f.todo = todo.empty() ? rule->todo : std::move(todo);
    list_.push_back(std::move(f));
    return list_.back();
}

std::string findingLine(const Finding& f) {
    return std::string(f.warning() ? "WARNING" : "FAULT") + " [" + f.id + "] " + placeText(f.place) + ": " + f.what;
}

std::string findingText(const Finding& f) {
    std::string out = findingLine(f) + "\n";
    for (const auto& p : f.usedBy) out += "    used by " + placeText(p) + "\n";
    out += "    to do: " + f.todo + "\n";
    return out;
}

// ---------------------------------------------------------------------------- the ignore file

std::vector<Accepted> readIgnoreFile(const std::string& file, const std::string& shownAs, Findings& findings) {
    // Binary mode hands the bytes to the parser as they are, without translating line endings.
    std::ifstream in(file, std::ios::binary);
    std::vector<Accepted> out;
    // A file that cannot be opened becomes a finding and an empty list, so nothing is accepted and
    // the run goes on.
    if (!in) {
        findings.add("file.missing", {shownAs}, "the ignore file cannot be read");
        return out;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto doc = readJsonDocument(buffer.str(), shownAs, findings);
    if (!doc) return out;
    if (!doc->value.is_array()) {
        findings.add("json.shape", doc->place(""), "the ignore file is not an array of entries");
        return out;
    }
    for (std::size_t i = 0; i < doc->value.size(); ++i) {
        const json& e = doc->value[i];
        // The pointer counts from 0 and the messages from 1: the first element is "/0" in the
        // place and "entry 1" in the text.
        const std::string pointer = "/" + std::to_string(i);
        const Place at = doc->place(pointer);
        // Gives the member only if it is there and a string. The object and contains tests must
        // come first, because operator[] on a const json must not be asked for a missing key.
        auto text = [&](const char* name) -> std::optional<std::string> {
            if (!e.is_object() || !e.contains(name) || !e[name].is_string()) return std::nullopt;
            return e[name].get<std::string>();
        };
        auto id = text("id"), path = text("path");
        if (!id || !path) {
            findings.add("ignore.entry", at, "entry " + std::to_string(i + 1) + " has no \"id\" or no \"path\"");
            continue;
        }
        // A mistyped id could never match a finding, so it is reported at the id itself and the
        // entry is dropped; the entries after it are still read.
        if (!findRule(*id)) {
            findings.add("ignore.entry", doc->place(pointer + "/id"),
                         "entry " + std::to_string(i + 1) + ": no rule has the id \"" + *id + "\"",
                         "use an id of the README's list");
            continue;
        }
        // The key stays optional because its absence has a meaning in applyIgnores: the entry then
        // covers every key of that path. The place is kept so that an unused entry can be reported
        // where it stands.
        out.push_back({*id, *path, text("key"), text("why").value_or(""), at});
    }
    return out;
}

std::size_t Outcome::faults() const {
    std::size_t n = 0;
    for (const auto& f : reported) n += !f.warning();
    return n;
}

// Whatever is not a fault is a warning, so the two counts always add up to the size of reported.
std::size_t Outcome::warnings() const { return reported.size() - faults(); }

// Splits the findings into reported ones, kept in their order, and a mere count of ignored ones,
// then appends a warning for each entry that matched nothing.
Outcome applyIgnores(const std::vector<Finding>& findings, const std::vector<Accepted>& accepted) {
    Outcome out;
    std::vector<bool> used(accepted.size(), false);
    for (const auto& f : findings) {
        bool ignored = false;
        // The loop does not stop at the first match, so every entry that covers a finding is
        // marked as used. With one entry for a whole path and another for a key in it, a finding
        // at that key uses both but adds only 1 to ignored.
        for (std::size_t i = 0; i < accepted.size(); ++i) {
            const auto& a = accepted[i];
            // Id, path and key are compared exactly, without wildcards, so the path must be
            // spelled as the finding spells it.
            if (a.id == f.id && a.path == f.place.path && (!a.key || *a.key == f.place.key)) {
                used[i] = true;
                ignored = true;
            }
        }
        if (ignored)
            ++out.ignored;
        else
            out.reported.push_back(f);
    }
    // Collected after the matching is done, so an entry cannot accept an ignore.unused warning.
    // These warnings do count in warnings().
    Findings unused;
    for (std::size_t i = 0; i < accepted.size(); ++i)
        if (!used[i])
            unused.add("ignore.unused", accepted[i].at,
                       "the entry for " + accepted[i].id + " at " + accepted[i].path +
                           (accepted[i].key ? " " + *accepted[i].key : std::string()) + " accepts no finding");
    out.reported.insert(out.reported.end(), unused.all().begin(), unused.all().end());
    return out;
}

namespace {
// Unset values are written as null rather than left out, so a reader finds the same four members
// in every place.
json placeJson(const Place& p) {
    json j{{"path", p.path}};
    j["line"] = p.line > 0 ? json(p.line) : json(nullptr);
    j["column"] = p.column > 0 ? json(p.column) : json(nullptr);
    j["key"] = p.key.empty() ? json(nullptr) : json(p.key);
    return j;
}
}  // namespace

// Writes one object with the findings and a summary, indented by one space, with letters outside
// ASCII left as they are rather than escaped.
std::string outcomeJson(const Outcome& outcome, const std::string& folder) {
    json list = json::array();
    for (const auto& f : outcome.reported) {
        json j{{"id", f.id}, {"severity", f.warning() ? "warning" : "fault"}};
        // Merges path, line, column and key into the finding's own object, beside id and severity,
        // whereas the places in usedBy stay objects of their own.
        j.update(placeJson(f.place));
        j["what"] = f.what;
        j["todo"] = f.todo;
        // Starting from an explicit array makes a finding without users show [] instead of null.
        json used = json::array();
        for (const auto& p : f.usedBy) used.push_back(placeJson(p));
        j["usedBy"] = used;
        list.push_back(std::move(j));
    }
    json summary{{"folder", folder},
                 {"faults", outcome.faults()},
                 {"warnings", outcome.warnings()},
                 {"ignored", outcome.ignored}};
    // Text that is not valid UTF-8 (a file name, a quoted piece of a damaged file) is written
    // with the replacement character rather than failing the whole output.
    return json{{"findings", list}, {"summary", summary}}.dump(1, ' ', false, json::error_handler_t::replace);
}

}  // namespace sw::check
