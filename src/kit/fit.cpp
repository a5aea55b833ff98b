/*
 * Squeezes texts by setting xScale from the ratio of the room to their natural widths.
 */
#include "kit/fit.hpp"

#include <algorithm>

#include "frame/layout.hpp"

namespace stenwald {

double squeezeTogether(std::initializer_list<sw::Text*> texts, double width) {
    double needed = 0;
    for (auto* t : texts) {
        // Set back to 1 so that a text that fits after a new layout loses its earlier squeeze.
        t->xScale = 1;
        needed += t->width();
    }
    if (needed <= 0) return 1;
    const double f = width / needed;
    if (f >= 1) return 1;
    // Widths 60 and 90 in a room of 100 give 100 / 150, about 0.67, for both; a negative room
    // gives 0.
    const double squeeze = std::max(f, 0.0);
    for (auto* t : texts) t->xScale = squeeze;
    return squeeze;
}

void fitBefore(sw::Text& first, sw::Text& second, double right) {
    squeezeTogether({&first, &second}, right - first.x);
    ustawObiektObok2(&first, &second, "P");
}

void squeezeToWidth(sw::Text& text, double width) {
    text.xScale = 1;
    if (width > 0 && text.width() > width) text.xScale = width / text.width();
}

}  // namespace stenwald
