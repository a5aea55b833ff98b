#include "site/geoObiekt.hpp"

#include <algorithm>

#include "frame/layout.hpp"
#include "frame/translations.hpp"
#include "site/facebook_checkin.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;
using sw::ScrollViewPtr;

struct Label {
    TextPtr first, second;
};

class GeoObiekt : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void didShow(Group& view, const Params& params) override;
    void didHide(Group& view) override;

private:
    bool readSite(const Params& params);
    void layout(Group& view);
    void layoutDescription(Group& view, double width, double height, bool withText = true);
    void placeTitle();
    static void placeLabel(const ImagePtr& tile, const Label& label, double below);
    void goMenu();

    std::string key_;
    Color colour_;
    ImagePtr header_, banner_, wiecej_, galeria_, zwiedzaj_, fb_;
    Label title_, lWiecej_, lGaleria_, lZwiedzaj_, lFb_;
    ScrollViewPtr description_;
    // The description's lines. The long-text layout of the shared module, with a list of this
    // screen's own: a screen of long text that was left destroys the shared list after it is
    // hidden, when this screen has laid out its description already.
    NewTextLarge text_;
};

ImagePtr picture(Group& view, const std::string& path, const std::string& name) {
    auto image = parkedImage(path, name);
    view.insert(image);
    return image;
}

Label label(Group& view, const std::string& key, double size, const std::string& name,
            const std::string& firstStyle = "fsThin") {
    auto [a, b] = trPair(key);
    Label l{newText_1(a, size, firstStyle), newText_1(b, size, "fsBold")};
    l.first->anchorX = l.second->anchorX = 0;
    l.first->name = name + ".1";
    l.second->name = name + ".2";
    view.insert(l.first);
    view.insert(l.second);
    return l;
}

bool GeoObiekt::readSite(const Params& params) {
    if (params.is_object()) {
        auto it = params.find("sceneName");
        if (it != params.end() && it->is_string()) key_ = it->get<std::string>();
    }
    auto site = globals.params_.find(key_);
    if (site == globals.params_.end()) {
        consoleLine("geoObiekt: no site record for \"" + key_ + "\"");
        return false;
    }
    colour_ = site->second.bgrdColor;
    return true;
}

void GeoObiekt::create(Group& view, const Params& params) {
    if (!readSite(params)) return;
    const SiteRecord& site = globals.params_.at(key_);
    header_ = picture(view, globals.geoNag, "obiekt.header");
    banner_ = picture(view, site.baner, "obiekt.banner");
    wiecej_ = picture(view, site.wiecej, "obiekt.tile.wiecej");
    galeria_ = picture(view, globals.cenGaleria, "obiekt.tile.galeria");
    zwiedzaj_ = picture(view, site.zwiedzaj, "obiekt.tile.zwiedzaj");
    fb_ = picture(view, site.zameldujFB, "obiekt.tile.fb");

    ustawSkaleEkranUklad(banner_.get());
    const double s = 0.3 * heightScale(banner_.get());
    // The centre's title has a thin and a bold part; a reserve's is one bold word.
    const bool twoParts = !trPair(key_ + "MText").second.empty();
    title_ = label(view, key_ + "MText", s, "obiekt.title", twoParts ? "fsThin" : "fsBold");
    lWiecej_ = label(view, "dowiedzSie", 0.85 * s, "obiekt.label.wiecej");
    lGaleria_ = label(view, "galeriaFoto", 0.85 * s, "obiekt.label.galeria");
    lZwiedzaj_ = label(view, "zwiedzajObiekt", 0.85 * s, "obiekt.label.zwiedzaj");
    lFb_ = label(view, "zameldujFB", 0.85 * s, "obiekt.label.fb");

    const double W = sw::platform().stage->contentWidth(), H = sw::platform().stage->contentHeight();
    layoutDescription(view, W, 0.3 * H, false);
}

void GeoObiekt::willShow(Group& view, const Params& params) {
    if (!readSite(params) || !header_) return;
    layout(view);
}

