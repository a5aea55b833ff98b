#pragma once
// The park's sites, one record each: every fact about a site that a screen or module reads (its
// colours, pictures, tour-point file, text keys, gallery, map and place). The records come
// from the park file (frame/park.hpp), read once at every start of the app into `globals`;
// no screen or module names a site. What changes while the app runs (the tour point last
// shown) belongs to the site subsystem's run-time state.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace stenwald {

struct GeoPoint {
    double latitude = 0, longitude = 0;
};

// The bounds that an outdoor site's map picture covers, linearly in degrees: its top-left
// corner at (lefttop_lat, lefttop_lon), its bottom-right corner at (rightbottom_lat,
// rightbottom_lon).
struct GeoBounds {
    double lefttop_lat = 0, lefttop_lon = 0, rightbottom_lat = 0, rightbottom_lon = 0;

    // Whether the bounds span some distance on both axes (a map of no extent places nothing).
    bool hasExtent() const;
    // Whether a position lies on the map (its edges included).
    bool contains(double latitude, double longitude) const;
    // The pixel of a position on a map picture of natural size w x h, counted from the
    // picture's top-left corner; absent for bounds of no extent.
    std::optional<sw::Point> pixelOf(double latitude, double longitude, double w, double h) const;
};

// One site's record in `params_`.
struct SiteRecord {
    std::string name;  // the site key itself (the park file's "key")
    sw::Color bgrdColor;
    std::string baner, wiecej, zwiedzaj, zameldujFB, geoZwiedzMapa, geoZwiedzPusty;
    std::string punktyOpisy;  // tour-point file
    GeoPoint locGPS;
    std::optional<GeoBounds> graniceGPS;  // outdoor sites only

    // --- the same site as the other modules name it
    bool indoor = false;              // an indoor site: its tour points are found by Bluetooth beacons
                                      // and stand on its map by pixel; outdoor sites by GPS
    std::string titleKey;             // the translation of its title: one or two parts
    std::string fullNameKey;          // its full name in the distances list
    std::string nearKey;              // "you're near ..." on the distances page (outdoor sites)
    std::string placeName;            // its entry in the location service's places (`miejscaGPS`)
    std::string menuTile;             // its tile on the main menu
    std::string menuIcon;             // the icon on that tile
    sw::Color galleryColour;          // the background of its gallery screens (`galeria`)
    std::vector<std::string> photos;  // its gallery, "galeria/NAME.jpg" in order

    // The scene names its home screen passes on to the explore screen and the learn-more page.
    std::string exploreScene() const { return name + "Zwiedzaj"; }
    std::string learnMoreScene() const { return name + "Wiecej2"; }
    // The site's own part of object names: its key without the leading "geo", in lower case
    // ("geoTurmina" gives "turmina").
    std::string shortName() const;
};

using SiteTable = std::map<std::string, SiteRecord>;

// The record of a site key in the current park, or nullptr for any other text.
const SiteRecord* findSite(const std::string& key);
// The site keys in the park's order (the main menu's).
const std::vector<std::string>& siteKeys();
// The description of a site on its home screen and learn-more page: its key's text in
// zwiedzanie/opisMiejsc.json (the English variant in English); absent without one.
std::optional<std::string> siteDescription(const std::string& key);

// The park's home site: the site whose bookings the reservation screens take and whose colour
// and bar the park's own screens (settings, page viewer, botanical garden) wear; nullptr in a
// park that could not be read.
const SiteRecord* homeSite();

}  // namespace stenwald
