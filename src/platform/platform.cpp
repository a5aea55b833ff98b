#include "platform/platform.hpp"

#include <stdexcept>

namespace sw {

namespace {
Platform* installed = nullptr;
}

Platform& platform() {
    if (!installed) throw std::logic_error("no platform installed");
    return *installed;
}

bool hasPlatform() { return installed != nullptr; }

void setPlatform(Platform* p) { installed = p; }

}  // namespace sw
