// The kit sits below the screens.
#include "menu/menu.hpp"

int layerRuleProbe() { return 0; }
