#pragma once
// The screen tour (`stenwald --tour DIR [--resources CONTENT] [--tour-only TEXT]`): every scene
// of the content folder's park (scenesOf) rendered in both languages and both orientations on
// the headless backend into DIR/*.png, with an index.html contact sheet.

#include <string>
#include <vector>

#include "frame/park.hpp"

namespace sw::tour {

struct Scene {
    std::string id;      // file name stem
    std::string screen;  // the screen the steps reach; skipped when it is not registered
    std::string caption;
    std::string params;   // JSON screen parameters: when set, the tour goes to the screen with
                          // them first (for screens no tap reaches yet); empty: steps only
    std::string steps;    // script-driver commands run after start (the menu is shown)
    std::string standAt;  // an outdoor site's key: the position reported is at one of its points
    bool alert = false;   // the scene is about an alert: one must be open (open alerts are always drawn)
};

// The scenes of a park whose content folder is `resources` (its tour-point files decide the
// panorama and picture scenes, its sights the sight scenes).
std::vector<Scene> scenesOf(const stenwald::Park& park, const std::string& resources);
// The scenes of the shipped content.
const std::vector<Scene>& scenes();

}  // namespace sw::tour
