#pragma once
// The gallery catalogue `galeria`: for each site of the park the colour of its gallery screens
// and the ordered list of its photos (both from the site's record, read from the park file),
// plus the colour of the practical-information pages.

#include <string>
#include <vector>

#include "kit/header_bar.hpp"
#include "platform/types.hpp"

namespace stenwald {

struct Galeria {
    // The gallery colour of a site key, or the practical pages' for "geoPraktyczne" (the hub's
    // name, which the picture screen opened from a sight gets as its root); nullptr for any
    // other key.
    const sw::Color* kolor(const std::string& siteKey) const;
    // The photo list of a site key (resource paths "galeria/NAME.jpg" in gallery order);
    // nullptr for a key that names no site.
    const std::vector<std::string>* pliki(const std::string& siteKey) const;
};

// The catalogue of the current park.
const Galeria& galeria();

// The header of the gallery screens (the thumbnail grid and the photo viewer): a bar in the
// site's gallery colour across the whole width, `wysNagl` high, with the back icon and the
// site's title (a thin and a bold part, or one bold word).
HeaderBarOptions galleryHeader(const std::string& siteKey, const std::string& name);

// The thumbnail of a photo path: ".jpg" replaced by "_g.jpg" ("galeria/c51.jpg" gives
// "galeria/c51_g.jpg"); a path without ".jpg" is returned unchanged.
std::string miniaturaZdjecia(const std::string& photoPath);

}  // namespace stenwald
