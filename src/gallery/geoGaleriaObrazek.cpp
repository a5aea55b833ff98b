#include "gallery/geoGaleriaObrazek.hpp"

#include "gallery/galeria.hpp"
#include "gallery/slideView.hpp"
#include "kit/nav.hpp"

namespace stenwald {

namespace {

class GeoGaleriaObrazek : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;
    void afterHidden(Group& view) override;
    void release() override;
    void destroy(Group& view) override;

private:
    bool readKey(const Params& params);
    void wczytajObrazek(Group& view);

    std::string key_;
    const std::vector<std::string>* photos_ = nullptr;
    int number_ = 1;  // the photo to open at
    HeaderBar header_;
    std::shared_ptr<SlideView> strip_;
};

bool GeoGaleriaObrazek::readKey(const Params& params) {
    if (auto key = nav::read(params, nav::nazwaGalerii)) key_ = *key;
    photos_ = galeria().pliki(key_);
    if (!photos_) consoleLine("geoGaleriaObrazek: no gallery for \"" + key_ + "\"");
    return photos_ != nullptr;
}

void GeoGaleriaObrazek::create(Group& view, const Params& params) {
    number_ = nav::read(params, nav::ktoryObrazek).value_or(1);
    if (!readKey(params)) return;
    header_.create(view, galleryHeader(key_, "obrazek"));
}

void GeoGaleriaObrazek::willShow(Group& view, const Params& params) {
    if (!readKey(params) || !header_.bar) return;
    sw::platform().stage->setBackground(*galeria().kolor(key_));
    header_.layout();
    wczytajObrazek(view);
}

void GeoGaleriaObrazek::wczytajObrazek(Group& view) {
    if (strip_) strip_->cleanUp();
    const double h = header_.height();
    strip_ = SlideView::create(view, *photos_, nullptr, h, 0, key_, number_, h);
    // The header stays in front of the strip.
    header_.toFront();
}

void GeoGaleriaObrazek::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    if (!header_.bar || !photos_) {
        onBackKey([] { gotoScreen(nav::menu); });
        return;
    }
    header_.onBack(*this, [this] { gotoScreen(nav::geoGaleria, nav::params(nav::nazwaGal(key_))); });
}

void GeoGaleriaObrazek::willHide(Group& view) {
    AppScreen::willHide(view);
    if (strip_ && strip_->getSlideNumber() > 0) number_ = strip_->getSlideNumber();
}

void GeoGaleriaObrazek::afterHidden(Group& view) {
    (void)view;
    if (strip_) strip_->cleanUp();
    strip_.reset();
}

// Built afresh from its parameters at the next visit; the other screens stay.
void GeoGaleriaObrazek::release() { sw::platform().screens->removeView(nav::geoGaleriaObrazek); }

// The screen's state outlives its view (removeView keeps it): let go of every display object
// of the view, so that nothing of it stays alive until the next visit.
void GeoGaleriaObrazek::destroy(Group& view) {
    (void)view;
    if (strip_) strip_->cleanUp();
    strip_.reset();
    header_ = {};
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoGaleriaObrazek() { return std::make_unique<GeoGaleriaObrazek>(); }

}  // namespace stenwald
