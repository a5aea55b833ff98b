// The platform layer sees no backend.
#include "platform/headless/driver.hpp"

int layerRuleProbe() { return 0; }
