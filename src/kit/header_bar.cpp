#include "kit/header_bar.hpp"

namespace stenwald {

void HeaderBar::create(Group& view, HeaderBarOptions options) {
    options_ = std::move(options);
    bar = picture(view, options_.picture, options_.name + ".header");
    if (options_.withBackIcon) back = picture(view, globals.wstecz, options_.name + ".back");
    double size = options_.titleSize;
    if (size <= 0) {
        double h = bar->height();
        if (options_.titleOfLaidOutHeight) {
            ustawSkaleEkranUklad(bar.get());
            h = heightScale(bar.get());
        }
        size = options_.titleFactor * h;
    }
    // A title of two parts names them NAME.title.1 and NAME.title.2.
    const std::string first = options_.name + (options_.title2 ? ".title.1" : ".title");
    if (options_.title)
        title = text(view, options_.title, size, options_.titleStyle, first, options_.titleLeftAnchored);
    if (options_.title2)
        title2 = text(view, options_.title2, size, options_.title2Style, options_.name + ".title.2", true);
}

void HeaderBar::layout() {
    if (!bar) return;
    ustawSkaleEkranUklad(bar.get());
    stretchToWidth(bar.get(), contentW());
    obiektDoEkranu(bar.get(), "LG");
    if (back) {
        scaleToHeight(back.get(), heightScale(bar.get()));
        ustawNaObiekcie(bar.get(), back.get(), options_.backAt, 0);
    }
    ustawNaObiekcie(bar.get(), title.get(), options_.titleAt, 0);
    ustawObiektObok2(title.get(), title2.get(), "P");
}

void HeaderBar::onBack(AppScreen& screen, const std::function<void()>& goBack) const {
    for (const auto& object : {std::static_pointer_cast<sw::DisplayObject>(bar),
                               std::static_pointer_cast<sw::DisplayObject>(back),
                               std::static_pointer_cast<sw::DisplayObject>(title),
                               std::static_pointer_cast<sw::DisplayObject>(title2)})
        screen.onTap(object, goBack);
    screen.onBackKey(goBack);
}

}  // namespace stenwald
