#pragma once
// The screen `geoObiekt`: the home screen of one site. A header picture, the site's banner
// with its name, a scrolling description of the site and four tiles: learn more, the photo
// gallery, explore the site and the Facebook check-in.
//
// Screen parameter: sceneName = the site key (required; `root` may be passed and is not read).
//
// Object names (for tests and the script driver): obiekt.header, obiekt.banner,
// obiekt.title.1, obiekt.title.2, obiekt.description, obiekt.tile.wiecej,
// obiekt.tile.galeria, obiekt.tile.zwiedzaj, obiekt.tile.fb and the tile labels
// obiekt.label.wiecej.1 / .2, obiekt.label.galeria.*, obiekt.label.zwiedzaj.*, obiekt.label.fb.*.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoObiekt();

}  // namespace stenwald