void GeoObiekt::layout(Group& view) {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    stage.setBackground(Color{0, 0, 0, 1});
    for (auto* p : {header_.get(), banner_.get(), wiecej_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()})
        ustawSkaleEkranUklad(p);

    if (!ukladH()) {
        // One column; the four tiles share the lower half of the screen to the last unit.
        const double tiles = heightScale(wiecej_.get()) + heightScale(galeria_.get()) +
                             heightScale(zwiedzaj_.get()) + heightScale(fb_.get());
        if (tiles > 0) {
            const double f = (H / 2) / tiles;
            for (auto* p : {wiecej_.get(), galeria_.get(), zwiedzaj_.get(), fb_.get()}) p->yScale *= f;
        }
        obiektDoEkranu(header_.get(), "LG");
        ustawObiektObok(header_.get(), banner_.get(), "D");
        layoutDescription(view, W, H / 2 - (heightScale(header_.get()) + heightScale(banner_.get())));
        ustawObiektObok(banner_.get(), description_.get(), "D");
        ustawObiektObok(description_.get(), wiecej_.get(), "D");
        ustawObiektObok(wiecej_.get(), galeria_.get(), "D");
        ustawObiektObok(galeria_.get(), zwiedzaj_.get(), "D");
        ustawObiektObok(zwiedzaj_.get(), fb_.get(), "D");
    } else {
        // Left column: header, banner, description, learn more; right column from the bottom:
        // Facebook (beside learn more), explore, gallery.
        const double stretched = heightScale(galeria_.get()) + heightScale(zwiedzaj_.get());
        if (stretched > 0) {
            const double f = (H - heightScale(fb_.get()) - heightScale(header_.get())) / stretched;
            galeria_->yScale *= f;
            zwiedzaj_->yScale *= f;
        }
        obiektDoEkranu(header_.get(), "LG");
        ustawObiektObok(header_.get(), banner_.get(), "D");
        layoutDescription(
            view, W / 2,
            H - (heightScale(header_.get()) + heightScale(banner_.get()) + heightScale(wiecej_.get())));
        ustawObiektObok(banner_.get(), description_.get(), "D");
        ustawObiektObok(description_.get(), wiecej_.get(), "D");
        ustawObiektObok(wiecej_.get(), fb_.get(), "P");
        ustawObiektObok(fb_.get(), zwiedzaj_.get(), "G");
        ustawObiektObok(zwiedzaj_.get(), galeria_.get(), "G");
    }
    placeTitle();
    placeLabel(wiecej_, lWiecej_, 0);
    placeLabel(galeria_, lGaleria_, 0.25);
    placeLabel(zwiedzaj_, lZwiedzaj_, 0.25);
    placeLabel(fb_, lFb_, 0.05);
}

void GeoObiekt::layoutDescription(Group& view, double width, double height, bool withText) {
    // Built anew at every layout; the text laid out before goes first.
    text_.destroy();
    if (description_) description_->removeSelf();
    sw::ScrollViewOptions o;
    o.width = width;
    o.height = std::max(0.0, height);
    o.horizontalScrollDisabled = true;
    o.backgroundColor = colour_;
    description_ = sw::ScrollView::create(o);
    description_->name = "obiekt.description";
    description_->x = description_->y = -999;
    view.insert(description_);
    if (!withText) return;

    auto file = pobierzPlik("zwiedzanie/opisMiejsc.json");
    if (!file || !file->is_object()) return;
    auto member = file->find(key_);
    if (member == file->end() || !member->is_string()) return;
    const double W = sw::platform().stage->contentWidth(), H = sw::platform().stage->contentHeight();
    sw::TextOptions text;
    text.text = member->get<std::string>();
    text.x = width / 2;
    text.y = 10;
    text.width = 0.97 * width;
    text.font = zwrocFont("roboto");
    text.fontSize = ukladH() ? 0.05 * H : 0.05 * W;
    text_.create(description_->content(), text);
}

void GeoObiekt::placeTitle() {
    const double B = widthScale(banner_.get());
    title_.first->xScale = title_.second->xScale = 1;
    const double w = widthScale(title_.first.get()) + widthScale(title_.second.get());
    if (w > 0.75 * B) {
        const double f = 0.75 * B / w;
        if (f < 1) title_.first->xScale = title_.second->xScale = f;
    }
    title_.first->x = banner_->x - B / 2 + 0.03 * B;
    title_.first->y = banner_->y;
    ustawObiektObok2(title_.first.get(), title_.second.get(), "P");
}

void GeoObiekt::placeLabel(const ImagePtr& tile, const Label& label, double below) {
    const double w = widthScale(tile.get());
    label.first->x = tile->x - w / 2 + 0.05 * w;
    label.first->y = tile->y + below * heightScale(tile.get());
    ustawObiektObok2(label.first.get(), label.second.get(), "P");
}

void GeoObiekt::goMenu() { sw::platform().screens->gotoScreen("menu", efekt2Options()); }

void GeoObiekt::didShow(Group& view, const Params& params) {
    (void)view, (void)params;
    onBackKey([this] { goMenu(); });
    if (!header_) return;
    const std::string key = key_;
    onTap(header_, [this] { goMenu(); });
    onTap(wiecej_, [key] { gotoScreen("geoWiecej2", {{"root", key}, {"sceneName", key + "Wiecej2"}}); });
    onTap(galeria_, [key] { gotoScreen("geoGaleria", {{"nazwaGal", key}, {"parent", key}}); });
    onTap(zwiedzaj_, [key] { gotoScreen("geoZwiedz", {{"root", key}, {"sceneName", key + "Zwiedzaj"}}); });
    onTap(fb_, [] { zameldujNaFacebooku(); });
    reloadOnOrientation();
}

void GeoObiekt::didHide(Group& view) {
    (void)view;
    text_.destroy();
    if (description_) description_->removeSelf();
    description_.reset();
    sw::platform().screens->removeHidden();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoObiekt() { return std::make_unique<GeoObiekt>(); }

}  // namespace stenwald
