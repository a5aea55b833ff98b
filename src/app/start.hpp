#pragma once
// The app's start-up and its hooks for the backends.

#include "platform/app_hooks.hpp"
#include "platform/platform.hpp"

namespace stenwald {

// Begins the run's app object (App::begin), loads `globals` with the park (loadGlobals),
// registers every screen with the platform's screen manager and every subsystem's state with
// the app object (registerScreens), then runs the start-up: hide the status bar, give the
// controls the iOS look, wczytajUstawienia, go to `menu` with the default transition options.
// Errors that no code catches are handled by the event loop's guard, which every backend
// installs before start-up.
void startApp(sw::Platform& platform);

// Every screen of the app by name, and every subsystem's run-time state with the run's app
// object: each subsystem registers its own.
void registerScreens(sw::ScreenManager& screens);

// The app's state for the script driver's dump: {"language", "settings": {"language",
// "AnimationTime", "AnimationType"}}.
sw::Json appState();

// The hooks that the desktop app, the script driver and the tests start the app with.
sw::AppHooks appHooks();

}  // namespace stenwald
