#include "gallery/galeria.hpp"

#include <cstdio>
#include <initializer_list>

#include "frame/sites.hpp"

namespace stenwald {
namespace {

std::string photoPath(char letter, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "galeria/%c%02d.jpg", letter, number);
    return buffer;
}

// The photos numbered first to last, then the listed numbers, in that order.
std::vector<std::string> photoList(char letter, int first, int last, std::initializer_list<int> more) {
    std::vector<std::string> list;
    for (int n = first; n <= last; ++n) list.push_back(photoPath(letter, n));
    for (int n : more) list.push_back(photoPath(letter, n));
    return list;
}

Galeria build() {
    Galeria g;
    g.geoCentrumKolor = findSite("geoCentrum")->galleryColour;
    g.geoTurminaKolor = findSite("geoTurmina")->galleryColour;
    g.geoMorwiniaKolor = findSite("geoMorwinia")->galleryColour;
    g.geoOrdawiceKolor = findSite("geoOrdawice")->galleryColour;
    g.geoPraktyczneKolor = {0.922, 0.635, 0};
    g.geoCentrumPliki = photoList('c', 51, 60, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    g.geoTurminaPliki = photoList('t', 51, 57, {2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 16, 20, 21, 22, 23});
    g.geoMorwiniaPliki = photoList('m', 51, 58, {1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 15, 16});
    g.geoOrdawicePliki = photoList('o', 51, 55, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    return g;
}

}  // namespace

const sw::Color* Galeria::kolor(const std::string& siteKey) const {
    if (siteKey == "geoCentrum") return &geoCentrumKolor;
    if (siteKey == "geoTurmina") return &geoTurminaKolor;
    if (siteKey == "geoMorwinia") return &geoMorwiniaKolor;
    if (siteKey == "geoOrdawice") return &geoOrdawiceKolor;
    if (siteKey == "geoPraktyczne") return &geoPraktyczneKolor;
    return nullptr;
}

const std::vector<std::string>* Galeria::pliki(const std::string& siteKey) const {
    if (siteKey == "geoCentrum") return &geoCentrumPliki;
    if (siteKey == "geoTurmina") return &geoTurminaPliki;
    if (siteKey == "geoMorwinia") return &geoMorwiniaPliki;
    if (siteKey == "geoOrdawice") return &geoOrdawicePliki;
    return nullptr;
}

const Galeria& galeria() {
    static const Galeria catalogue = build();
    return catalogue;
}

std::string miniaturaZdjecia(const std::string& photoPath) {
    const std::string ext = ".jpg";
    if (photoPath.size() < ext.size() || photoPath.compare(photoPath.size() - ext.size(), ext.size(), ext) != 0)
        return photoPath;
    return photoPath.substr(0, photoPath.size() - ext.size()) + "_g.jpg";
}

}  // namespace stenwald
