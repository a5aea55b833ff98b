#pragma once
// The screen `geoPraktCiekawostka`: one geological curiosity at a time in a fixed text box,
// and a pull area below it (beside it in landscape): every touch on it that ends with the
// finger lifted draws another curiosity. Opened with no screen parameters.
//
// Object names: ciekawostka.header, ciekawostka.back, ciekawostka.title.1,
// ciekawostka.title.2, ciekawostka.bar, ciekawostka.czyWiesz, ciekawostka.box,
// ciekawostka.text, ciekawostka.pull, ciekawostka.pullPicture, ciekawostka.pull.1,
// ciekawostka.pull.2, ciekawostka.arrow.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoPraktCiekawostka();

}  // namespace stenwald
