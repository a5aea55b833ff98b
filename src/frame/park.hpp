#pragma once
// The park file (park.json at the root of the content folder): the park's name, its home site,
// its panoramas, its sites in the main menu's order with every fact the app knows about each,
// and texts of its own for the translation table. The README's content section describes the
// format member by member.
//
// One typed loader reads it: a member that is missing, of the wrong type or of an impossible
// value is an error naming the file, the member (a path such as sites.geoTurmina.graniceGPS)
// and what is wrong. Every error of the file is collected; a site with an error is left out
// of the park, so the app still starts with the sites that are sound.

#include <map>
#include <string>
#include <vector>

#include "frame/sites.hpp"
#include "frame/translations.hpp"

namespace stenwald {

inline constexpr const char* kParkFile = "park.json";

struct ParkError {
    std::string file;  // the park file's path as given
    std::string key;   // the member, as a dotted path ("" for the file as a whole)
    std::string what;
    bool operator==(const ParkError&) const = default;
};

struct Park {
    std::string name;                    // the app's name (`AppName`)
    std::vector<SiteRecord> sites;       // in the main menu's order
    std::string homeSite;                // a site key of sites
    std::vector<std::string> panoramas;  // gallery photo names ("t15.jpg") that are panoramas
    // Texts the park brings for the translation table (its sites' titles and names), by key.
    std::map<std::string, TranslationEntry> texts;

    const SiteRecord* find(const std::string& key) const;
};

struct ParkLoad {
    Park park;
    std::vector<ParkError> errors;  // in the order of the file
    bool ok() const { return errors.empty(); }
};

// Decodes the text of a park file; `file` names it in the errors.
ParkLoad parsePark(const std::string& text, const std::string& file = kParkFile);
// Reads DIR/park.json from disk (the content checker, the screen tour, the walk report).
ParkLoad loadParkFolder(const std::string& dir);

// "FILE: KEY: WHAT" (without the key when it is empty).
std::string parkErrorLine(const ParkError& error);

// The errors of an outdoor map's bounds (key names them): the picture spans them linearly,
// its top-left corner at lefttop, so lefttop must lie north and west of rightbottom.
std::vector<std::string> boundsErrors(const GeoBounds& bounds);

}  // namespace stenwald
