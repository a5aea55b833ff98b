#include "gallery/geoObrazek.hpp"

#include <algorithm>
#include <cmath>

#include "gallery/galeria.hpp"
#include "kit/header_bar.hpp"
#include "kit/nav.hpp"
#include "kit/pan_zoom.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

constexpr double kIconStep = 1.25;
constexpr double kPinchStep = 1.015;
constexpr double kFlick = 20;     // units per tick for a speed of one unit per millisecond
constexpr sw::Millis kTick = 10;  // ms

class GeoObrazek : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    void readParams(const Params& params);
    void layout(Group& view);
    // The frame's scale and place on the picture (a picture that loaded).
    void apply();
    void keepInPlace();
    void zoomIn(double f);
    void zoomOut(double f);
    bool onPicture(const sw::TouchEvent& e);
    void tick();
    void goBack();

    std::optional<std::string> root_, sceneName_;
    std::string path_;
    sw::ContainerPtr area_;
    HeaderBar bar_;  // the back icon alone
    sw::ImagePtr image_, zoomIn_, zoomOut_;
    // The picture fitted into the screen at the smallest, at most 3 (or its fitted scale).
    ZoomFrame frame_{.fit = ZoomFrame::Fit::Contain};
    TouchTable touches_;
    Pinch pinch_;
    double offsetX_ = 0, offsetY_ = 0;
    double startX_ = 0, startY_ = 0;
    sw::Millis startTime_ = 0;
    Fling fling_;
    sw::TimerPtr momentum_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the momentum timer's owner
};

void GeoObrazek::readParams(const Params& params) {
    if (auto v = nav::read(params, nav::root)) root_ = v;
    if (auto v = nav::read(params, nav::sceneName)) sceneName_ = v;
    if (auto v = nav::read(params, nav::nazwaObrazka)) path_ = *v;
}

void GeoObrazek::create(Group& view, const Params& params) {
    sw::platform().stage->setMultiTouch(true);
    readParams(params);
    image_ = parkedImage(path_, "picture.image");
    zoomOut_ = parkedImage(globals.lupkaMinus, "picture.zoomOut");
    zoomIn_ = parkedImage(globals.lupkaPlus, "picture.zoomIn");
    bar_.create(view, {.kind = HeaderBarOptions::Kind::None, .name = "picture"});
}

void GeoObrazek::willShow(Group& view, const Params& params) {
    readParams(params);
    layout(view);
}

void GeoObrazek::layout(Group& view) {
    const double W = contentW(), H = contentH();
    if (area_) area_->removeSelf();
    area_ = sw::Container::create(W, H);
    area_->name = "picture.area";
    area_->anchorX = area_->anchorY = 0;
    area_->x = area_->y = 0;
    const sw::Color* colour = root_ ? galeria().kolor(*root_) : nullptr;
    area_->background = colour ? *colour : sw::Color{0, 0, 0, 1};
    sw::platform().stage->setBackground(*area_->background);
    view.insert(area_);
    // The picture behind the icons.
    for (const auto& o : {image_, zoomIn_, zoomOut_, bar_.back}) area_->insert(o);

    bar_.layout();
    if (image_->isLoaded()) {
        frame_.w = image_->width();
        frame_.h = image_->height();
        frame_.W = W;
        frame_.H = H;
        frame_.reset();
        apply();
    } else {
        // A missing picture: the coloured area with the icons, the zoom icons inactive.
        zoomIn_->alpha = zoomOut_->alpha = globals.alphaNieaktywny;
    }
    touches_.clear();
    pinch_.release();
    fling_.stop();

    const double iconWidth = ukladH() ? 0.1 * H : 0.1 * W;
    const double s = scaleTo(iconWidth, zoomOut_->width());
    ustawSkale(zoomOut_.get(), s);
    ustawSkale(zoomIn_.get(), s);
    obiektDoEkranu(zoomOut_.get(), "PD");
    ustawObiektObok(zoomOut_.get(), zoomIn_.get(), "L");
}

