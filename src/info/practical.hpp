#pragma once
// What the practical-information pages share: the section's header bar, the curiosity list
// that the hub and the curiosities screen draw from, the sights' row cut, and the distance
// page's texts (the position line and the nearest reserve).

#include <optional>
#include <string>

#include "kit/header_bar.hpp"
#include "site/gps.hpp"

namespace stenwald::info {

// The section colour of the practical pages.
const sw::Color& sectionColour();

// A text size as a fraction of the screen height in landscape, of its width in portrait (the
// shorter side either way).
double sideFraction(double fraction);

// The practical pages' header: nagUniwersal, the back icon and a title from a translation
// (one part, or two), its size `factor` x the bar's height (natural, or at the layout width).
struct TitleOptions {
    std::string key;
    std::string firstStyle = "fsThin", secondStyle = "fsBold";
    // English titles whose first word is the bold one ("PRACTICAL " + "Information").
    bool boldFirstInEnglish = false;
    double factor = 0.4;
    bool ofLaidOutHeight = false;
    double room = 0;  // HeaderBarOptions::titleRoom
};
void makeHeader(HeaderBar& bar, Group& view, const std::string& name, const TitleOptions& title);

// The curiosity list of praktyczne/ciekawostki.json (English variant in English).
class Curiosities {
public:
    // Reads the file; false (and an empty list) when it is missing, unreadable, not JSON or
    // not an array.
    bool load();
    bool failed() const { return failed_; }
    std::size_t size() const { return list_.size(); }
    // `wylosujCiekawostke`: with at least one element, seeds the random generator with the
    // wall clock in whole seconds and draws an index from 1 to the list's length; otherwise
    // the drawn index stays as it was.
    void wylosujCiekawostke();
    std::optional<int> drawn() const { return drawn_; }
    // The drawn curiosity's `opis`, or nothing when none was drawn (or it has no text).
    std::optional<std::string> text() const;
    // The alert of an unreadable file.
    static void showLoadError();

private:
    sw::Json list_ = sw::Json::array();
    bool failed_ = false;
    std::optional<int> drawn_;
};

// The first `bytes` bytes of a UTF-8 text; a letter that the cut would split is left out
// whole, so the result is never a broken character.
std::string cutUtf8(const std::string& text, std::size_t bytes = 28);

// A number with exactly `decimals` decimals and a dot, whatever the locale.
std::string fixed(double value, int decimals);

// "My GPS location: " + line break + latitude (5 decimals) + "; " + longitude (6 decimals).
std::string positionLine(double latitude, double longitude);

// The nearest of the park's outdoor sites (in the park's order; a tie goes to the later one;
// indoor sites take no part), with the translation key of its near-reserve text and its
// distance text. Empty when the park has no outdoor site.
struct NearestReserve {
    std::string site, textKey, distance;
};
NearestReserve nearestReserve(const Place& visitor);

}  // namespace stenwald::info
