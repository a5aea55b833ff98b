#include "gallery/geoObrazek.hpp"

#include <algorithm>
#include <cmath>

#include "gallery/galeria.hpp"
#include "kit/header_bar.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

constexpr double kMaxScale = 3;
constexpr double kIconStep = 1.25;
constexpr double kPinchStep = 1.015;
constexpr double kFlick = 20;     // units per tick for a speed of one unit per millisecond
constexpr double kDecay = 0.9;    // per tick
constexpr double kStop = 0.1;     // units per tick, on both axes
constexpr sw::Millis kTick = 10;  // ms

struct Touch {
    int id;
    double x, y;
};

class GeoObrazek : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    void readParams(const Params& params);
    void layout(Group& view);
    double scale() const { return image_->xScale; }
    void setScale(double s) { ustawSkale(image_.get(), s); }
    // The largest scale: 3, or the fitted scale of a picture so small that it fits only above 3
    // (such a picture stays fitted).
    double maxScale() const { return std::max(kMaxScale, sMin_); }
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
    double sMin_ = 1;
    std::vector<Touch> touches_;  // active touches in the order they began
    std::optional<double> lastDistance_;
    bool pinching_ = false;
    double offsetX_ = 0, offsetY_ = 0;
    double startX_ = 0, startY_ = 0;
    sw::Millis startTime_ = 0;
    double vx_ = 0, vy_ = 0;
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
        sMin_ = std::min(W / image_->width(), H / image_->height());
        setScale(sMin_);
        image_->x = W / 2;
        image_->y = H / 2;
    } else {
        // A missing picture: the coloured area with the icons, the zoom icons inactive.
        sMin_ = 1;
        zoomIn_->alpha = zoomOut_->alpha = globals.alphaNieaktywny;
    }
    touches_.clear();
    lastDistance_.reset();
    pinching_ = false;
    vx_ = vy_ = 0;

    const double iconWidth = ukladH() ? 0.1 * H : 0.1 * W;
    const double s = scaleTo(iconWidth, zoomOut_->width());
    ustawSkale(zoomOut_.get(), s);
    ustawSkale(zoomIn_.get(), s);
    obiektDoEkranu(zoomOut_.get(), "PD");
    ustawObiektObok(zoomOut_.get(), zoomIn_.get(), "L");
}

void GeoObrazek::keepInPlace() {
    if (!image_->isLoaded()) return;
    if (scale() < sMin_) setScale(sMin_);
    const double Aw = area_->width(), Ah = area_->height();
    const double w = widthScale(image_.get()), h = heightScale(image_.get());
    image_->x = std::max(std::min(image_->x, w / 2), Aw - w / 2);
    image_->y = std::max(std::min(image_->y, h / 2), Ah - h / 2);
    if (w < Aw) image_->x -= (Aw - w) / 2;
    if (h < Ah) image_->y -= (Ah - h) / 2;
}

void GeoObrazek::zoomIn(double f) {
    if (!image_->isLoaded() || scale() >= maxScale()) return;
    setScale(std::min(scale() * f, maxScale()));
}

void GeoObrazek::zoomOut(double f) {
    if (!image_->isLoaded() || scale() <= sMin_) return;
    setScale(std::max(scale() / f, sMin_));
    keepInPlace();
}

bool GeoObrazek::onPicture(const sw::TouchEvent& e) {
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
    switch (e.phase) {
        case sw::TouchPhase::Began:
            if (found == touches_.end()) touches_.push_back({e.id, e.x, e.y});
            if (touches_.size() == 1 && !pinching_) {
                offsetX_ = e.x - image_->x;
                offsetY_ = e.y - image_->y;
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
            if (found == touches_.end()) return false;
            found->x = e.x;
            found->y = e.y;
            if (touches_.size() == 1 && !pinching_) {
                image_->x = e.x - offsetX_;
                image_->y = e.y - offsetY_;
                keepInPlace();
                return false;
            }
            if (touches_.size() < 2) return false;
            pinching_ = true;
            const double d = std::hypot(touches_[0].x - touches_[1].x, touches_[0].y - touches_[1].y);
            const bool consumed = lastDistance_.has_value();
            if (lastDistance_) {
                if (d < *lastDistance_)
                    zoomOut(kPinchStep);
                else
                    zoomIn(kPinchStep);
            }
            lastDistance_ = d;
            return consumed;
        }
        case sw::TouchPhase::Ended: {
            if (found != touches_.end()) touches_.erase(found);
            lastDistance_.reset();
            pinching_ = false;
            const sw::Millis duration = e.time - startTime_;
            // A touch that ends in the millisecond it began starts no momentum.
            if (duration > 0) {
                vx_ = (e.x - startX_) / static_cast<double>(duration) * kFlick;
                vy_ = (e.y - startY_) / static_cast<double>(duration) * kFlick;
            } else {
                vx_ = vy_ = 0;
            }
            if (momentum_) momentum_->resume();
            touches_.clear();
            return false;
        }
        case sw::TouchPhase::Cancelled:
            // A touch taken away leaves the table, so that it cannot turn the next drag into
            // a pinch.
            if (found != touches_.end()) touches_.erase(found);
            if (touches_.empty()) {
                lastDistance_.reset();
                pinching_ = false;
            }
            return false;
    }
    return false;
}

void GeoObrazek::tick() {
    image_->x += vx_;
    image_->y += vy_;
    keepInPlace();
    vx_ *= kDecay;
    vy_ *= kDecay;
    if (std::abs(vx_) < kStop && std::abs(vy_) < kStop) momentum_->pause();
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
