#pragma once
// The four sites, one record each: every fact about a site that a screen or module reads
// (its colours, pictures, tour-point file, translation keys, gallery, map and place) stands
// here once. The table is constant; what changes while the app runs (the tour point last
// shown) belongs to the app object.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace stenwald {

struct GeoPoint {
    double latitude = 0, longitude = 0;
};

// The bounds that a reserve's map picture covers.
struct GeoBounds {
    double lefttop_lat = 0, lefttop_lon = 0, rightbottom_lat = 0, rightbottom_lon = 0;
};

// One site's record in `params_`.
struct SiteRecord {
    std::string name;  // the site key itself: geoCentrum, geoMorwinia, geoTurmina, geoOrdawice
    sw::Color bgrdColor;
    std::string baner, wiecej, zwiedzaj, zameldujFB, geoZwiedzMapa, geoZwiedzPusty;
    std::string punktyOpisy;  // tour-point file
    GeoPoint locGPS;
    std::optional<GeoBounds> graniceGPS;  // the reserves only

    // --- the same site as the other modules name it
    std::string placeName;     // its entry in the location service's places (`miejscaGPS`)
    std::string menuTile;      // its tile on the main menu
    std::string menuIcon;      // the icon on that tile
    sw::Color galleryColour;   // the background of its gallery screens (`galeria`)

    bool isCentre() const { return name == "geoCentrum"; }
    // The translation key of its title: a two-part text for the centre, one word for a reserve.
    std::string titleKey() const { return name + "MText"; }
    // The scene names its home screen passes on to the explore screen and the learn-more page.
    std::string exploreScene() const { return name + "Zwiedzaj"; }
    std::string learnMoreScene() const { return name + "Wiecej2"; }
};

using SiteTable = std::map<std::string, SiteRecord>;

// The table, by site key.
const SiteTable& siteTable();
// The record of a site key, or nullptr for any other text.
const SiteRecord* findSite(const std::string& key);
// The site keys in catalogue order: geoCentrum, geoMorwinia, geoTurmina, geoOrdawice.
const std::vector<std::string>& siteKeys();

}  // namespace stenwald
