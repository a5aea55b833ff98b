/*
 * Builds a site's home screen from its site record and opens the screens one step deeper. The
 * record is looked up by a key taken from the parameters, and that key, its colour and the header
 * bar are what the steps share. Creation makes the pictures and texts once; each later showing
 * scales and places them for the current screen shape and builds the description again; only then
 * are the taps connected. A key without a record stops creation before the header bar exists, and
 * the later steps take the missing bar as the sign to do no more than handle the back key.
 */
#include "site/geoObiekt.hpp"

#include <algorithm>

#include "frame/translations.hpp"
#include "kit/header_bar.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "kit/two_part_text.hpp"
#include "site/facebook_checkin.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;
using sw::ScrollViewPtr;

class GeoObiekt : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    bool readSite(const Params& params);
    void layout(Group& view);
    void layoutDescription(Group& view, double width, double height, bool withText = true);
    void goMenu();

    // Keeps its last value when a navigation carries no sceneName, so later lookups still have a
    // key to use.
    std::string key_;
    Color colour_;
    HeaderBar bar_;
    ImagePtr banner_, wiecej_, galeria_, zwiedzaj_, fb_;
    TwoPartText title_, lWiecej_, lGaleria_, lZwiedzaj_, lFb_;
    LongTextPanel description_{*this};
};

// Runs at creation and again before each showing. A false result means that key_ names no record,
// so findSite(key_) must not be dereferenced after it.
bool GeoObiekt::readSite(const Params& params) {
    if (auto key = nav::read(params, nav::sceneName)) key_ = *key;
    const SiteRecord* site = findSite(key_);
    if (!site) {
        consoleLine("geoObiekt: no site record for \"" + key_ + "\"");
        return false;
    }
    colour_ = site->bgrdColor;
    return true;
}

void GeoObiekt::create(Group& view, const Params& params) {
    if (!readSite(params)) return;
    const SiteRecord& site = *findSite(key_);
    // The header picture holds its back arrow: the bar alone, which leads to the menu.
    bar_.create(view, {.kind = HeaderBarOptions::Kind::Column,
                       .picture = globals.geoNag,
                       .name = "obiekt",
                       .withBackIcon = false});
    banner_ = picture(view, site.baner, "obiekt.banner");
    wiecej_ = picture(view, site.wiecej, "obiekt.tile.wiecej");
    galeria_ = picture(view, globals.cenGaleria, "obiekt.tile.galeria");
    zwiedzaj_ = picture(view, site.zwiedzaj, "obiekt.tile.zwiedzaj");
    fb_ = picture(view, site.zameldujFB, "obiekt.tile.fb");

    // The banner must have its screen scale before its height is read, because the text sizes
    // below derive from it: a banner 200 units high gives 60 for the title and 51 for the tile
    // labels.
    ustawSkaleEkranUklad(banner_.get());
    const double s = 0.3 * heightScale(banner_.get());
    // A title of two parts is a thin and a bold text; a title of one part is one bold word.
    const bool twoParts = !trPair(site.titleKey).second.empty();
    title_ = TwoPartText::fromKey(view, site.titleKey, s, "obiekt.title", twoParts ? "fsThin" : "fsBold");
    lWiecej_ = TwoPartText::fromKey(view, "dowiedzSie", 0.85 * s, "obiekt.label.wiecej");
    lGaleria_ = TwoPartText::fromKey(view, "galeriaFoto", 0.85 * s, "obiekt.label.galeria");
    lZwiedzaj_ = TwoPartText::fromKey(view, "zwiedzajObiekt", 0.85 * s, "obiekt.label.zwiedzaj");
    lFb_ = TwoPartText::fromKey(view, "zameldujFB", 0.85 * s, "obiekt.label.fb");

    // A first panel without text, at a provisional size. The real height depends on the header,
    // banner and tiles and is known only in layout, which builds the panel again.
    layoutDescription(view, contentW(), 0.3 * contentH(), false);
}

void GeoObiekt::willShow(Group& view, const Params& params) {
    // The bar is missing when create stopped early; the pictures are then missing too, and layout
    // would dereference them.
    if (!readSite(params) || !bar_.bar) return;
    layout(view);
}

