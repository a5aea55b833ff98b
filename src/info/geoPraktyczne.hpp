#pragma once
// The screen `geoPraktyczne`: the practical-information hub. A curiosity drawn at random
// under "Did you know that...", and four ways on: more curiosities, the geology of the city,
// what to visit and the distances to the sites. The location service is on while it is
// shown. Opened with no screen parameters.
//
// Object names: prakt.header, prakt.titleBar, prakt.title.1, prakt.title.2, prakt.czyWiesz,
// prakt.czyWiesz.text, prakt.box, prakt.box.text, prakt.more, prakt.more.1, prakt.more.2,
// prakt.dots, prakt.geologia (.1, .2), prakt.coZwiedzic (.1, .2), prakt.odleglosci,
// prakt.odleglosci.text, prakt.kompas.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoPraktyczne();

}  // namespace stenwald
