#include "reservations/geoCentrumRezerwacje.hpp"

#include <algorithm>
#include <vector>

#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "kit/header_bar.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "kit/two_part_text.hpp"
#include "reservations/reservation.hpp"
#include "site/facebook_checkin.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;

// A white text in the regular face, anchored on its top-left corner; wraps at width when
// width is above 0.
TextPtr hoursText(Group& view, const std::string& value, double size, double width, const std::string& name) {
    sw::TextOptions o = textOptions(value, "roboto", size);
    o.width = width;
    auto t = sw::Text::create(o);
    t->fill = Color{1, 1, 1, 1};
    t->anchorX = 0;
    t->anchorY = 0;
    t->name = name;
    view.insert(t);
    return t;
}

class GeoCentrumRezerwacje : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    void layout(Group& view);
    // Lays the hours texts out from the box's top; returns where they end, with a margin.
    double layoutHours(Group& view, double width, double boxTop, bool landscape);
    static void goMenu() { sw::platform().screens->gotoScreen(nav::menu, efekt2Options()); }

    HeaderBar bar_;
    ImagePtr banner_, rezerwuj_, galeria_, zwiedzaj_, fb_;
    sw::RectanglePtr hoursBox_;
    TextPtr hours_[3], info_;
    TwoPartText title_, lRezerwuj_, lGaleria_, lZwiedzaj_, lFb_;
};

void GeoCentrumRezerwacje::create(Group& view, const Params& params) {
    (void)params;
    const SiteRecord& site = bookedSite();
    bar_.create(view, {.kind = HeaderBarOptions::Kind::Column,
                       .picture = globals.geoNag,
                       .name = "rez",
                       .withBackIcon = false});
    banner_ = picture(view, site.baner, "rez.banner");
    hoursBox_ = sw::Rectangle::create(-999, -999, 1, 1);
    hoursBox_->fill = globals.kolorCentrum;
    hoursBox_->name = "rez.hoursBox";
    view.insert(hoursBox_);
    rezerwuj_ = picture(view, globals.cenRezerwujTerminDodaj, "rez.tile.rezerwuj");
    galeria_ = picture(view, globals.cenGaleria, "rez.tile.galeria");
    zwiedzaj_ = picture(view, site.zwiedzaj, "rez.tile.zwiedzaj");
    fb_ = picture(view, site.zameldujFB, "rez.tile.fb");

    const double s = 0.4 * bar_.bar->height();
    title_ = TwoPartText::fromKey(view, site.titleKey, s, "rez.title");
    lRezerwuj_ = TwoPartText::fromKey(view, "zarezerwujTermin", 0.85 * s, "rez.label.rezerwuj");
    lGaleria_ = TwoPartText::fromKey(view, "galeriaFoto", 0.85 * s, "rez.label.galeria");
    lZwiedzaj_ = TwoPartText::fromKey(view, "zwiedzajObiekt", 0.85 * s, "rez.label.zwiedzaj");
    lFb_ = TwoPartText::fromKey(view, "zameldujFB", 0.85 * s, "rez.label.fb");
}

void GeoCentrumRezerwacje::willShow(Group& view, const Params& params) {
    (void)params;
    layout(view);
}