// Scales first, then stretches, then places. The placing goes from one object to its neighbour, so
// an object needs its final height and its neighbour's final position before the next one is set
// against it.
void GeoObiekt::layout(Group& view) {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    stage.setBackground(Color{0, 0, 0, 1});
    bar_.layout();
    const DisplayObject* header = bar_.bar.get();
    for (auto* p : {banner_.get(), wiecej_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()})
        ustawSkaleEkranUklad(p);

    if (!ukladH()) {
        // One column; the four tiles share the lower half of the screen to the last unit.
        const double tiles = heightScale(wiecej_.get()) + heightScale(galeria_.get()) +
                             heightScale(zwiedzaj_.get()) + heightScale(fb_.get());
        if (tiles > 0) {
            // With a height of 1000 and tiles of 800 in all, f is 0.625 and the tiles come to 500.
            // Only yScale changes, so the widths stay.
            const double f = (H / 2) / tiles;
            for (auto* p : {wiecej_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()}) p->yScale *= f;
        }
        ustawObiektObok(header, banner_.get(), "D");
        // The description takes what the header and banner leave of the upper half: 500 less 80
        // and 120 is 300. It has to be built before the tiles, which hang below it.
        layoutDescription(view, W, H / 2 - (heightScale(header) + heightScale(banner_.get())));
        ustawObiektObok(banner_.get(), description_.view(), "D");
        ustawObiektObok(description_.view(), wiecej_.get(), "D");
        ustawObiektObok(wiecej_.get(), galeria_.get(), "D");
        ustawObiektObok(galeria_.get(), zwiedzaj_.get(), "D");
        ustawObiektObok(zwiedzaj_.get(), fb_.get(), "D");
    } else {
        // Left column: header, banner, description, learn more; right column from the bottom:
        // Facebook (beside learn more), explore, gallery.
        const double stretched = heightScale(galeria_.get()) + heightScale(zwiedzaj_.get());
        if (stretched > 0) {
            // Only the gallery and explore tiles stretch; the Facebook tile and the header keep
            // their heights. With 750 high, Facebook 100, header 50 and the two tiles 400
            // together, f is 1.5 and they fill the remaining 600.
            const double f = (H - heightScale(fb_.get()) - heightScale(header)) / stretched;
            galeria_->yScale *= f;
            zwiedzaj_->yScale *= f;
        }
        ustawObiektObok(header, banner_.get(), "D");
        layoutDescription(
            view, W / 2, H - (heightScale(header) + heightScale(banner_.get()) + heightScale(wiecej_.get())));
        ustawObiektObok(banner_.get(), description_.view(), "D");
        ustawObiektObok(description_.view(), wiecej_.get(), "D");
        ustawObiektObok(wiecej_.get(), fb_.get(), "P");
        ustawObiektObok(fb_.get(), zwiedzaj_.get(), "G");
        ustawObiektObok(zwiedzaj_.get(), galeria_.get(), "G");
    }
    // The title on the banner, the labels on their tiles.
    title_.onBanner(*banner_);
    // The labels are set against the tiles, so this has to follow both the stretching and the
    // placing.
    lWiecej_.placeOn(*wiecej_, 0.05, 0);
    lGaleria_.placeOn(*galeria_, 0.05, 0.25);
    lZwiedzaj_.placeOn(*zwiedzaj_, 0.05, 0.25);
    lFb_.placeOn(*fb_, 0.05, 0.05);
}

void GeoObiekt::layoutDescription(Group& view, double width, double height, bool withText) {
    // Built anew at every layout; the text laid out before goes with it.
    description_.build(view, "obiekt.description", width, height, colour_);
    // A site without a description keeps the empty panel, which still holds its place in the
    // column.
    if (!withText) return;
    if (auto text = siteDescription(key_)) description_.setText(*text);
}

void GeoObiekt::goMenu() { sw::platform().screens->gotoScreen(nav::menu, efekt2Options()); }

void GeoObiekt::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    // Without a bar there are no tiles to connect and perhaps no record to read, so only the way
    // back to the menu is set up.
    if (!bar_.bar) {
        onBackKey([this] { goMenu(); });
        return;
    }
    bar_.onBack(*this, [this] { goMenu(); });
    // The tap handlers keep a reference to this record and not a copy, so the record must outlive
    // them.
    const SiteRecord& site = *findSite(key_);
    onTap(wiecej_, [&site] {
        gotoScreen(nav::geoWiecej2, nav::params(nav::root(site.name), nav::sceneName(site.learnMoreScene())));
    });
    onTap(galeria_,
          [&site] { gotoScreen(nav::geoGaleria, nav::params(nav::nazwaGal(site.name), nav::parent(site.name))); });
    onTap(zwiedzaj_, [&site] {
        gotoScreen(nav::geoZwiedz, nav::params(nav::root(site.name), nav::sceneName(site.exploreScene())));
    });
    onTap(fb_, [] { zameldujNaFacebooku(); });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoObiekt() { return std::make_unique<GeoObiekt>(); }

}  // namespace stenwald
