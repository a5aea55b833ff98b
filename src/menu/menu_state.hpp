#pragma once
// The main menu's run-time state, which outlives its views (each visit builds the menu anew):
// registered with the app object by registerMenuScreens, so every start begins with the
// values below.

#include <optional>

#include "frame/app_object.hpp"

namespace stenwald {

struct MenuState {
    // The side panel: whether the tiles take taps, and whether the panel is out.
    bool opcjeAktywne = true;
    bool jestMenuOpcjeDodatkowe = false;
    // The frame of the animated header picture last shown (absent before the first).
    std::optional<int> imgheadframenum;
};

inline MenuState& menuState() { return app().get<MenuState>(); }

}  // namespace stenwald
