// Every screen of the app, registered by name with the screen manager. A navigation to a
// name that is not registered is logged and ignored by the screen manager.
#include "frame/app.hpp"

// --- screen headers (each subsystem adds its own below its marker)
// [menu includes]
#include "menu/geoPrzegladarkaWWW.hpp"
#include "menu/geoUstawienia.hpp"
#include "menu/menu.hpp"
// [site includes]
#include "site/geoObiekt.hpp"
#include "site/geoZwiedz.hpp"
// [gallery includes]
// [reservations includes]
// [info includes]

namespace stenwald {

void registerScreens(sw::ScreenManager& screens) {
    (void)screens;
    // [menu screens]
    screens.registerScreen(Menu::kName, [] { return std::make_unique<Menu>(); });
    screens.registerScreen(GeoPrzegladarkaWWW::kName, [] { return std::make_unique<GeoPrzegladarkaWWW>(); });
    screens.registerScreen(GeoUstawienia::kName, [] { return std::make_unique<GeoUstawienia>(); });
    // [site screens]
    screens.registerScreen("geoObiekt", makeGeoObiekt);
    screens.registerScreen("geoZwiedz", makeGeoZwiedz);
    // [gallery screens]
    // [reservations screens]
    // [info screens]
}

}  // namespace stenwald
