// The screens see no backend.
#include "platform/qt/qt_graphics.hpp"

int layerRuleProbe() { return 0; }
