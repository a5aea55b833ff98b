#pragma once
// The sights of the city (praktyczne/coZwiedzic.json, English variant in English): the list
// and the details screens read it each on its own.

#include <optional>
#include <string>
#include <vector>

namespace stenwald::info {

struct Sight {
    std::string nazwa, adres;
    std::optional<std::string> zdjecie, opis;
    // "praktyczne/" + zdjecie, or "" without a photo.
    std::string photoPath() const { return zdjecie ? "praktyczne/" + *zdjecie : ""; }
};

// The sights in file order; nothing when the file is missing, unreadable or not an array.
// An element that is not an object, or a member of another type than text, counts as absent.
std::optional<std::vector<Sight>> readSights();

}  // namespace stenwald::info
