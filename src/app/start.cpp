#include "app/start.hpp"

#include "frame/app_object.hpp"
#include "frame/globals.hpp"
#include "gallery/screens.hpp"
#include "info/screens.hpp"
#include "menu/screens.hpp"
#include "reservations/screens.hpp"
#include "site/screens.hpp"
#include "frame/service_settings.hpp"

namespace stenwald {

void registerScreens(sw::ScreenManager& screens) {
    registerMenuScreens(screens);
    registerSiteScreens(screens);
    registerGalleryScreens(screens);
    registerReservationScreens(screens);
    registerInfoScreens(screens);
}

void startApp(sw::Platform& platform) {
    App::begin();
    // The park first: the subsystems' state (the location service's places) starts from it.
    loadGlobals(platform);
    registerScreens(*platform.screens);
    // The app uses the whole screen.
    platform.system->hideStatusBar();
    // Every standard control has the iOS look, on every platform.
    sw::setControlTheme("iOS");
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
        // The run's state and modules go with it. globals stays readable while the backend
        // releases the screens and is loaded afresh at the next start.
        App::end();
    };
    return hooks;
}

}  // namespace stenwald
