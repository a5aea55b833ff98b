#pragma once
// The screen tour (`stenwald --tour DIR`): every scene of the table in scenes() rendered in
// both languages and both orientations on the headless backend into DIR/*.png, with an
// index.html contact sheet.

#include <string>
#include <vector>

namespace sw::tour {

struct Scene {
    std::string id;      // file name stem
    std::string screen;  // the screen the steps reach; skipped when it is not registered
    std::string caption;
    std::string params;   // JSON screen parameters: when set, the tour goes to the screen with
                          // them first (for screens no tap reaches yet); empty: steps only
    std::string steps;    // script-driver commands run after start (the menu is shown)
    std::string standAt;  // a reserve's site key: the position reported is inside it
    bool alert = false;   // the scene is about an alert: one must be open (open alerts are always drawn)
};

const std::vector<Scene>& scenes();

}  // namespace sw::tour
