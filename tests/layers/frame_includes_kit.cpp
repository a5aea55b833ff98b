// The frame sits below the kit.
#include "kit/header_bar.hpp"

int layerRuleProbe() { return 0; }
