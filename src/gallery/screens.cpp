#include "gallery/screens.hpp"

namespace stenwald {

void registerGalleryScreens(sw::ScreenManager& screens) {
    // Each screen of this subsystem is registered here by its name (kit/nav.hpp).
    (void)screens;
}

}  // namespace stenwald
