// The screens have no Qt.
#include <QImage>

int layerRuleProbe() { return 0; }
