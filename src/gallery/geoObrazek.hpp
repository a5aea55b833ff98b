#pragma once
// The picture screen (`geoObrazek`): one picture on the catalogue colour of `root`, fitted to
// the screen and centred, zoomed with two fingers (1.015 per move), with the zoom icons (1.25
// per touch) or, on the desktop, Ctrl + wheel, between the fitted scale and 3, and panned with
// one finger with a gliding momentum; it never shows an empty band along an axis that it
// fills. Back leads to the screen named by `sceneName`.
//
// Parameters: root (colour key: a site key or geoPraktyczne; handed back), sceneName (the
// screen to return to; handed back), nazwaObrazka (the picture), nrObrazka (accepted).
// Names: picture.area, picture.image, picture.zoomIn, picture.zoomOut, picture.back.

#include <memory>

#include "platform/platform.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoObrazek();

}  // namespace stenwald
