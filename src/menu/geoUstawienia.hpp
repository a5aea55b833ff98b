#pragma once
// The settings screen `geoUstawienia`: the language (Polish, English) and the screen
// transition (off, zoom, flip) as two groups of radio buttons. Save applies the choice at
// once, writes it to the settings file and goes back to `menu`; the back controls leave
// without saving.
//
// Names: "settings.header", "settings.back", "settings.title", "settings.label.language",
// "settings.label.animation", "settings.radio.pl", "settings.radio.en", "settings.radio.off",
// "settings.radio.zoom", "settings.radio.flip" and their labels "settings.text.<id>",
// "settings.save" (the Save bar) and "settings.saveText".

#include "kit/app_screen.hpp"
#include "kit/header_bar.hpp"

namespace stenwald {

class GeoUstawienia : public AppScreen {
public:
    static constexpr const char* kName = "geoUstawienia";

    void create(sw::Group& view, const Params& params) override;
    void willShow(sw::Group& view, const Params& params) override;
    void shown(sw::Group& view, const Params& params) override;

private:
    struct Choice {
        std::string id;
        std::shared_ptr<sw::Switch> radio;
        sw::TextPtr label;
    };
    void save();

    HeaderBar bar_;
    std::shared_ptr<sw::Image> saveBar_;
    sw::TextPtr saveText_, languageLabel_, animationLabel_;
    std::vector<Choice> languages_, animations_;  // pl, en / off, zoom, flip
};

// The record that Save writes: `record` (the settings file's, or the default text's when there
// is none to change) with "language" and, when an animation is chosen, "AnimationTime" and
// "AnimationType" set; every other key is kept.
Json settingsRecordToSave(std::optional<Json> record, const std::string& language,
                          std::optional<std::pair<Millis, std::string>> animation);

}  // namespace stenwald
