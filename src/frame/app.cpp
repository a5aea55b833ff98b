#include "frame/app.hpp"

#include "frame/globals.hpp"
#include "frame/layout.hpp"
#include "frame/service_settings.hpp"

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
    hooks.settings = serviceSettings();
    hooks.stop = [] {
        // The list of long-text lines goes with the run (without touching the display
        // objects: the backend tears the screens down itself). globals stays readable while
        // the screens are released and is loaded afresh at the next start.
        newTextLarge = NewTextLarge{};
    };
    return hooks;
}

}  // namespace stenwald
