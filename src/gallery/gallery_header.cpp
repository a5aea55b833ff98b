/*
 * Draws the bar, back icon and title of a gallery screen. create makes the objects, layout places
 * whatever exists and can be repeated for a new width, and onBack ties them to one action. The
 * object pointers are the shared state, and a null title means that it was not made.
 */
#include "gallery/gallery_header.hpp"

#include "frame/translations.hpp"
#include "gallery/galeria.hpp"
#include "kit/fit.hpp"

namespace stenwald {

void GalleryHeader::create(Group& view, const std::string& siteKey, const std::string& name) {
    const sw::Color* colour = galeria().kolor(siteKey);
    bar = sw::Rectangle::create(0, 0, contentW(), globals.wysNagl);
    bar->fill = colour ? *colour : sw::Color{0, 0, 0, 1};
    bar->name = name + ".header";
    view.insert(bar);
    back = picture(view, globals.wstecz, name + ".back");

    const SiteRecord* site = findSite(siteKey);
    if (!site) return;
    auto [first, second] = trPair(site->titleKey);
    const double size = 0.35 * globals.wysNagl;
    if (second.empty()) {
        title = text(view, first, size, "fsBold", name + ".title", true);
    } else {
        title = text(view, first, size, "fsThin", name + ".title.1", true);
        title2 = text(view, second, size, "fsBold", name + ".title.2", true);
    }
}

void GalleryHeader::layout() {
    if (!bar) return;
    const double W = contentW(), h = globals.wysNagl;
    bar->setSize(W, h);
    bar->anchorX = bar->anchorY = 0;
    bar->x = bar->y = 0;
    // The icon's height is the divisor below, so it must be above zero. An icon 80 high on a bar
    // 50 high gets the scale 0.625.
    if (back && back->height() > 0) {
        // At its natural size; an icon taller than the bar (a start in landscape makes the
        // bar low) is scaled down to the bar's height.
        ustawSkale(back.get(), back->height() > h ? h / back->height() : 1.0);
        back->x = 0.05 * W;
        back->y = h / 2;
    }
    if (title) {
        title->x = 0.1 * W;
        title->y = h / 2;
        if (title2) {
            title2->y = h / 2;
            fitBefore(*title, *title2, 0.97 * W);
        } else {
            // The title starts at 0.1 W, so a width of 0.87 W ends it at 0.97 W, the limit that a
            // two-part title has.
            squeezeToWidth(*title, 0.87 * W);
        }
    }
}

void GalleryHeader::onBack(AppScreen& screen, const std::function<void()>& goBack) const {
    // The casts give the list one element type. title2 is null for a one-part title, and title as
    // well when the key names no site.
    for (const auto& object :
         {std::static_pointer_cast<sw::DisplayObject>(bar), std::static_pointer_cast<sw::DisplayObject>(back),
          std::static_pointer_cast<sw::DisplayObject>(title),
          std::static_pointer_cast<sw::DisplayObject>(title2)})
        screen.onTap(object, goBack);
    screen.onBackKey(goBack);
}

}  // namespace stenwald
