#include "frame/app.hpp"

#include "frame/globals.hpp"
#include "frame/layout.hpp"

namespace stenwald {

void startApp(sw::Platform& platform) {
    registerScreens(*platform.screens);
    // The app uses the whole screen.
    platform.system->hideStatusBar();
    // Every standard control has the iOS look, on every platform.
    sw::setControlTheme("iOS");
    loadGlobals(platform);
    wczytajUstawienia();
    gotoScreen("menu");
    // Errors that no code catches need no handler of their own here: every backend runs each
    // unit of work (this start-up included) inside the event loop's guard, which catches the
    // error, logs it and goes on with the next event.
}

sw::Json appState() {
    return sw::Json{{"language", globals.language},
                    {"settings",
                     {{"language", globals.language},
                      {"AnimationTime", globals.AnimationTime},
                      {"AnimationType", globals.AnimationType}}}};
}

sw::AppHooks appHooks() {
    sw::AppHooks hooks;
    hooks.start = startApp;
    hooks.state = appState;
    hooks.stop = [] {
        // The run's state goes with it: the list of long-text lines (without touching display
        // objects, which the platform may already have torn down) and globals.
        newTextLarge = NewTextLarge{};
        globals = Globals{};
    };
    return hooks;
}

}  // namespace stenwald
