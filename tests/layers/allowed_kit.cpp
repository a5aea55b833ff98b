// Each layer sees its own headers and those of the layers below it.
#include "frame/globals.hpp"
#include "kit/nav.hpp"

int layerRuleProbe() { return 0; }
