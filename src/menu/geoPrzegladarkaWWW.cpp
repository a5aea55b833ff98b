/*
 * Shows one HTML page in a web view under a header bar. Both create and willShow take the colour,
 * title key and address from the screen parameters, but the web view is opened in willShow, since
 * its top edge needs the bar laid out first. A shared token ties the open page to its error
 * callback; closePage drops both before a new showing, in destroy and in the destructor.
 */
#include "menu/geoPrzegladarkaWWW.hpp"

#include "frame/translations.hpp"
#include "kit/nav.hpp"

namespace stenwald {

namespace {

// The title in the current language; a key that the table does not hold has no text.
std::string titleText(const std::string& key) {
    const auto* entry = translations.find(key);
    if (!entry) return "";
    auto it = entry->byLanguage.find(globals.language);
    if (it == entry->byLanguage.end() || it->second.size() == 0) return "";
    return it->second.text();
}

}  // namespace

GeoPrzegladarkaWWW::~GeoPrzegladarkaWWW() { closePage(); }

// A parameter that is absent leaves its field as it was.
void GeoPrzegladarkaWWW::readParams(const Params& params) {
    if (auto c = nav::read(params, nav::kolorOkna)) kolorOkna_ = *c;
    if (auto t = nav::read(params, nav::nazwaOkna)) nazwaOkna_ = *t;
    if (auto a = nav::read(params, nav::adresWWW)) adresWWW_ = *a;
}

void GeoPrzegladarkaWWW::create(sw::Group& view, const Params& params) {
    readParams(params);
    sw::platform().stage->setBackground(kolorOkna_);
    bar_.create(view, {.picture = globals.nagUniwersal, .name = "www", .title = titleText(nazwaOkna_)});
}

void GeoPrzegladarkaWWW::willShow(sw::Group&, const Params& params) {
    auto& p = sw::platform();
    readParams(params);
    p.stage->setBackground(kolorOkna_);
    const double W = p.stage->contentWidth(), H = p.stage->contentHeight();

    bar_.layout();

    // One web view at a time: the one of an earlier showing (before a turn) goes first.
    closePage();
    const double top = bar_.height();
    pageToken_ = std::make_shared<bool>(true);
    // The weak reference lets the callback see that its page was closed without touching this
    // object, which may be gone by then.
    std::weak_ptr<bool> alive = pageToken_;
    page_ = p.webView->open(sw::Bounds{0, top, W, H}, adresWWW_, [alive](const std::string& error) {
        if (alive.expired()) return;
        sw::platform().alerts->show("Error!", error, {"OK"});
    });
}

void GeoPrzegladarkaWWW::shown(sw::Group&, const Params&) {
    bar_.onBack(*this, [] { gotoScreen(nav::menu); });
}

void GeoPrzegladarkaWWW::destroy(sw::Group&) { closePage(); }

void GeoPrzegladarkaWWW::closePage() {
    if (page_) page_->remove();
    page_.reset();
    pageToken_.reset();
}

}  // namespace stenwald
