/*
 * Ties the names of the two reservation screens to the functions that make them, so that
 * navigation can go by name.
 */
#include "reservations/screens.hpp"

#include "kit/nav.hpp"
#include "reservations/geoCentrumRezerwacje.hpp"
#include "reservations/geoCentrumWyslijRezerwacje.hpp"

namespace stenwald {

void registerReservationScreens(sw::ScreenManager& screens) {
    screens.registerScreen(nav::geoCentrumRezerwacje, makeGeoCentrumRezerwacje);
    screens.registerScreen(nav::geoCentrumWyslijRezerwacje, makeGeoCentrumWyslijRezerwacje);
}

}  // namespace stenwald