void GeoObrazek::apply() {
    ustawSkale(image_.get(), frame_.s);
    image_->x = frame_.x;
    image_->y = frame_.y;
}

void GeoObrazek::keepInPlace() {
    if (!image_->isLoaded()) return;
    frame_.clamp();
    apply();
}

void GeoObrazek::zoomIn(double f) {
    if (!image_->isLoaded()) return;
    frame_.zoomIn(f);
    apply();
}

void GeoObrazek::zoomOut(double f) {
    if (!image_->isLoaded()) return;
    frame_.zoomOut(f);
    apply();
}

bool GeoObrazek::onPicture(const sw::TouchEvent& e) {
    switch (e.phase) {
        case sw::TouchPhase::Began:
            touches_.down(e.id, e.x, e.y, /*update=*/false);
            if (touches_.size() == 1 && !pinch_.pinching) {
                offsetX_ = e.x - frame_.x;
                offsetY_ = e.y - frame_.y;
            }
            // A finger that drags the picture past its limit leaves it; it keeps the touch.
            sw::platform().stage->setFocus(image_, e.id);
            startX_ = e.x;
            startY_ = e.y;
            startTime_ = e.time;
            return false;
        case sw::TouchPhase::Moved: {
            // A finger left down after a touch ended is no longer in the table: it does not
            // move the picture until it touches again.
            if (!touches_.move(e.id, e.x, e.y)) return false;
            if (touches_.size() == 1 && !pinch_.pinching) {
                frame_.x = e.x - offsetX_;
                frame_.y = e.y - offsetY_;
                keepInPlace();
                return false;
            }
            if (touches_.size() < 2) return false;
            // The first distance of a pinch zooms nothing and leaves the move to others.
            const int zoom = pinch_.step(touches_.spread());
            if (zoom < 0) zoomOut(kPinchStep);
            if (zoom > 0) zoomIn(kPinchStep);
            return zoom != 0;
        }
        case sw::TouchPhase::Ended: {
            touches_.up(e.id);
            pinch_.release();
            // A touch that ends in the millisecond it began starts no momentum.
            fling_.start(e.x - startX_, e.y - startY_, e.time - startTime_, kFlick);
            if (momentum_) momentum_->resume();
            touches_.clear();
            return false;
        }
        case sw::TouchPhase::Cancelled:
            // A touch taken away leaves the table, so that it cannot turn the next drag into
            // a pinch.
            touches_.up(e.id);
            if (touches_.empty()) pinch_.release();
            return false;
    }
    return false;
}

void GeoObrazek::tick() {
    const bool going = fling_.step([this](double vx, double vy) {
        frame_.x += vx;
        frame_.y += vy;
        keepInPlace();
    });
    if (!going) momentum_->pause();
}

void GeoObrazek::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [this] { goBack(); });
    onTouch(image_, [this](const sw::TouchEvent& e) { return onPicture(e); });
    // The icons take their own touches, so a touch on an icon never drags the picture behind.
    onTouch(zoomIn_, [this](const sw::TouchEvent& e) {
        if (e.phase == sw::TouchPhase::Ended) zoomIn(kIconStep);
        return true;
    });
    onTouch(zoomOut_, [this](const sw::TouchEvent& e) {
        if (e.phase == sw::TouchPhase::Ended) zoomOut(kIconStep);
        return true;
    });
    momentum_ = sw::platform().loop->addTimer(
        kTick, 0, [this](sw::Timer&) { tick(); }, alive_);
    momentum_->pause();
}

void GeoObrazek::goBack() {
    touches_.clear();
    sw::Params p = sw::Json::object();
    if (root_) p["root"] = *root_;
    if (sceneName_) p["sceneName"] = *sceneName_;
    // Without a screen to return to, the way back is the main menu.
    gotoScreen(sceneName_ ? *sceneName_ : nav::menu, p);
}

void GeoObrazek::willHide(Group& view) {
    AppScreen::willHide(view);
    if (momentum_) momentum_->cancel();
    momentum_.reset();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoObrazek() { return std::make_unique<GeoObrazek>(); }

}  // namespace stenwald
