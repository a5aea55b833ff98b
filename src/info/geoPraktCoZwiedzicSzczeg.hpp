#pragma once
// The screen `geoPraktCoZwiedzicSzczeg`: one sight's details: its name, address, photo and
// description. A tap on the photo opens it on the picture screen, whose back leads to the
// list. Screen parameter: obiektIndeks, the sight's place in the list from 1.
//
// Object names: szczeg.header, szczeg.back, szczeg.title.1, szczeg.title.2, szczeg.heading,
// szczeg.address, szczeg.area, szczeg.photo.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoPraktCoZwiedzicSzczeg();

}  // namespace stenwald
