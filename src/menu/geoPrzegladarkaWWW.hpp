#pragma once
// The page viewer `geoPrzegladarkaWWW`: a header bar with the back icon and a title, and a web
// view below it showing one of the app's HTML pages. Opened from the menu's side panel with
// the screen parameters kolorOkna (background colour, [r, g, b]), nazwaOkna (translation key
// of the title) and adresWWW (the page among the resources); goes back to `menu`.
//
// Names: "www.header", "www.back", "www.title".

#include "kit/app_screen.hpp"
#include "kit/header_bar.hpp"

namespace stenwald {

class GeoPrzegladarkaWWW : public AppScreen {
public:
    static constexpr const char* kName = "geoPrzegladarkaWWW";

    void create(sw::Group& view, const Params& params) override;
    void willShow(sw::Group& view, const Params& params) override;
    void shown(sw::Group& view, const Params& params) override;
    void destroy(sw::Group& view) override;
    ~GeoPrzegladarkaWWW() override;

private:
    void readParams(const Params& params);
    void closePage();

    Color kolorOkna_{0, 0, 0, 1};
    std::string nazwaOkna_, adresWWW_;
    HeaderBar bar_;
    std::shared_ptr<sw::WebPage> page_;
    // Tells a page's late error report whether that page is still the one shown.
    std::shared_ptr<bool> pageToken_;
};

}  // namespace stenwald
