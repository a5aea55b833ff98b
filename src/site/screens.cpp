/*
 * Provides the explore state and the location service to the app object, then registers the three
 * site screens, each under its navigation name with its factory function.
 */
#include "site/screens.hpp"

#include "kit/nav.hpp"
#include "site/geoMap.hpp"
#include "site/geoObiekt.hpp"
#include "site/explore_state.hpp"
#include "site/geoZwiedz.hpp"
#include "site/gps.hpp"

namespace stenwald {

void registerSiteScreens(sw::ScreenManager& screens) {
    app().provide<ExploreState>();
    app().provide<Gps>();
    screens.registerScreen(nav::geoObiekt, makeGeoObiekt);
    screens.registerScreen(nav::geoZwiedz, makeGeoZwiedz);
    screens.registerScreen(nav::geoMap, makeGeoMap);
}

}  // namespace stenwald
