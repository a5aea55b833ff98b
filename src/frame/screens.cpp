// Every screen of the app, registered by name with the screen manager. A navigation to a
// name that is not registered is logged and ignored by the screen manager.
#include "frame/app.hpp"

// --- screen headers (each subsystem adds its own below its marker)
// [menu includes]
// [site includes]
// [gallery includes]
// [reservations includes]
// [info includes]

namespace stenwald {

void registerScreens(sw::ScreenManager& screens) {
    (void)screens;
    // [menu screens]
    // [site screens]
    // [gallery screens]
    // [reservations screens]
    // [info screens]
}

}  // namespace stenwald
