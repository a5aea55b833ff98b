#pragma once
// The content checker: reads a content folder the way the app does and lists everything a
// visitor would see wrong, each finding with its rule's id, its place (file, line, column,
// key, and who refers to a missing file) and one line of what to do (check/finding.hpp).
//
// It finds missing, unreadable, truncated or corrupt pictures, JSON that does not parse or
// lacks a member, empty texts, mojibake, placeholders, texts that the screens squeeze or cut,
// English texts that are the Polish ones, values out of range, tour points off their map or
// too close together, English tours that differ from the Polish ones, pages that are blank,
// without their language, with unclosed elements, pictures without alt texts or broken links,
// and files that nothing uses.

#include <optional>
#include <string>
#include <vector>

#include "check/finding.hpp"

namespace sw::check {

struct CheckOptions {
    // Lay the screens out on the headless backend to find texts that they squeeze or cut
    // (text.too-long). Off only where a test looks at other rules on a folder whose screens
    // it does not need.
    bool layout = true;
};

// Every finding of the content folder dir, in a stable order, before the ignore file.
std::vector<Finding> checkContent(const std::string& dir, const CheckOptions& options = {});

// The findings of one gallery list (key names the list in messages): an odd number of photos,
// a photo or a thumbnail that is missing or not a picture, a thumbnail that is not small
// (over 400 pixels on its longer side, or not smaller than its photo).
std::vector<Finding> checkGallery(const std::string& dir, const std::string& key,
                                  const std::vector<std::string>& photos);

// The findings of a reserve's map bounds (key names the site): the map picture spans them
// linearly, its left top corner at lefttop, so lefttop must lie north and west of rightbottom
// with an extent on both axes, each corner a latitude and a longitude.
std::vector<Finding> checkMapBounds(const std::string& key, double lefttopLat, double lefttopLon,
                                    double rightbottomLat, double rightbottomLon);

// The default ignore file of a content folder.
inline constexpr const char* kIgnoreFile = "check-ignore.json";

// checkContent with the accepted findings of the ignore file taken out: ignoreFile, or
// DIR/check-ignore.json when it is there.
Outcome checkFolder(const std::string& dir, const std::optional<std::string>& ignoreFile,
                    const CheckOptions& options = {});

}  // namespace sw::check
