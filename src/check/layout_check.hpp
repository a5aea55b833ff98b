#pragma once
// Texts that the screens squeeze or cut (text.too-long), found by laying the content out with
// the app's own screens and text measure on the headless backend, in both languages and both
// orientations, and reading the texts' places off the display tree.

#include <string>
#include <vector>

#include "check/finding.hpp"

namespace sw::check {

// A text of the content that a visitor reads, in its language ("pl" or "en"), and where it
// stands in the content.
struct ShownText {
    std::string language;
    std::string text;
    Place place;
};

// A text is too long where a screen shows it squeezed below this share of its width.
inline constexpr double kLeastSqueeze = 0.85;

// Opens, in each language and orientation, every screen that shows texts of the content at
// a fixed size (each site's explore screen at each tour point and its map, the sights' list
// and each sight's details, the curiosity box with each curiosity, the site, geology and
// garden pages) and adds a finding for each text of `texts` that one of them squeezes below
// kLeastSqueeze or cuts (a text cut short, or running past the screen's edge or out of its
// box). Needs a QGuiApplication.
void checkTextFit(const std::string& dir, const std::vector<ShownText>& texts, Findings& findings);

}  // namespace sw::check
