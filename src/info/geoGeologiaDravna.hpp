#pragma once
// The screen `geoGeologiaDravna`: the geology of Dravno: a picture, its caption and one
// wrapped text in a scrolling area under the practical section's header. Screen parameters,
// when given, are ignored.
//
// Object names: geologia.header, geologia.back, geologia.title.1, geologia.title.2,
// geologia.area, geologia.picture, geologia.caption, geologia.text.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoGeologiaDravna();

}  // namespace stenwald
