// The platform layer sees its own headers.
#include "platform/platform.hpp"

int layerRuleProbe() { return 0; }
