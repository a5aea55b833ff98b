#pragma once
// Pictures and texts of a screen: made off-screen, named (for tests and scripts) and inserted
// into the screen's view, plus the scale arithmetic that every layout repeats.

#include <optional>
#include <string>

#include "frame/layout.hpp"

namespace stenwald {

// The logical screen's content size now (720 x 1280 in portrait, 1280 x 720 in landscape).
double contentW();
double contentH();
// The shorter side of the screen, the unit of text sizes.
double shorterSide();

// The scale that takes a natural size `from` to `to`; 1 when the object has no size, so
// that a missing picture never divides by zero.
double scaleTo(double to, double from);

// A picture of the resources, parked at (-999, -999) and inserted into view on top.
sw::ImagePtr picture(Group& view, const std::string& path, const std::string& name);

// An embossed text (newText_1) inserted into view on top; anchored on its left edge when
// leftAnchored.
TextPtr text(Group& view, const std::optional<std::string>& value, double size, const std::string& style,
             const std::string& name, bool leftAnchored = false);

// Uniform scale to a displayed height / to the layout width (ustawSkaleEkranUklad) followed by
// a stretch of the width alone to `width` (the height stays that of the first scaling).
void scaleToHeight(DisplayObject* object, double height);
void stretchToWidth(DisplayObject* object, double width);

}  // namespace stenwald
