#pragma once
// The screen `geoZwiedz`: walks a visitor through the tour points of one site, one point at a
// time (name, picture, description), with previous / next arrows, a tile that opens the site
// map and a check box that switches explore mode on. In explore mode the screen shows by
// itself, once a second, the point nearest to the visitor: by the location service at the
// reserves and by the nearest Bluetooth beacon at the centre.
//
// Screen parameters: root = the site key (required); nrObrazka = a point number to make
// current (optional, as the panorama viewer passes it back).
//
// Object names: zwiedz.header, zwiedz.back, zwiedz.title.1 / .2, zwiedz.description,
// zwiedz.nameBand, zwiedz.name, zwiedz.picture.N (N from 1), zwiedz.chooseBand,
// zwiedz.choose, zwiedz.left, zwiedz.right, zwiedz.mapTile, zwiedz.mode (the row),
// zwiedz.modeLabel, zwiedz.checkbox.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

std::unique_ptr<sw::Screen> makeGeoZwiedz();

}  // namespace stenwald
