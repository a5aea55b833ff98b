#pragma once
// The screen `geoPraktOdleglosci`: where the visitor is and how far each site is. Once a
// second it reads the location service's position: the nearest reserve with its distance,
// the position, and the distance to the centre and to each reserve; without a position the
// position line blinks "...reading". Opened with no screen parameters.
//
// Object names: odleg.header, odleg.back, odleg.title, odleg.near, odleg.reserve,
// odleg.reserveDistance, odleg.position, odleg.heading, odleg.line.NAME
// for each site of the park (NAME: its key without "geo", in lower case).

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoPraktOdleglosci();

}  // namespace stenwald
