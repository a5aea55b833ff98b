#include "menu/geoPrzegladarkaWWW.hpp"

#include "frame/layout.hpp"
#include "frame/translations.hpp"

namespace stenwald {

namespace {

double scaleTo(double to, double from) { return from > 0 ? to / from : 1.0; }

// The title in the current language; a key that the table does not hold has no text.
std::string titleText(const std::string& key) {
    const auto* entry = translations.find(key);
    if (!entry) return "";
    auto it = entry->byLanguage.find(globals.language);
    if (it == entry->byLanguage.end() || it->second.size() == 0) return "";
    return it->second.text();
}

}  // namespace

std::optional<Color> colorFromJson(const Json& v) {
    Color c;
    auto num = [](const Json& x, double& out) {
        if (x.is_number()) out = x.get<double>();
    };
    if (v.is_array() && v.size() >= 3) {
        num(v[0], c.r);
        num(v[1], c.g);
        num(v[2], c.b);
        if (v.size() >= 4) num(v[3], c.a);
        return c;
    }
    if (v.is_object()) {
        if (v.contains("r")) num(v["r"], c.r);
        if (v.contains("g")) num(v["g"], c.g);
        if (v.contains("b")) num(v["b"], c.b);
        return c;
    }
    return std::nullopt;
}

GeoPrzegladarkaWWW::~GeoPrzegladarkaWWW() { closePage(); }

void GeoPrzegladarkaWWW::readParams(const Params& params) {
    if (!params.is_object()) return;
    if (auto it = params.find("kolorOkna"); it != params.end()) {
        if (auto c = colorFromJson(*it)) kolorOkna_ = *c;
    }
    if (auto it = params.find("nazwaOkna"); it != params.end() && it->is_string())
        nazwaOkna_ = it->get<std::string>();
    if (auto it = params.find("adresWWW"); it != params.end() && it->is_string())
        adresWWW_ = it->get<std::string>();
}

void GeoPrzegladarkaWWW::create(sw::Group& view, const Params& params) {
    readParams(params);
    sw::platform().stage->setBackground(kolorOkna_);

    header_ = sw::Image::create(globals.nagUniwersal);
    header_->name = "www.header";
    back_ = sw::Image::create(globals.wstecz);
    back_->name = "www.back";
    title_ = newText_1(titleText(nazwaOkna_), 0.35 * header_->height(), "fsBold");
    title_->anchorX = 0;
    title_->name = "www.title";
    view.insert(header_);
    view.insert(back_);
    view.insert(title_);
}

void GeoPrzegladarkaWWW::willShow(sw::Group&, const Params& params) {
    auto& p = sw::platform();
    readParams(params);
    p.stage->setBackground(kolorOkna_);
    const double W = p.stage->contentWidth(), H = p.stage->contentHeight();

    ustawSkaleEkranUklad(header_.get());
    header_->xScale = scaleTo(W, header_->width());
    obiektDoEkranu(header_.get(), "LG");
    ustawSkale(back_.get(), scaleTo(heightScale(header_.get()), back_->height()));
    ustawNaObiekcie(header_.get(), back_.get(), -0.45, 0);
    ustawNaObiekcie(header_.get(), title_.get(), -0.4, 0);

    // One web view at a time: the one of an earlier showing (before a turn) goes first.
    closePage();
    const double top = heightScale(header_.get());
    pageToken_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = pageToken_;
    page_ = p.webView->open(sw::Bounds{0, top, W, H}, adresWWW_, [alive](const std::string& error) {
        if (alive.expired()) return;
        sw::platform().alerts->show("Error!", error, {"OK"});
    });
}

void GeoPrzegladarkaWWW::didShow(sw::Group&, const Params&) {
    auto back = [] { gotoScreen("menu"); };
    onTap(header_, back);
    onTap(back_, back);
    onTap(title_, back);
    onBackKey(back);
    reloadOnOrientation();
}

void GeoPrzegladarkaWWW::didHide(sw::Group&) { sw::platform().screens->removeHidden(); }

void GeoPrzegladarkaWWW::destroy(sw::Group&) { closePage(); }

void GeoPrzegladarkaWWW::closePage() {
    if (page_) page_->remove();
    page_.reset();
    pageToken_.reset();
}

}  // namespace stenwald
