#include "site/screens.hpp"

#include "kit/nav.hpp"
#include "site/geoMap.hpp"
#include "site/geoObiekt.hpp"
#include "site/geoZwiedz.hpp"

namespace stenwald {

void registerSiteScreens(sw::ScreenManager& screens) {
    screens.registerScreen(nav::geoObiekt, makeGeoObiekt);
    screens.registerScreen(nav::geoZwiedz, makeGeoZwiedz);
    screens.registerScreen(nav::geoMap, makeGeoMap);
}

}  // namespace stenwald
