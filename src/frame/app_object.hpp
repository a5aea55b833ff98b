#pragma once
// The app object: one per run of the app. The start-up makes it (App::begin) and the end of
// the run releases it (App::end), so nothing that it owns survives from one start to the next:
// the run-time state that outlives screens and the app's modules (such as the location
// service `gps`). The settings and constants stay in `globals`.
//
// Everything runs on the event thread; App::current() is never called from another thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace stenwald {

class App {
public:
    // --- run-time state that outlives a screen (each screen is built anew at every visit)
    // The main menu's side panel: whether the tiles take taps, and whether the panel is out.
    bool opcjeAktywne = true;
    bool jestMenuOpcjeDodatkowe = false;
    // The frame of the menu's animated header picture last shown (absent before the first).
    std::optional<int> imgheadframenum;
    // The explore-mode flag, one for all sites (absent until the explore screen first builds).
    std::optional<bool> czyZwiedzajZGPS;
    // The tour point last shown, from 1, by site key (`geoZwiedzajAktObiekt` of each site).
    std::map<std::string, int> geoZwiedzajAktObiekt;

    // A module of the app, made on first use and released with the app object. T needs a
    // default constructor.
    template <class T>
    T& module() {
        auto& slot = modules_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The app object of the current run; a first call without begin() makes one (tests that
    // use a module on its own).
    static App& current();
    // Starts a run with a new app object (the one of an earlier run is released first).
    static void begin();
    // Releases the app object of the run.
    static void end();

private:
    std::map<std::type_index, std::shared_ptr<void>> modules_;
};

inline App& app() { return App::current(); }

}  // namespace stenwald
