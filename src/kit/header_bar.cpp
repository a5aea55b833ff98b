/*
 * Builds and places a screen's top bar with its back icon, one or two title parts and an icon on
 * the right. create makes the parts and keeps the options, layout reads them again to scale and
 * place everything for the current content size, and onBack and onRight attach the taps through
 * the screen. The bar is placed first because the other parts take their size and position from
 * it. A part that was not asked for stays null, and the steps pass over it.
 */
#include "kit/header_bar.hpp"

#include "frame/translations.hpp"
#include "kit/fit.hpp"

namespace stenwald {

using Kind = HeaderBarOptions::Kind;

HeaderBarOptions& HeaderBarOptions::titled(const std::string& key) {
    auto [first, second] = trPair(key);
    title = first;
    // A lone part is bold; of two, the first is thin and the second bold. The reset drops a second
    // part left from an earlier call on the same options.
    if (second.empty()) {
        title2.reset();
        titleStyle = "fsBold";
    } else {
        title2 = second;
        titleStyle = "fsThin";
        title2Style = "fsBold";
    }
    return *this;
}

void HeaderBar::create(Group& view, HeaderBarOptions options) {
    options_ = std::move(options);
    const std::string header = options_.name + ".header";
    // This kind draws its own rectangle and needs no picture; with Kind::None the bar stays null.
    if (options_.kind == Kind::Coloured) {
        auto rect = sw::Rectangle::create(0, 0, contentW(), globals.wysNagl);
        rect->fill = options_.colour;
        rect->name = header;
        view.insert(rect);
        bar = rect;
    } else if (options_.kind != Kind::None) {
        bar = picture(view, options_.picture, header);
    }
    if (options_.withBackIcon) back = picture(view, globals.wstecz, options_.name + ".back");
    double size = options_.titleSize;
    // A titleSize above 0 wins; otherwise the size follows the bar's height.
    if (size <= 0 && bar) {
        double h = bar->height();
        // The bar is scaled before it is measured: natural height 200, laid out at 100, with
        // factor 0.4 gives 40 instead of 80.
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
    if (!options_.right.empty()) right = picture(view, options_.right, options_.name + ".right");
}

// Both parts share one factor, so they keep their proportions to each other.
void HeaderBar::fitTitle(double room) {
    if (!title) return;
    if (title2)
        squeezeTogether({title.get(), title2.get()}, room);
    else
        squeezeTogether({title.get()}, room);
}

void HeaderBar::layout() {
    const double W = contentW();
    switch (options_.kind) {
        case Kind::Stretched: {
            if (!bar) return;
            ustawSkaleEkranUklad(bar.get());
            stretchToWidth(bar.get(), W);
            obiektDoEkranu(bar.get(), "LG");
            if (back) {
                scaleToHeight(back.get(), heightScale(bar.get()));
                ustawNaObiekcie(bar.get(), back.get(), options_.backAt, 0);
            }
            ustawNaObiekcie(bar.get(), title.get(), options_.titleAt, 0);
            if (title) {
                // The bar is anchored at its centre, so half its width is added: x 160 and width
                // 320 end at 320, and a left-anchored title at 32 gets a room of 288.
                const double barRight = bar->x + widthScale(bar.get()) / 2;
                // A centred title has the bar's width; one on its left edge reaches to the bar's end.
                const double room = options_.titleRoom > 0       ? options_.titleRoom * W
                                    : options_.titleLeftAnchored ? barRight - title->x
                                                                 : widthScale(bar.get());
                fitTitle(room);
            }
            // Comes after the squeeze, since the second part's place depends on the first one's
            // final width.
            ustawObiektObok2(title.get(), title2.get(), "P");
            break;
        }
        case Kind::Column: {
            if (!bar) return;
            ustawSkaleEkranUklad(bar.get());
            ustawSkaleZObiektu(bar.get(), back.get());
            obiektDoEkranu(bar.get(), "LG");
            // Positions here are shares of the bar's own width, not the screen's. A bar 100 wide
            // at x 50 has its left edge at 0, the back icon at 5 and the title at 10, which leaves
            // the title 90 unless titleRoom sets a share of W.
            const double hw = widthScale(bar.get()), leftEdge = bar->x - hw / 2;
            if (back) {
                back->x = leftEdge + 0.05 * hw;
                back->y = bar->y;
            }
            if (title) {
                title->x = leftEdge + 0.10 * hw;
                title->y = bar->y;
                fitTitle(options_.titleRoom > 0 ? options_.titleRoom * W : leftEdge + hw - title->x);
            }
            ustawObiektObok2(title.get(), title2.get(), "P");
            break;
        }
        case Kind::Coloured: {
            // The cast holds because create makes a Rectangle for this kind, so create must have
            // run before.
            auto* rect = static_cast<sw::Rectangle*>(bar.get());
            const double h = globals.wysNagl;
            rect->setSize(W, h);
            // Anchored at its top left corner, unlike the picture bars, so 0, 0 puts it along the
            // top edge.
            rect->anchorX = rect->anchorY = 0;
            rect->x = rect->y = 0;
            if (back && back->height() > 0) {
                // At its natural size; an icon taller than the bar (a start in landscape makes
                // the bar low) is scaled down to the bar's height.
                ustawSkale(back.get(), back->height() > h ? h / back->height() : 1.0);
                back->x = 0.05 * W;
                back->y = h / 2;
            }
            if (title) {
                title->x = 0.1 * W;
                title->y = h / 2;
                // Both branches end the title at 0.97 * W: at W 320 it starts at 32 and has 278.4,
                // either up to 310.4 or as 0.87 * W.
                if (title2) {
                    title2->y = h / 2;
                    fitBefore(*title, *title2, 0.97 * W);
                } else {
                    squeezeToWidth(*title, 0.87 * W);
                }
            }
            break;
        }
        case Kind::None:
            // With no bar to measure from, the icon keeps its natural size and goes to the
            // screen's corner.
            if (back) {
                ustawSkale(back.get(), 1);
                obiektDoEkranu(back.get(), "LG");
            }
            break;
    }
    // The bounds serve both ways of anchoring the bar. For a bar from 0 to 320 and 0 to 50, an
    // icon that is 50 wide once scaled stands at x 295, y 25.
    if (right && bar) {
        const sw::Bounds b = bar->contentBounds();
        scaleToHeight(right.get(), b.bottom - b.top);
        right->x = b.right - widthScale(right.get()) / 2;
        right->y = (b.top + b.bottom) / 2;
    }
}

// The whole bar and the titles act as the back control, not just the icon. The registrations last
// until the screen is hidden, so this belongs in each shown step.
void HeaderBar::onBack(AppScreen& screen, const std::function<void()>& goBack) const {
    for (const auto& object : {bar, std::static_pointer_cast<sw::DisplayObject>(back),
                               std::static_pointer_cast<sw::DisplayObject>(title),
                               std::static_pointer_cast<sw::DisplayObject>(title2)})
        screen.onTap(object, goBack);
    screen.onBackKey(goBack);
}

// The right icon is left out of onBack's list because it has an action of its own.
void HeaderBar::onRight(AppScreen& screen, std::function<void()> action) const {
    screen.onTap(right, std::move(action));
}

// Gives 0 without a bar, so a layout can subtract it from the content height unchecked.
double HeaderBar::height() const { return bar ? heightScale(bar.get()) : 0; }

// The order matters: each part goes above those before it, so the bar comes first and ends up
// beneath its icons and titles.
void HeaderBar::toFront() const {
    for (sw::DisplayObject* part :
         {bar.get(), static_cast<sw::DisplayObject*>(back.get()),
          static_cast<sw::DisplayObject*>(title.get()), static_cast<sw::DisplayObject*>(title2.get()),
          static_cast<sw::DisplayObject*>(right.get())})
        if (part) part->toFront();
}

}  // namespace stenwald
