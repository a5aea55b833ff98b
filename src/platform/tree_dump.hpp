#pragma once
// The display tree as JSON, as the script driver's dump and the web page's dump show it: each
// node {type, name, x, y, bounds [left, top, right, bottom] in content units, xScale, yScale,
// alpha, visible, rotation, the type's own members (text, font, size, image, fill, ...) and
// children}.

#include "platform/display.hpp"
#include "platform/services.hpp"

namespace sw {

Json dumpTree(const DisplayObject& object);

// The dump's "offline": null where the platform has no offline store, else {totalBytes,
// storedBytes, checking, downloading, error}.
Json dumpOfflineStore(const OfflineStore* store);

}  // namespace sw
