#pragma once
// The screen `menu`: the first screen of the app. A header picture, the tiles in one column
// (the park's sites in its order, practical information and the weather box), and a side
// panel of further options that slides in from the right over a dimmed screen.
//
// Names for tests and scripts: "menu.header" (the shown header frame), "menu.containerV" and
// "menu.containerH" (the portrait and landscape tile containers), "tile.<key>", "icon.<key>",
// "label.<key>" and "label.<key>.2" (the second part of a two-part label) for each site key of
// the park and geoPraktyczne; "tile.pogoda",
// "weather.description", "weather.temperature", "weather.icon"; "menu.headerButton",
// "menu.overlay", "menu.panel" and its rows "menu.row.1" .. "menu.row.7".

#include "kit/app_screen.hpp"
#include "menu/weather.hpp"

namespace stenwald {

class Menu : public AppScreen {
public:
    static constexpr const char* kName = "menu";

    void create(sw::Group& view, const Params& params) override;
    void willShow(sw::Group& view, const Params& params) override;
    void shown(sw::Group& view, const Params& params) override;
    void willHide(sw::Group& view) override;
    void afterHidden(sw::Group& view) override;
    void turned() override;
    ~Menu() override;

private:
    struct Tile {
        std::string key;  // site key, or "geoPraktyczne"
        std::shared_ptr<sw::Image> picture;
        std::shared_ptr<sw::Image> icon;
        sw::TextPtr first, second;  // second: null for one-part labels
    };

    void layoutHeader(sw::Group& view, bool landscape);
    void layoutTiles(bool landscape);
    void layoutPanel();
    void tileTapped(const Tile& tile);
    bool tilesReact() const;
    void openPanel();
    void closePanel(bool byBackKey);
    void panelTick();
    void backKey();
    void renderRow(sw::TableRow& row);
    void rowPressed(int index);

    std::vector<std::shared_ptr<sw::Image>> frames_;
    std::shared_ptr<sw::Container> containerV_, containerH_;
    std::vector<Tile> tiles_;
    std::shared_ptr<sw::Image> weatherTile_;
    sw::TextPtr weatherDescription_, weatherTemperature_;
    std::shared_ptr<sw::Button> headerButton_;
    std::shared_ptr<sw::Image> overlay_;
    std::shared_ptr<sw::TableView> panel_;
    double step_ = 0;
    sw::TimerPtr weatherTimer_, panelTimer_;
    std::shared_ptr<Weather> weather_;
    // The time of the last phase of a touch that closed the panel: the tap that the stage
    // makes of that touch must not reach the tile under it.
    std::optional<Millis> closingTouchEnd_;
};


}  // namespace stenwald
