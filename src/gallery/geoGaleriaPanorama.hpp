#pragma once
// The panorama viewer (`geoGaleriaPanorama`): a 360-degree panorama as a closed ring of 15
// tiles as high as the screen, dragged sideways with one finger and gliding on after a flick,
// without end in either direction. Back leads to the explore screen that opened it.
//
// Parameters: root, sceneName, nrObrazka (handed back on return), nazwaObrazka (the tapped
// picture "galeria/NAME.jpg"; its tiles are galeria/panoramy/NAME_p_1.jpg to _p_15.jpg).
// Names: panorama.back, panorama.tile.K (K = 1..15).

#include <memory>
#include <string>

#include "platform/platform.hpp"

namespace stenwald {

// The resource path of tile k of a panorama picture ("galeria/t16.jpg", 3 gives
// "galeria/panoramy/t16_p_3.jpg").
std::string panoramaTile(const std::string& picture, int k);

std::unique_ptr<sw::Screen> makeGeoGaleriaPanorama();

}  // namespace stenwald
