#pragma once
// Fitting texts into the room a layout leaves them: texts are squeezed horizontally (xScale
// below 1), never stretched, and a text that fits keeps its natural width.

#include <initializer_list>

#include "platform/platform.hpp"

namespace stenwald {

// One common squeeze for texts that stand side by side in `width`: xScale = width / (sum of
// their natural widths) when they do not fit, else 1; never below 0. Returns the factor.
double squeezeTogether(std::initializer_list<sw::Text*> texts, double width);

// Two left-anchored texts from first.x up to `right` (the left edge of an icon, say): squeezed
// together, the second placed right after the first.
void fitBefore(sw::Text& first, sw::Text& second, double right);

// One text squeezed to `width` when it is wider; a width of 0 or less sets no limit.
void squeezeToWidth(sw::Text& text, double width);

}  // namespace stenwald
