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

// The map picture's place on the screen: natural size w x h, uniform scale s, centre (mx, my),
// on a screen of W x H. Every change ends with clamp(), so that no edge of the map comes
// inside the screen.
struct MapFrame {
    static constexpr double sMax = 3;

    double w = 1, h = 1, W = 720, H = 1280;
    double s = 1, mx = 0, my = 0;

    // The scale at which the map just covers the screen.
    double sMin() const;
    // Scale to at least sMin, then the centre into the range that keeps the screen covered.
    void clamp();
    // Zoom about the screen's centre by factor f (nothing at the limit the zoom goes to). The
    // position moves by the full factor also when the scale was capped.
    void zoomIn(double f);
    void zoomOut(double f);
    // Fully zoomed out, centred on the screen.
    void reset();
};

// The fling: a speed in screen units per 10 ms step, falling by 10% a step.
struct Fling {
    double vx = 0, vy = 0;
    // Moves the frame one step and slows down; false once both speeds are below 0.1 (the
    // timer then pauses).
    bool step(MapFrame& frame);
};

// Places pin's centre at a position on a reserve's map picture, which spans the bounds
// linearly in degrees (left edge lefttop_lon, top edge lefttop_lat), at the picture's
// current scale and position, and brings the pin to the front. Nothing happens for a position
// without latitude or longitude, or for bounds of no extent (they would place the pin at an
// infinite distance). The pin and the picture share one parent.
void ustawPinGPS(const sw::DisplayObject& map, const GeoBounds& bounds, sw::DisplayObject& pin,
                 const Place& position);

std::unique_ptr<sw::Screen> makeGeoMap();

}  // namespace stenwald
