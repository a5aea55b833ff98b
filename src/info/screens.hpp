#pragma once
// The screens of this subsystem, registered by name with the screen manager.

#include "platform/platform.hpp"

namespace stenwald {

void registerInfoScreens(sw::ScreenManager& screens);

}  // namespace stenwald
