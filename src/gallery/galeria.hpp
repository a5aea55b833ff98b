#pragma once
// The gallery catalogue `galeria`: for each of the four sites the colour of its gallery
// screens and the ordered list of its photos, plus the colour of the practical-information
// pages. A fixed, read-only table built into the app.

#include <string>
#include <vector>

#include "platform/types.hpp"

namespace stenwald {

struct Galeria {
    sw::Color geoCentrumKolor, geoTurminaKolor, geoMorwiniaKolor, geoOrdawiceKolor;
    sw::Color geoPraktyczneKolor;
    // Resource paths "galeria/<letter><two digits>.jpg", in gallery order.
    std::vector<std::string> geoCentrumPliki, geoTurminaPliki, geoMorwiniaPliki, geoOrdawicePliki;

    // The gallery colour of a site key, or of "geoPraktyczne"; nullptr for any other key.
    const sw::Color* kolor(const std::string& siteKey) const;
    // The photo list of a site key; nullptr for a key that is not one of the four sites.
    const std::vector<std::string>* pliki(const std::string& siteKey) const;
};

// The catalogue, built once on first use.
const Galeria& galeria();

// The thumbnail of a photo path: ".jpg" replaced by "_g.jpg" ("galeria/c51.jpg" gives
// "galeria/c51_g.jpg"); a path without ".jpg" is returned unchanged.
std::string miniaturaZdjecia(const std::string& photoPath);

}  // namespace stenwald