void GeoCentrumRezerwacje::layout(Group& view) {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    const bool landscape = ukladH();
    stage.setBackground(Color{0, 0, 0, 1});
    bar_.layout();
    const DisplayObject* header = bar_.bar.get();
    for (auto* p : {banner_.get(), rezerwuj_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()})
        ustawSkaleEkranUklad(p);

    const double columnW = landscape ? W / 2 : W;
    ustawObiektObok(header, banner_.get(), "D");
    const double boxTop = heightScale(header) + heightScale(banner_.get());
    const double textsBottom = layoutHours(view, columnW, boxTop, landscape);

    // The screen does not scroll. When the box at its full height and the tiles below it (the
    // whole column in portrait, the book tile in landscape) would run past the bottom edge, the
    // box gives up height first, down to what its texts need; only then are the tiles made
    // lower, their width kept.
    std::vector<sw::Image*> below{rezerwuj_.get()};
    if (!landscape) below = {rezerwuj_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()};
    double tiles = 0;
    for (auto* p : below) tiles += heightScale(p);
    const double room = H - boxTop;
    double boxH = landscape ? 0.32 * W : 0.3 * H;
    if (boxH + tiles > room) boxH = std::max(textsBottom - boxTop, room - tiles);
    if (tiles > 0 && boxH + tiles > room) {
        const double f = std::max(0.0, room - boxH) / tiles;
        for (auto* p : below) p->yScale *= f;
    }
    hoursBox_->setSize(columnW, boxH);
    hoursBox_->x = columnW / 2;
    hoursBox_->y = boxTop + boxH / 2;
    ustawObiektObok(hoursBox_.get(), rezerwuj_.get(), "D");

    if (!landscape) {
        ustawObiektObok(rezerwuj_.get(), galeria_.get(), "D");
        ustawObiektObok(galeria_.get(), zwiedzaj_.get(), "D");
        ustawObiektObok(zwiedzaj_.get(), fb_.get(), "D");
    } else {
        // Right column: the Facebook tile level with the book tile and as high; the gallery
        // tile beside the banner and the explore tile share the height between them.
        ustawObiektObok(rezerwuj_.get(), fb_.get(), "P");
        if (fb_->height() > 0) fb_->yScale = heightScale(rezerwuj_.get()) / fb_->height();
        const double above = heightScale(galeria_.get()) + heightScale(zwiedzaj_.get());
        const double between = (fb_->y - heightScale(fb_.get()) / 2) - heightScale(header);
        if (above > 0) {
            const double f = between / above;
            galeria_->yScale *= f;
            zwiedzaj_->yScale *= f;
        }
        ustawObiektObok(fb_.get(), zwiedzaj_.get(), "G");
        ustawObiektObok(zwiedzaj_.get(), galeria_.get(), "G");
    }
    // The title on the banner, the labels on their tiles.
    title_.onBanner(*banner_);
    lRezerwuj_.placeOn(*rezerwuj_, 0.05, 0);
    lGaleria_.placeOn(*galeria_, 0.05, 0.25);
    lZwiedzaj_.placeOn(*zwiedzaj_, 0.05, 0.25);
    lFb_.placeOn(*fb_, 0.05, 0);
}

double GeoCentrumRezerwacje::layoutHours(Group& view, double width, double boxTop, bool landscape) {
    const double W = contentW(), H = contentH();
    const double lineSize = landscape ? 0.05 * H : 0.05 * W;
    const double noteSize = landscape ? 0.04 * H : 0.045 * W;
    const double margin = 5, padding = 0.3 * lineSize;
    // Made anew at every layout: the note's wrapping width depends on the layout.
    for (auto& t : hours_)
        if (t) t->removeSelf();
    if (info_) info_->removeSelf();
    const char* keys[] = {"GodzOtwarciaPon", "GodzOtwarciaWtPt", "GodzOtwarciaSob"};
    double y = boxTop + padding;
    for (int i = 0; i < 3; ++i) {
        hours_[i] = hoursText(view, tr(keys[i]), lineSize, 0, "rez.hours." + std::to_string(i + 1));
        // A line is never wrapped: one longer than the box is squeezed to its width.
        squeezeToWidth(*hours_[i], width - 2 * margin);
        hours_[i]->x = margin;
        hours_[i]->y = y;
        y += heightScale(hours_[i].get());
    }
    info_ = hoursText(view, tr("GodzOtwarciaInfo"), noteSize, width - 2 * margin, "rez.hours.info");
    info_->x = margin;
    info_->y = y + padding;
    return info_->y + heightScale(info_.get()) + padding;
}

void GeoCentrumRezerwacje::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { goMenu(); });
    onTap(rezerwuj_,
          [] { sw::platform().screens->gotoScreen(nav::geoCentrumWyslijRezerwacje, efekt2Options()); });
    // The gallery returns to the booked site's home screen by itself (nazwaGal is the site key).
    const std::string key = bookedSite().name;
    onTap(galeria_, [key] { gotoScreen(nav::geoGaleria, nav::params(nav::nazwaGal(key))); });
    onTap(zwiedzaj_, [key] { gotoScreen(nav::geoObiekt, nav::params(nav::sceneName(key))); });
    onTap(fb_, [] { zameldujNaFacebooku(); });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoCentrumRezerwacje() { return std::make_unique<GeoCentrumRezerwacje>(); }

}  // namespace stenwald
