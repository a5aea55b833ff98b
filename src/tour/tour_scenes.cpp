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

std::string panel() { return std::string("tap name:menu.headerButton\n") + kSettle; }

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
