#pragma once
// The thumbnail grid of a site's gallery (`geoGaleria`): the gallery header and the site's
// thumbnails in a grid that scrolls, two columns of W/2 cells in portrait, two rows of
// (H - h)/2 cells scrolling sideways in landscape. A thumbnail opens the photo viewer at its
// photo; back always leads to the site's home screen.
//
// Parameters: nazwaGal (site key, required), parent (accepted, no effect).
// Names: galeria.header, galeria.back, galeria.title(.1/.2), galeria.grid (the scroll view),
// galeria.thumb.K (thumbnail of photo K), galeria.frame.K (its grey frame, which takes the tap).

#include <memory>

#include "platform/platform.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoGaleria();

}  // namespace stenwald
