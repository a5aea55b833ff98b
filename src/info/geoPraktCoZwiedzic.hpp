#pragma once
// The screen `geoPraktCoZwiedzic`: the list of the city's sights, one row each with its name
// (cut to 28 bytes) and address; releasing a row without scrolling opens its details.
// Screen parameters, when given (back from the picture screen), are ignored.
//
// Object names: coZwiedzic.header, coZwiedzic.back, coZwiedzic.title.1, coZwiedzic.title.2,
// coZwiedzic.list, coZwiedzic.row.N with coZwiedzic.row.N.name and coZwiedzic.row.N.address.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoPraktCoZwiedzic();

}  // namespace stenwald
