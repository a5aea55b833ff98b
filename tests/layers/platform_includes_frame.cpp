// The platform layer sees no app header.
#include "frame/globals.hpp"

int layerRuleProbe() { return 0; }
