/*
 * Turns the JSON array of sights into Sight values, telling an unusable file (nothing) from an
 * empty array (an empty list).
 */
#include "info/sights.hpp"

#include "frame/content_json.hpp"
#include "frame/globals.hpp"

namespace stenwald::info {

std::optional<std::vector<Sight>> readSights() {
    auto file = pobierzPlik("praktyczne/coZwiedzic.json");
    if (!file || !file->is_array()) return std::nullopt;
    std::vector<Sight> sights;
    for (const auto& element : *file) {
        // An element without usable texts still adds a Sight, so positions in the result match
        // those in the file.
        Sight s;
        s.nazwa = textMember(element, "nazwa").value_or("");
        s.adres = textMember(element, "adres").value_or("");
        s.zdjecie = textMember(element, "zdjecie");
        s.opis = textMember(element, "opis");
        sights.push_back(std::move(s));
    }
    return sights;
}

}  // namespace stenwald::info
