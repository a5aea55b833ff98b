// The platform layer has no Qt.
#include <QString>

int layerRuleProbe() { return 0; }
