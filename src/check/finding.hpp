#pragma once
// The content checker's findings: what is wrong, where, and what to do about it.
//
// Every finding comes from a rule of the table in rules(): a stable id ("text.mojibake"),
// whether it is a fault (the check fails) or a warning (worth a look, may be intended), and
// one line of what to do. A new rule is one row of that table (finding.cpp) and the code that
// calls Findings::add with its id; the README lists the ids. Tools filter and accept findings
// by id and place (the ignore file), so ids never change meaning once shipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::check {

enum class Severity { Fault, Warning };

// Where a finding is: a file of the checked folder (relative, with '/'), a line and column in
// it (from 1; columns count characters; 0 when the file has no lines, as a picture) and the
// key: a JSON pointer in a JSON file ("/3/nazwaPunktu": member nazwaPunktu of the fourth
// element), a tag in a page ("img"), empty for the whole file.
struct Place {
    std::string path;
    int line = 0, column = 0;
    std::string key;
    bool operator==(const Place&) const = default;
};

// "path:line:column key", leaving out what the place does not have.
std::string placeText(const Place& place);

struct Rule {
    const char* id;
    Severity severity;
    const char* title;  // what the rule finds, for the README's list
    const char* todo;   // one line of what to do, unless the finding says more
};

// Every rule, in the order the README lists them.
const std::vector<Rule>& rules();
// The rule of an id, or nullptr.
const Rule* findRule(std::string_view id);

struct Finding {
    std::string id;
    Severity severity = Severity::Fault;
    Place place;
    std::string what;
    std::string todo;  // one line of what to do
    // For a missing or broken file: the places of the content that refer to it.
    std::vector<Place> usedBy;

    bool warning() const { return severity == Severity::Warning; }
};

// The findings of one check, in the order they were found. add() takes the rule's severity
// and what to do from the table (a finding may give a more precise line of its own).
class Findings {
public:
    Finding& add(std::string_view id, Place place, std::string what, std::string todo = {});
    const std::vector<Finding>& all() const { return list_; }
    std::vector<Finding>& all() { return list_; }
    void append(const std::vector<Finding>& more) { list_.insert(list_.end(), more.begin(), more.end()); }

private:
    std::vector<Finding> list_;
};

// "FAULT [id] place: what", then an indented line per place that uses the file and one of
// what to do.
std::string findingText(const Finding& finding);
// The first line of findingText alone.
std::string findingLine(const Finding& finding);

// --- accepted findings: the ignore file

// A JSON array of {"id", "path", "key" (optional: any key of the file), "why"}: each entry
// accepts the findings with that id at that place. Lines are not part of an entry, since they
// move when a file is edited.
struct Accepted {
    std::string id, path;
    std::optional<std::string> key;
    std::string why;
    Place at;  // where the entry stands in the ignore file
};

struct Outcome {
    std::vector<Finding> reported;  // what is left after the accepted ones are taken out
    std::size_t ignored = 0;
    std::size_t faults() const;
    std::size_t warnings() const;
};

// Reads an ignore file (file: its name as given, shownAs: how findings name it). Its own
// faults (JSON that does not parse, an entry without an id or path, an id no rule has) are
// added to findings.
std::vector<Accepted> readIgnoreFile(const std::string& file, const std::string& shownAs, Findings& findings);

// Takes the accepted findings out; an entry that accepts nothing is a warning of its own
// (ignore.unused), so that the file does not outlive what it was written for.
Outcome applyIgnores(const std::vector<Finding>& findings, const std::vector<Accepted>& accepted);

// The outcome as one JSON object: {"findings": [{"id", "severity", "path", "line", "column",
// "key", "what", "todo", "usedBy"}], "summary": {"folder", "faults", "warnings", "ignored"}};
// line, column and key are null where the place has none.
std::string outcomeJson(const Outcome& outcome, const std::string& folder);

}  // namespace sw::check
