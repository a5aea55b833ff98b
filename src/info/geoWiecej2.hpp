#pragma once
// The screen `geoWiecej2`: the learn-more page of one site: its description by paragraphs
// in the site's colour, and a button to the site's photo gallery. Its back leads to the
// site's home screen. Screen parameter: root = the site key (sceneName is passed too and not
// read).
//
// Object names: wiecej.header, wiecej.back, wiecej.title (a reserve) or wiecej.title.1 and
// wiecej.title.2 (the centre), wiecej.description, wiecej.galeria, wiecej.galeria.1,
// wiecej.galeria.2.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoWiecej2();

}  // namespace stenwald
