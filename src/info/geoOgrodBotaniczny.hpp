#pragma once
// The screen `geoOgrodBotaniczny`: the botanical garden: its picture (a tap opens it on the
// picture screen, which comes back here) and its text by paragraphs, in the centre's colour.
// Opened from the main menu's options panel; screen parameters, when given, are ignored.
//
// Object names: ogrod.header, ogrod.back, ogrod.title.1, ogrod.title.2, ogrod.area,
// ogrod.picture.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoOgrodBotaniczny();

}  // namespace stenwald
