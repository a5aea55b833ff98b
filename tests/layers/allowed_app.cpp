// Each layer sees its own headers and those of the layers below it.
#include "app/start.hpp"
#include "kit/header_bar.hpp"
#include "menu/menu.hpp"
#include "site/gps.hpp"

int layerRuleProbe() { return 0; }
