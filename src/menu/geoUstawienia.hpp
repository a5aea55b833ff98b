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
//
// Where the platform keeps an offline store (the browser), a section below the animations (in
// landscape: the right half) offers the whole park for use without a network: the row
// "settings.offline" with its text "settings.offline.text" ("Download the whole park for
// offline use (N MB)") starts or resumes the download, the bar "settings.offline.bar" with
// "settings.offline.fill" and the line "settings.offline.status" tell what is stored, and
// "settings.offline.cancel" ("settings.offline.cancelText") stops a running download; the
// heading is "settings.label.offline". The download goes on when the screen is left.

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
    // The offline section: made when the platform has a store, laid out with the store's
    // status in a column from (left, top) of that width (again at each change of the status).
    void createOffline(sw::Group& view);
    void layoutOffline(double left, double top, double width);
    void showOfflineStatus();  // the texts and the bar's share
    void offlineTapped();

    struct OfflineSection {
        sw::TextPtr heading, text, status, cancelText;
        sw::RectanglePtr row, bar, fill, cancel;
        double left = 0, top = 0, width = 0;  // the column of the last layout
    };

    HeaderBar bar_;
    OfflineSection offline_;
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
