#pragma once
// The header of the gallery screens (the thumbnail grid and the photo viewer): a bar in the
// site's gallery colour across the whole width, `wysNagl` high, with the back icon centred at
// 5% of the width and the site's title from 10% of the width at 35% of the bar's height.
// The centre's title has a thin and a bold part; a reserve's is its name in bold.
//
// Names: NAME.header, NAME.back, NAME.title (NAME.title.1 and NAME.title.2 for two parts).

#include <functional>
#include <string>

#include "kit/app_screen.hpp"
#include "kit/picture.hpp"

namespace stenwald {

class GalleryHeader {
public:
    // Makes the bar, the back icon and the title of the site's gallery and inserts them into
    // view in that order.
    void create(Group& view, const std::string& siteKey, const std::string& name);
    // Across the current width at the top of the screen; the title squeezed to stay clear of
    // the right edge.
    void layout();
    // Taps on the bar, the icon and the title, and the back key, run goBack.
    void onBack(AppScreen& screen, const std::function<void()>& goBack) const;
    double height() const { return heightScale(bar.get()); }

    sw::RectanglePtr bar;
    sw::ImagePtr back;
    TextPtr title, title2;
};

}  // namespace stenwald
