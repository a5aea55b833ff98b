// The scenes of the screen tour: what each PNG shows and how a visitor gets there from the
// main menu. Steps are script-driver commands (see the README), run after the app has started
// on the menu. A scene whose screen is not registered is skipped.
//
// The scenes are made from the park of the content folder: every site gets its home screen,
// explore screen, maps, gallery and learn-more page; the scenes of one kind (explore mode, the
// photo viewer, the panorama, the picture screen) take the sites that have what they show.
#include <algorithm>

#include "frame/content_json.hpp"
#include "frame/park.hpp"
#include "tour/tour.hpp"

namespace sw::tour {

namespace {

using stenwald::Park;
using stenwald::SiteRecord;

// Waits long enough for a transition (AnimationTime is 0 in the tour's settings) and for the
// screen's first timers (the menu's weather box refreshes 300 ms after it is shown).
constexpr const char* kSettle = "wait 1200\n";

std::string site(const std::string& tile) { return "tap name:tile." + tile + "\n" + kSettle; }

std::string explore(const std::string& tile) {
    return site(tile) + "tap name:obiekt.tile.zwiedzaj\n" + kSettle;
}

std::string gallery(const std::string& tile) {
    return site(tile) + "tap name:obiekt.tile.galeria\n" + kSettle;
}

// The n-th tour point's picture of a site's explore screen, tapped.
std::string tourPicture(const std::string& tile, int n) {
    std::string steps = explore(tile);
    for (int i = 1; i < n; ++i) steps += "tap name:zwiedz.right\n";
    return steps + "tap name:zwiedz.picture." + std::to_string(n) + "\n" + kSettle;
}

std::string panel() { return std::string("tap name:menu.headerButton\n") + kSettle; }

// The reservations screen from the side panel, the form from its book tile, the form filled.
std::string reservations() { return panel() + "tap name:menu.row.4\n" + kSettle; }
std::string reservationForm() { return reservations() + "tap name:rez.tile.rezerwuj\n" + kSettle; }
std::string reservationFilled() {
    return reservationForm() +
           "type name:wyslij.godzina 10:00\ntype name:wyslij.telefon 600100200\n"
           "type name:wyslij.uwagi Grupa 24 osoby, klasa 5b\nwait 100\n";
}

// The site map from the explore screen; with explore mode on first when `mode`, and with the
// band touched (the description panel of the selected point) when `panel`.
std::string siteMap(const std::string& tile, bool mode, bool panel) {
    std::string steps = explore(tile);
    if (mode) steps += "tap name:zwiedz.checkbox\nwait 200\n";
    steps += std::string("tap name:zwiedz.mapTile\n") + kSettle;
    // Towards the band's right end, clear of the back icon and of pins near the centre.
    if (panel) steps += "tap 700 20\nwait 500\n";
    return steps;
}

// The practical-information hub and a page that it opens by one of its tiles.
std::string hub() { return std::string("tap name:tile.geoPraktyczne\n") + kSettle; }
std::string fromHub(const std::string& tile) { return hub() + "tap name:" + tile + "\n" + kSettle; }
std::string learnMore(const std::string& tile) { return site(tile) + "tap name:obiekt.tile.wiecej\n" + kSettle; }

// Whether a tour point's picture is one of the park's panoramas (its full-size name).
bool isPanorama(const Park& park, const Json& point) {
    auto name = stenwald::textMember(point, "nazwaZdjecia");
    if (!name) return false;
    std::string full = *name;
    if (full.ends_with("_z.jpg")) full = full.substr(0, full.size() - 6) + ".jpg";
    return std::find(park.panoramas.begin(), park.panoramas.end(), full) != park.panoramas.end();
}

Json tourOf(const std::string& resources, const SiteRecord& s) {
    auto points = stenwald::readDiskJson(resources + "/" + s.punktyOpisy);
    return points && points->is_array() ? *points : Json::array();
}

}  // namespace

std::vector<Scene> scenesOf(const Park& park, const std::string& resources) {
    std::vector<Scene> out = {
        // id, screen, caption, params, steps, stand at (an outdoor site), alert
        {"menu", "menu", "Main menu", "", kSettle, "", false},
        {"menu-panel", "menu", "Main menu, side panel open", "", panel(), "", false},
        {"menu-exit", "menu", "Main menu, exit question (back key)", "", std::string("back\n") + kSettle, "",
         true},
        {"www-stenwald", "geoPrzegladarkaWWW", "Page: about the park", "",
         panel() + "tap name:menu.row.2\n" + kSettle, "", false},
        {"www-app", "geoPrzegladarkaWWW", "Page: about the app", "",
         panel() + "tap name:menu.row.6\n" + kSettle, "", false},
        {"www-help", "geoPrzegladarkaWWW", "Page: help", "", panel() + "tap name:menu.row.7\n" + kSettle, "",
         false},
        {"settings", "geoUstawienia", "Settings", "", panel() + "tap name:menu.row.5\n" + kSettle, "", false},
        // As the browser shows it, with its offline store: a download of the park under way.
        {"settings-offline", "geoUstawienia", "Settings with the offline store, downloading", "",
         std::string("offline-store 27900000\n") + panel() + "tap name:menu.row.5\n" + kSettle +
             "tap name:settings.offline\nwait 10\noffline-progress 9300000\nwait 10\n",
         "", false},
    };
    const auto& sites = park.sites;
    auto add = [&out](Scene scene) { out.push_back(std::move(scene)); };
    auto standAt = [](const SiteRecord& s) { return s.indoor ? std::string() : s.name; };

    for (const auto& s : sites)
        add({"site-" + s.shortName(), "geoObiekt", "Site home: " + s.placeName, "", site(s.name), "", false});
    for (const auto& s : sites)
        add({"explore-" + s.shortName(), "geoZwiedz", "Explore: " + s.placeName, "", explore(s.name),
             standAt(s), false});
    // Explore mode at the first indoor site (beacons) and at the first outdoor one (GPS).
    for (bool indoor : {true, false}) {
        auto it =
            std::find_if(sites.begin(), sites.end(), [&](const SiteRecord& s) { return s.indoor == indoor; });
        if (it == sites.end()) continue;
        add({"explore-" + it->shortName() + "-mode", "geoZwiedz",
             std::string(indoor ? "Explore mode by beacons: " : "Explore mode by GPS: ") + it->placeName, "",
             explore(it->name) + "tap name:zwiedz.checkbox\nwait 2500\n", standAt(*it), false});
    }

    add({"reservations", "geoCentrumRezerwacje", "Reservations: opening hours", "", reservations(), "",
         false});
    add({"reservation-form", "geoCentrumWyslijRezerwacje", "Reservation form", "", reservationForm(), "",
         false});
    add({"reservation-filled", "geoCentrumWyslijRezerwacje", "Reservation form filled in", "",
         reservationFilled(), "", false});
    // A tap on the row above the day wheel's band (the same point in both layouts) picks
    // yesterday.
    add({"reservation-past", "geoCentrumWyslijRezerwacje", "Reservation form, a past date refused", "",
         reservationFilled() + "tap 220 335\nwait 500\ntap name:wyslij.send\nwait 100\n", "", true});

    for (const auto& s : sites) {
        const std::string id = "map-" + s.shortName(), place = s.placeName;
        if (s.indoor) {
            add({id, "geoMap", "Map: " + place + ", at the nearest beacon", "", siteMap(s.name, false, false),
                 "", false});
            add({id + "-noposition", "geoMap", "Map: " + place + ", Bluetooth off", "",
                 "bridge 1\n" + siteMap(s.name, false, false), "", false});
            add({id + "-panel", "geoMap", "Map: " + place + ", description panel", "",
                 siteMap(s.name, false, true), "", false});
        } else {
            add({id, "geoMap", "Map: " + place + ", explore mode at a position", "",
                 siteMap(s.name, true, false), s.name, false});
            add({id + "-noposition", "geoMap", "Map: " + place + ", no position", "",
                 siteMap(s.name, false, false), "", false});
            add({id + "-panel", "geoMap", "Map: " + place + ", description panel", "",
                 siteMap(s.name, true, true), s.name, false});
        }
    }

    // Photo galleries: the grids; the viewer on a first, a last and a middle photo and in a
    // swipe, which take the sites with photos in turn.
    std::vector<const SiteRecord*> withPhotos;
    for (const auto& s : sites) {
        add({"gallery-" + s.shortName(), "geoGaleria", "Gallery: " + s.placeName, "", gallery(s.name), "",
             false});
        if (!s.photos.empty()) withPhotos.push_back(&s);
    }
    if (!withPhotos.empty()) {
        auto turn = [&](std::size_t k) -> const SiteRecord& { return *withPhotos[k % withPhotos.size()]; };
        const SiteRecord& first = turn(0);
        add({"viewer-first", "geoGaleriaObrazek", "Photo viewer: first photo of " + first.placeName, "",
             gallery(first.name) + "tap name:galeria.frame.1\n" + kSettle, "", false});
        const SiteRecord& middle = turn(2);
        const int m = std::max<int>(1, static_cast<int>(middle.photos.size()) / 2);
        add({"viewer-middle", "geoGaleriaObrazek",
             "Photo viewer: photo " + std::to_string(m) + " of " + middle.placeName,
             Json({{"nazwaGalerii", middle.name}, {"ktoryObrazek", m}}).dump(), "", "", false});
        const SiteRecord& last = turn(1);
        add({"viewer-last", "geoGaleriaObrazek", "Photo viewer: last photo of " + last.placeName,
             Json({{"nazwaGalerii", last.name}, {"ktoryObrazek", static_cast<int>(last.photos.size())}})
                 .dump(),
             "", "", false});
        const SiteRecord& swiped = turn(3);
        add({"viewer-swipe", "geoGaleriaObrazek",
             "Photo viewer: 100 ms into a swipe to photo 2 (" + swiped.placeName + ")", "",
             gallery(swiped.name) + "tap name:galeria.frame.1\n" + kSettle +
                 "drag 500 700 300 700 100\nwait 100\n",
             "", false});
    }

    // The panorama: the tour point with the lowest number whose picture is a panorama (the
    // later site on a tie). The picture screen: the first point of the first outdoor site that
    // is not a panorama.
    std::optional<std::pair<const SiteRecord*, int>> panorama, picture;
    for (const auto& s : sites) {
        const Json points = tourOf(resources, s);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            if (isPanorama(park, points[i])) {
                if (!panorama || n <= panorama->second) panorama = {&s, n};
            } else if (!picture && !s.indoor) {
                picture = {&s, n};
            }
        }
    }
    if (panorama) {
        const auto& [s, n] = *panorama;
        const std::string steps = tourPicture(s->name, n);
        add({"panorama", "geoGaleriaPanorama",
             "Panorama viewer: " + s->placeName + ", tour point " + std::to_string(n), "", steps, "", false});
        add({"panorama-panned", "geoGaleriaPanorama", "Panorama viewer: flicked to the left past tile 1", "",
             steps + "drag 200 400 600 400 150\nwait 2000\n", "", false});
    }
    if (picture) {
        const auto& [s, n] = *picture;
        const std::string steps = tourPicture(s->name, n);
        add({"picture", "geoObrazek", "Picture screen: " + s->placeName + ", tour point " + std::to_string(n),
             "", steps, "", false});
        add({"picture-zoomed", "geoObrazek", "Picture screen: zoomed in three times and dragged", "",
             steps + "tap name:picture.zoomIn\ntap name:picture.zoomIn\ntap name:picture.zoomIn\ndrag 300 "
                     "500 500 600 300\n"
                     "wait 2000\n",
             "", false});
    }
    add({"picture-garden", "geoObrazek", "Picture screen: the botanical garden (the home site's colour)",
         Json({{"root", park.homeSite},
               {"sceneName", "geoOgrodBotaniczny"},
               {"nazwaObrazka", "praktyczne/ogrod.jpg"}})
             .dump(),
         "", "", false});

