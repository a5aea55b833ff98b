#pragma once
// The screens of this subsystem, registered by name with the screen manager, and its run-time
// state, registered with the run's app object.

#include "platform/platform.hpp"

namespace stenwald {

void registerMenuScreens(sw::ScreenManager& screens);

}  // namespace stenwald
