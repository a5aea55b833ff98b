// The screens sit below the start-up.
#include "app/start.hpp"

int layerRuleProbe() { return 0; }
