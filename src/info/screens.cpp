/*
 * Ties the navigation names of the information screens to the functions that make them, so that
 * the screen manager can open them by name.
 */
#include "info/screens.hpp"

#include "info/geoGeologiaDravna.hpp"
#include "info/geoOgrodBotaniczny.hpp"
#include "info/geoPraktCiekawostka.hpp"
#include "info/geoPraktCoZwiedzic.hpp"
#include "info/geoPraktCoZwiedzicSzczeg.hpp"
#include "info/geoPraktOdleglosci.hpp"
#include "info/geoPraktyczne.hpp"
#include "info/geoWiecej2.hpp"
#include "kit/nav.hpp"

namespace stenwald {

// Each entry hands over the factory function itself, not a finished screen. The name must be the
// same nav constant that gotoScreen is given for that screen.
void registerInfoScreens(sw::ScreenManager& screens) {
    screens.registerScreen(nav::geoPraktyczne, makeGeoPraktyczne);
    screens.registerScreen(nav::geoPraktOdleglosci, makeGeoPraktOdleglosci);
    screens.registerScreen(nav::geoPraktCoZwiedzic, makeGeoPraktCoZwiedzic);
    screens.registerScreen(nav::geoPraktCoZwiedzicSzczeg, makeGeoPraktCoZwiedzicSzczeg);
    screens.registerScreen(nav::geoPraktCiekawostka, makeGeoPraktCiekawostka);
    screens.registerScreen(nav::geoGeologiaDravna, makeGeoGeologiaDravna);
    screens.registerScreen(nav::geoOgrodBotaniczny, makeGeoOgrodBotaniczny);
    screens.registerScreen(nav::geoWiecej2, makeGeoWiecej2);
}

}  // namespace stenwald
