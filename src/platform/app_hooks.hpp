#pragma once
// What a backend needs of the app: its start-up, its state for the script driver's dump and
// its service settings.

#include "platform/config.hpp"
#include "platform/platform.hpp"

namespace sw {

struct AppHooks {
    // Registers the screens, runs the start-up steps and goes to the first screen.
    std::function<void(Platform&)> start;
    // {"language":..., "settings":{"language", "AnimationTime", "AnimationType"}}
    std::function<Json()> state;
    // Optional: tears the app's modules down at the end of a run.
    std::function<void()> stop;
    // The service settings that the app reads: keys, defaults and which are secret. The
    // backend builds its Config from them before the settings file and the environment.
    std::vector<Setting> settings;
};

}  // namespace sw
