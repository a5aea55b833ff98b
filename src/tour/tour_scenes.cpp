// The scenes of the screen tour, in one table: what each PNG shows and how a visitor gets
// there from the main menu. Steps are script-driver commands (see the README), run after the
// app has started on the menu. A scene whose screen is not registered is skipped.
#include "tour/tour.hpp"

namespace sw::tour {

namespace {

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

}  // namespace

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table = {
        // id, screen, caption, params, steps, stand at (a reserve), alert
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
        {"site-centrum", "geoObiekt", "Site home: Centrum Nortelii", "", site("geoCentrum"), "", false},
        {"site-morwinia", "geoObiekt", "Site home: Morwinia", "", site("geoMorwinia"), "", false},
        {"site-turmina", "geoObiekt", "Site home: Turmina", "", site("geoTurmina"), "", false},
        {"site-ordawice", "geoObiekt", "Site home: Ordawice", "", site("geoOrdawice"), "", false},
        {"explore-centrum", "geoZwiedz", "Explore: Centrum Nortelii", "", explore("geoCentrum"), "", false},
        {"explore-morwinia", "geoZwiedz", "Explore: Morwinia", "", explore("geoMorwinia"), "geoMorwinia",
         false},
        {"explore-turmina", "geoZwiedz", "Explore: Turmina", "", explore("geoTurmina"), "geoTurmina", false},
        {"explore-ordawice", "geoZwiedz", "Explore: Ordawice", "", explore("geoOrdawice"), "geoOrdawice",
         false},
        {"explore-centrum-mode", "geoZwiedz", "Explore mode by beacons: Centrum", "",
         explore("geoCentrum") + "tap name:zwiedz.checkbox\nwait 2500\n", "", false},
        {"explore-turmina-mode", "geoZwiedz", "Explore mode by GPS: Turmina", "",
         explore("geoTurmina") + "tap name:zwiedz.checkbox\nwait 2500\n", "geoTurmina", false},
        {"reservations", "geoCentrumRezerwacje", "Reservations: opening hours", "", reservations(), "", false},
        {"reservation-form", "geoCentrumWyslijRezerwacje", "Reservation form", "", reservationForm(), "", false},
        {"reservation-filled", "geoCentrumWyslijRezerwacje", "Reservation form filled in", "",
         reservationFilled(), "", false},
        // A tap on the row above the day wheel's band (the same point in both layouts) picks
        // yesterday.
        {"reservation-past", "geoCentrumWyslijRezerwacje", "Reservation form, a past date refused", "",
         reservationFilled() + "tap 220 335\nwait 500\ntap name:wyslij.send\nwait 100\n", "", true},
        {"map-centrum", "geoMap", "Map: Centrum Nortelii, at the nearest beacon", "",
         siteMap("geoCentrum", false, false), "", false},
        {"map-centrum-noposition", "geoMap", "Map: Centrum Nortelii, Bluetooth off", "",
         "bridge 1\n" + siteMap("geoCentrum", false, false), "", false},
        {"map-centrum-panel", "geoMap", "Map: Centrum Nortelii, description panel", "",
         siteMap("geoCentrum", false, true), "", false},
        {"map-morwinia", "geoMap", "Map: Morwinia, explore mode at a position", "",
         siteMap("geoMorwinia", true, false), "geoMorwinia", false},
        {"map-morwinia-noposition", "geoMap", "Map: Morwinia, no position", "",
         siteMap("geoMorwinia", false, false), "", false},
        {"map-morwinia-panel", "geoMap", "Map: Morwinia, description panel", "",
         siteMap("geoMorwinia", true, true), "geoMorwinia", false},
        {"map-turmina", "geoMap", "Map: Turmina, explore mode at a position", "",
         siteMap("geoTurmina", true, false), "geoTurmina", false},
        {"map-turmina-noposition", "geoMap", "Map: Turmina, no position", "",
         siteMap("geoTurmina", false, false), "", false},
        {"map-turmina-panel", "geoMap", "Map: Turmina, description panel", "",
         siteMap("geoTurmina", true, true), "geoTurmina", false},
        {"map-ordawice", "geoMap", "Map: Ordawice, explore mode at a position", "",
         siteMap("geoOrdawice", true, false), "geoOrdawice", false},
        {"map-ordawice-noposition", "geoMap", "Map: Ordawice, no position", "",
         siteMap("geoOrdawice", false, false), "", false},
        {"map-ordawice-panel", "geoMap", "Map: Ordawice, description panel", "",
         siteMap("geoOrdawice", true, true), "geoOrdawice", false},
        // Photo galleries: the grids, the viewer on a first, a middle and a last photo and in a
        // swipe, a panorama as opened and panned, the picture screen fitted and zoomed in.
        {"gallery-centrum", "geoGaleria", "Gallery: Centrum Nortelii", "", gallery("geoCentrum"), "", false},
        {"gallery-morwinia", "geoGaleria", "Gallery: Morwinia", "", gallery("geoMorwinia"), "", false},
        {"gallery-turmina", "geoGaleria", "Gallery: Turmina", "", gallery("geoTurmina"), "", false},
        {"gallery-ordawice", "geoGaleria", "Gallery: Ordawice", "", gallery("geoOrdawice"), "", false},
        {"viewer-first", "geoGaleriaObrazek", "Photo viewer: first photo of the centre", "",
         gallery("geoCentrum") + "tap name:galeria.frame.1\n" + kSettle, "", false},
        {"viewer-middle", "geoGaleriaObrazek", "Photo viewer: photo 10 of Morwinia",
         R"({"nazwaGalerii":"geoMorwinia","ktoryObrazek":10})", "", "", false},
        {"viewer-last", "geoGaleriaObrazek", "Photo viewer: last photo of Turmina",
         R"({"nazwaGalerii":"geoTurmina","ktoryObrazek":22})", "", "", false},
        {"viewer-swipe", "geoGaleriaObrazek", "Photo viewer: 100 ms into a swipe to photo 2 (Ordawice)", "",
         gallery("geoOrdawice") + "tap name:galeria.frame.1\n" + kSettle + "drag 500 700 300 700 100\nwait 100\n",
         "", false},
        {"panorama", "geoGaleriaPanorama", "Panorama viewer: Ordawice, tour point 2", "", tourPicture("geoOrdawice", 2),
         "", false},
        {"panorama-panned", "geoGaleriaPanorama", "Panorama viewer: flicked to the left past tile 1", "",
         tourPicture("geoOrdawice", 2) + "drag 200 400 600 400 150\nwait 2000\n", "", false},
        {"picture", "geoObrazek", "Picture screen: Turmina, tour point 1", "", tourPicture("geoTurmina", 1), "",
         false},
        {"picture-zoomed", "geoObrazek", "Picture screen: zoomed in three times and dragged", "",
         tourPicture("geoTurmina", 1) +
             "tap name:picture.zoomIn\ntap name:picture.zoomIn\ntap name:picture.zoomIn\ndrag 300 500 500 600 300\n"
             "wait 2000\n",
         "", false},
        {"picture-garden", "geoObrazek", "Picture screen: the botanical garden (centre's colour)",
         R"({"root":"geoCentrum","sceneName":"geoOgrodBotaniczny","nazwaObrazka":"praktyczne/ogrod.jpg"})", "", "",
         false},

        {"practical", "geoPraktyczne", "Practical information", "", hub(), "", false},
        // The pull area stands below the box in portrait and right of it in landscape; x 680
        // is inside it in both.
        {"curiosities", "geoPraktCiekawostka", "Curiosities, one pulled", "",
         fromHub("prakt.more") + "drag 680 600 680 700 300\n" + kSettle, "", false},
        // Three seconds without a position: the reading line is shown, not faded out.
        {"distances-reading", "geoPraktOdleglosci", "Distances while reading the position", "",
         fromHub("prakt.odleglosci") + "wait 1700\n", "", false},
        {"distances", "geoPraktOdleglosci", "Distances from a position in Dravno", "",
         fromHub("prakt.odleglosci") + "location 52.306500 19.752400\n" + kSettle, "", false},
        {"sights", "geoPraktCoZwiedzic", "What to visit", "", fromHub("prakt.coZwiedzic"), "", false},
        {"sight-details", "geoPraktCoZwiedzicSzczeg", "What to visit: a sight's details", "",
         fromHub("prakt.coZwiedzic") + "tap name:coZwiedzic.row.2\n" + kSettle, "", false},
        {"sight-synagogue", "geoPraktCoZwiedzicSzczeg", "What to visit: the synagogue", "",
         fromHub("prakt.coZwiedzic") + "drag 360 650 360 150 200\nwait 1500\ndrag 360 650 360 150 200\nwait 1500\n" +
             "tap name:coZwiedzic.row.11\n" + kSettle, "", false},
        {"geology", "geoGeologiaDravna", "Geology of Dravno", "", fromHub("prakt.geologia"), "", false},
        {"garden", "geoOgrodBotaniczny", "Botanical garden", "", panel() + "tap name:menu.row.3\n" + kSettle, "",
         false},
        {"more-centrum", "geoWiecej2", "Learn more: Centrum Nortelii", "", learnMore("geoCentrum"), "", false},
        {"more-morwinia", "geoWiecej2", "Learn more: Morwinia", "", learnMore("geoMorwinia"), "", false},
        {"more-turmina", "geoWiecej2", "Learn more: Turmina", "", learnMore("geoTurmina"), "", false},
        {"more-ordawice", "geoWiecej2", "Learn more: Ordawice", "", learnMore("geoOrdawice"), "", false},
    };
    return table;
}

}  // namespace sw::tour
