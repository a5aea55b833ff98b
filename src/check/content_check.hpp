#pragma once
// The content checker: reads the shipped resources the way the app does and lists everything a
// visitor would see wrong: missing, truncated or corrupt pictures, JSON that does not parse or
// lacks a member, empty texts, tour points off their map or sharing a position or a beacon,
// English variants that differ in length, positions or beacons, English texts that are the
// Polish ones, blank pages, pages without their language or with broken links. Pictures far
// bigger than any screen shows them and texts in the other language are warnings.

#include <string>
#include <vector>

namespace sw::check {

struct Fault {
    std::string path;  // resource path the fault is about, relative to the checked folder
    std::string what;
    // A warning is worth a look but may be intended (a sight without a description, an English
    // text that looks Polish); only faults make the check fail.
    bool warning = false;
    bool operator==(const Fault&) const = default;
};

// All faults of the resource folder dir, in a stable order.
std::vector<Fault> checkContent(const std::string& dir);

// The faults of one gallery list (key names the list in messages): an odd number of photos,
// a photo or a thumbnail that is missing or not a picture, a thumbnail that is not small
// (over 400 pixels on its longer side, or not smaller than its photo).
std::vector<Fault> checkGallery(const std::string& dir, const std::string& key,
                                const std::vector<std::string>& photos);

// The faults of a reserve's map bounds (key names the site): the map picture spans them
// linearly, its left top corner at lefttop, so lefttop must lie north and west of rightbottom
// with an extent on both axes.
std::vector<Fault> checkMapBounds(const std::string& key, double lefttopLat, double lefttopLon,
                                  double rightbottomLat, double rightbottomLon);

// "FAULT: <path>: <what>" or "WARNING: <path>: <what>"
std::string faultLine(const Fault& fault);

// The findings as a JSON array of {"severity": "fault"|"warning", "path", "what"}.
std::string faultsJson(const std::vector<Fault>& faults);

// Which language a text reads as by its common short words: "pl", "en" or "" (can't tell).
std::string guessLanguage(const std::string& text);

}  // namespace sw::check
