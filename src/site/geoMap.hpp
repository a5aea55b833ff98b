#pragma once
// The screen `geoMap`: one site's map picture over the whole screen with a pin for every tour
// point and one for the visitor (by the location service at the reserves, on the point of the
// nearest Bluetooth beacon at the centre). The visitor zooms with two buttons or two fingers,
// drags the map with one finger and flings it; a band across the top names the selected point
// or says that there is no position, and touching it opens a panel with the point's
// description.
//
// Screen parameters: root = the site key (required); sceneName is read and has no effect.
//
// Object names: map.container, map.picture, map.back, map.visitor, map.zoomIn, map.zoomOut,
// map.band, map.name, map.noPosition, map.pin.N and map.pinRed.N (N from 1), map.panel,
// map.panel.background, map.panel.bar, map.panel.close, map.panel.title, map.panel.description.

#include <memory>
#include <optional>

#include "frame/sites.hpp"
#include "kit/app_screen.hpp"

namespace stenwald {

struct Place;

// Places pin's centre at a position on a reserve's map picture, which spans the bounds
// linearly in degrees (left edge lefttop_lon, top edge lefttop_lat), at the picture's
// current scale and position, and brings the pin to the front. Nothing happens for a position
// without latitude or longitude, or for bounds of no extent (they would place the pin at an
// infinite distance). The pin and the picture share one parent.
void ustawPinGPS(const sw::DisplayObject& map, const GeoBounds& bounds, sw::DisplayObject& pin,
                 const Place& position);

std::unique_ptr<sw::Screen> makeGeoMap();

}  // namespace stenwald
