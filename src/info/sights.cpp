#include "info/sights.hpp"

#include "frame/globals.hpp"

namespace stenwald::info {

namespace {

std::optional<std::string> member(const sw::Json& element, const char* name) {
    if (!element.is_object()) return std::nullopt;
    auto it = element.find(name);
    if (it == element.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::optional<std::vector<Sight>> readSights() {
    auto file = pobierzPlik("praktyczne/coZwiedzic.json");
    if (!file || !file->is_array()) return std::nullopt;
    std::vector<Sight> sights;
    for (const auto& element : *file) {
        Sight s;
        s.nazwa = member(element, "nazwa").value_or("");
        s.adres = member(element, "adres").value_or("");
        s.zdjecie = member(element, "zdjecie");
        s.opis = member(element, "opis");
        sights.push_back(std::move(s));
    }
    return sights;
}

}  // namespace stenwald::info
