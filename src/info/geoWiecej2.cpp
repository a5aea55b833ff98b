/*
 * Shows the page of one site, with the site record as the source of its colour, title and text.
 * create makes the objects, willShow sizes and places them and fills in the text, and shown
 * attaches the taps. The first two each look the record up through readRoot, which leaves the key
 * in key_ for shown and goBack. When the key has no record, create returns before it makes the
 * header, and an unset bar_.bar is what the later steps test.
 */
#include "info/geoWiecej2.hpp"

#include "frame/translations.hpp"
#include "kit/header_bar.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

class GeoWiecej2 : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    const SiteRecord* readRoot(const Params& params);
    void goBack();

    // Keeps its last value when a step's params carry no root, and is empty until the first one
    // that does.
    std::string key_;
    HeaderBar bar_;
    sw::ImagePtr gallery_;
    TextPtr gallery1_, gallery2_;
    // Given the screen itself so that the panel joins the list that didHide clears.
    LongTextPanel description_{*this};
};

const SiteRecord* GeoWiecej2::readRoot(const Params& params) {
    if (auto root = nav::read(params, nav::root)) key_ = *root;
    const SiteRecord* site = findSite(key_);
    if (!site) consoleLine("geoWiecej2: no site record for \"" + key_ + "\"");
    return site;
}

void GeoWiecej2::create(Group& view, const Params& params) {
    const SiteRecord* site = readRoot(params);
    if (!site) return;
    sw::platform().stage->setBackground(site->bgrdColor);
    HeaderBarOptions o{.picture = globals.nagUniwersal, .name = "wiecej", .titleRoom = 0.85};
    bar_.create(view, o.titled(site->titleKey));

    gallery_ = picture(view, globals.cenGaleria, "wiecej.galeria");
    auto [g1, g2] = trPair("galeriaFoto");
    // Taken from the bar's natural height, before any layout: a bar 200 high gives labels of 0.9 *
    // 0.35 * 200 = 63.
    const double size = 0.9 * 0.35 * bar_.bar->height();
    gallery1_ = text(view, g1, size, "fsThin", "wiecej.galeria.1", true);
    gallery2_ = text(view, g2, size, "fsBold", "wiecej.galeria.2", true);
}

void GeoWiecej2::willShow(Group& view, const Params& params) {
    const SiteRecord* site = readRoot(params);
    if (!site || !bar_.bar) return;
    const double W = contentW(), H = contentH();
    sw::platform().stage->setBackground(site->bgrdColor);
    bar_.layout();
    const double headerH = heightScale(bar_.bar.get());

    ustawSkaleEkranUklad(gallery_.get());
    obiektDoEkranu(gallery_.get(), "PD");
    const double gw = widthScale(gallery_.get());
    // The two labels lie on the icon: the first starts 0.45 of the icon's width left of its x (90
    // for an icon 200 wide), and the second follows it.
    gallery1_->x = gallery_->x - 0.45 * gw;
    gallery1_->y = gallery_->y + 0.25 * heightScale(gallery_.get());
    ustawObiektObok2(gallery1_.get(), gallery2_.get(), "P");

    // In landscape the text takes the left half below the header; in portrait it has the full
    // width but must also leave the icon's height free. With H 480, a header of 50 and an icon of
    // 80, the height is 350 and the centre y is 50 + 175 = 225.
    const bool landscape = ukladH();
    const double width = landscape ? W / 2 : W;
    const double height = landscape ? H - headerH : H - headerH - heightScale(gallery_.get());
    auto& area = description_.build(view, "wiecej.description", width, height, site->bgrdColor);
    area.x = width / 2;
    area.y = headerH + std::max(0.0, height) / 2;
    // Read at every layout. No file, or no text for this site, leaves the area empty.
    if (auto text = siteDescription(key_)) description_.setText(*text);
}

// A key without a record has no home screen to return to, so the way back is then the menu.
void GeoWiecej2::goBack() {
    if (!findSite(key_)) {
        gotoScreen(nav::menu);
        return;
    }
    gotoScreen(nav::geoObiekt, nav::params(nav::root(key_), nav::sceneName(key_)));
}

void GeoWiecej2::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    // Without a header there is nothing to tap, so only the back key is given its action.
    if (!bar_.bar) {
        onBackKey([this] { goBack(); });
        return;
    }
    bar_.onBack(*this, [this] { goBack(); });
    // The gallery is asked for by the site's name, not its key; each tap action holds its own copy
    // of the string.
    const std::string gallery = findSite(key_)->name;
    for (const auto& o :
         std::initializer_list<std::shared_ptr<sw::DisplayObject>>{gallery_, gallery1_, gallery2_})
        onTap(o, [gallery] { gotoScreen(nav::geoGaleria, nav::params(nav::nazwaGal(gallery))); });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoWiecej2() { return std::make_unique<GeoWiecej2>(); }

}  // namespace stenwald
