#pragma once
// The photo viewer (`geoGaleriaObrazek`): the gallery header over a swiping strip of the
// site's photos (slideView), opened at one photo. Back leads to the site's grid. The photo
// shown is kept across an orientation change.
//
// Parameters: nazwaGalerii (site key, required), ktoryObrazek (photo number from 1, read when
// the screen is built; clamped to the list).
// Names: obrazek.header, obrazek.back, obrazek.title(.1/.2), and the strip's (slideView.hpp).

#include <memory>

#include "platform/platform.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoGaleriaObrazek();

}  // namespace stenwald
