// The app has no Qt.
#include <QString>

int layerRuleProbe() { return 0; }
