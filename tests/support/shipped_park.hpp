#pragma once
// For tests of modules that read the site records without a running app: puts the shipped
// park (assets/park.json) into `globals`, as a start of the app does.

#include "frame/globals.hpp"

namespace test_support {

inline void useShippedPark() { stenwald::usePark(stenwald::loadParkFolder(STENWALD_ASSETS_DIR)); }

}  // namespace test_support