    add({"practical", "geoPraktyczne", "Practical information", "", hub(), "", false});
    // The pull area stands below the box in portrait and right of it in landscape; x 680
    // is inside it in both.
    add({"curiosities", "geoPraktCiekawostka", "Curiosities, one pulled", "",
         fromHub("prakt.more") + "drag 680 600 680 700 300\n" + kSettle, "", false});
    // Three seconds without a position: the reading line is shown, not faded out.
    add({"distances-reading", "geoPraktOdleglosci", "Distances while reading the position", "",
         fromHub("prakt.odleglosci") + "wait 1700\n", "", false});
    add({"distances", "geoPraktOdleglosci", "Distances from a position in Dravno", "",
         fromHub("prakt.odleglosci") + "location 52.306500 19.752400\n" + kSettle, "", false});
    add({"sights", "geoPraktCoZwiedzic", "What to visit", "", fromHub("prakt.coZwiedzic"), "", false});
    // The second sight, and the eleventh after two drags down the list, where the list has them.
    const auto sights = stenwald::readDiskJson(resources + "/praktyczne/coZwiedzic.json");
    const std::size_t sightCount = sights && sights->is_array() ? sights->size() : 0;
    if (sightCount >= 2)
        add({"sight-details", "geoPraktCoZwiedzicSzczeg", "What to visit: a sight's details", "",
             fromHub("prakt.coZwiedzic") + "tap name:coZwiedzic.row.2\n" + kSettle, "", false});
    if (sightCount >= 11)
        add({"sight-synagogue", "geoPraktCoZwiedzicSzczeg", "What to visit: the eleventh sight", "",
             fromHub("prakt.coZwiedzic") +
                 "drag 360 650 360 150 200\nwait 1500\ndrag 360 650 360 150 200\nwait 1500\n" +
                 "tap name:coZwiedzic.row.11\n" + kSettle,
             "", false});
    add({"geology", "geoGeologiaDravna", "Geology of Dravno", "", fromHub("prakt.geologia"), "", false});
    add({"garden", "geoOgrodBotaniczny", "Botanical garden", "", panel() + "tap name:menu.row.3\n" + kSettle,
         "", false});
    for (const auto& s : sites)
        add({"more-" + s.shortName(), "geoWiecej2", "Learn more: " + s.placeName, "", learnMore(s.name), "",
             false});
    return out;
}

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table =
        scenesOf(stenwald::loadParkFolder(STENWALD_ASSETS_DIR).park, STENWALD_ASSETS_DIR);
    return table;
}

}  // namespace sw::tour
