/*
 * Provides the menu's run-time state to the app object, then hands the screen manager a factory
 * for each menu screen, so a screen object exists only once its factory runs.
 */
#include "menu/screens.hpp"

#include "menu/geoPrzegladarkaWWW.hpp"
#include "menu/geoUstawienia.hpp"
#include "menu/menu.hpp"
#include "menu/menu_state.hpp"

namespace stenwald {

void registerMenuScreens(sw::ScreenManager& screens) {
    app().provide<MenuState>();
    screens.registerScreen(Menu::kName, [] { return std::make_unique<Menu>(); });
    screens.registerScreen(GeoPrzegladarkaWWW::kName, [] { return std::make_unique<GeoPrzegladarkaWWW>(); });
    screens.registerScreen(GeoUstawienia::kName, [] { return std::make_unique<GeoUstawienia>(); });
}

}  // namespace stenwald
