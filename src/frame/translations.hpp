#pragma once
// The translation table `translations`: every text that a screen shows in the visitor's
// language, looked up by key and then by language ("pl" or "en"). Texts are exact to the
// space. Entries are texts, two-part texts (two strings), the month list `Miesiace`
// (12 strings) or the rows of `menuOpcjeDodatkowe` (7 records {"en", "pl"}).

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace stenwald {

// One entry in one language: one part (a text), two parts (a two-part text) or a list.
struct Localized {
    std::vector<std::string> parts;
    const std::string& text() const { return parts.at(0); }
    const std::string& first() const { return parts.at(0); }
    const std::string& second() const { return parts.at(1); }
    const std::string& operator[](std::size_t i) const { return parts.at(i); }
    std::size_t size() const { return parts.size(); }
};

struct TranslationEntry {
    std::map<std::string, Localized> byLanguage;           // text, pair and list entries
    std::vector<std::map<std::string, std::string>> rows;  // menuOpcjeDodatkowe only
    // Throws std::out_of_range for a language the entry does not hold.
    const Localized& operator[](const std::string& language) const { return byLanguage.at(language); }
};

class TranslationTable {
public:
    explicit TranslationTable(std::map<std::string, TranslationEntry> entries)
        : entries_(std::move(entries)) {}
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }
    const TranslationEntry* find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // Throws std::out_of_range for a key that the table does not hold.
    const TranslationEntry& operator[](const std::string& key) const { return entries_.at(key); }
    std::vector<std::string> keys() const;

private:
    std::map<std::string, TranslationEntry> entries_;
};

extern const TranslationTable translations;

// Shorthands in the current language (globals.language), for a key of the park's own texts
// (the park file's "texts") or of the table:
const std::string& tr(const std::string& key);  // a text, or a pair's first part
std::pair<std::string, std::string> trPair(
    const std::string& key);   // a two-part text ("" second for one part)
std::string menuRow(int row);  // menuOpcjeDodatkowe, row from 1

}  // namespace stenwald
