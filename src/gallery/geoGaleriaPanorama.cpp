#include "gallery/geoGaleriaPanorama.hpp"

#include <algorithm>
#include <cmath>

#include "kit/header_bar.hpp"
#include "kit/nav.hpp"
#include "kit/pan_zoom.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

constexpr int kTiles = 15;
constexpr double kFlick = 30;     // units per tick for a speed of one unit per millisecond
constexpr sw::Millis kTick = 10;  // ms

int wrap(int k) { return ((k - 1) % kTiles + kTiles) % kTiles + 1; }

class GeoGaleriaPanorama : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    void readParams(const Params& params);
    DisplayObject& tile(int k) { return *tiles_[k - 1]; }
    // Puts tile b directly right (side +1) or left (-1) of tile a, edge to edge.
    void beside(int a, int b, int side);
    void arrangeAround(int n);
    bool onTile(int k, const sw::TouchEvent& e);
    void tick();
    void goBack();

    std::optional<std::string> root_, sceneName_, picture_;
    std::optional<int> nr_;
    std::vector<sw::DisplayObjectPtr> tiles_;  // tile k at k - 1: a picture, or a stand-in band
    HeaderBar bar_;                            // the back icon alone
    TouchTable touches_;
    std::vector<double> offsetX_, offsetY_;  // finger to tile centre, by tile
    std::vector<double> span_;               // the room each tile takes: its width at scale s
    int current_ = 1;
    double startX_ = 0;
    sw::Millis startTime_ = 0;
    Fling fling_;  // sideways only
    sw::TimerPtr momentum_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the momentum timer's owner
};

void GeoGaleriaPanorama::readParams(const Params& params) {
    if (auto v = nav::read(params, nav::root)) root_ = v;
    if (auto v = nav::read(params, nav::sceneName)) sceneName_ = v;
    if (auto v = nav::read(params, nav::nazwaObrazka)) picture_ = v;
    if (auto v = nav::read(params, nav::nrObrazka)) nr_ = v;
}

void GeoGaleriaPanorama::create(Group& view, const Params& params) {
    sw::platform().stage->setMultiTouch(true);
    readParams(params);
    std::vector<sw::ImagePtr> images;
    const sw::Image* model = nullptr;
    for (int k = 1; k <= kTiles; ++k) {
        images.push_back(
            parkedImage(panoramaTile(picture_.value_or(""), k), "panorama.tile." + std::to_string(k)));
        if (!model && images.back()->isLoaded()) model = images.back().get();
    }
    // A missing tile is stood in for by a dark band of the size of the first tile that loaded,
    // so the ring keeps its length and the pan its speed; it moves and takes touches like a
    // tile. With no tile at all there is nothing to pan.
    for (int k = 1; k <= kTiles; ++k) {
        sw::DisplayObjectPtr t = images[k - 1];
        if (!images[k - 1]->isLoaded() && model) {
            auto band = sw::Rectangle::create(-999, -999, model->width(), model->height());
            band->fill = sw::Color::grey(0.15);
            band->name = images[k - 1]->name;
            t = band;
        }
        view.insert(t);
        tiles_.push_back(t);
    }
    offsetX_.assign(kTiles, 0);
    offsetY_.assign(kTiles, 0);
    bar_.create(view, {.kind = HeaderBarOptions::Kind::None, .name = "panorama"});
}

void GeoGaleriaPanorama::willShow(Group& view, const Params& params) {
    (void)view;
    readParams(params);
    sw::platform().stage->setBackground(sw::Color{0, 0, 0, 1});
    const double H = contentH();
    const double s = scaleTo(H, tile(1).height() > 0 ? tile(1).height() : tiles_.back()->height());
    span_.assign(kTiles, 0);
    for (int k = 1; k <= kTiles; ++k) {
        DisplayObject& t = tile(k);
        ustawSkale(&t, s);
        span_[k - 1] = widthScale(&t);
        // Drawn one unit wider than the room it takes, so that the edges of neighbours that
        // fall between pixels overlap instead of leaving a hairline seam.
        if (t.width() > 0) t.xScale = s + 1 / t.width();
    }
    tile(1).x = span_[0] / 2;
    tile(1).y = heightScale(&tile(1)) / 2;
    for (int k = 2; k <= kTiles; ++k) beside(k - 1, k, +1);
    current_ = 1;
    fling_.stop();
    bar_.toFront();
    bar_.layout();
    touches_.clear();
}

void GeoGaleriaPanorama::beside(int a, int b, int side) {
    tile(b).x = tile(a).x + side * (span_[a - 1] + span_[b - 1]) / 2;
    tile(b).y = tile(a).y;
}

void GeoGaleriaPanorama::arrangeAround(int n) {
    for (int i = 1; i <= 7; ++i) beside(wrap(n + i - 1), wrap(n + i), +1);
    for (int i = 1; i <= 7; ++i) beside(wrap(n - i + 1), wrap(n - i), -1);
}

bool GeoGaleriaPanorama::onTile(int k, const sw::TouchEvent& e) {
    current_ = k;
    DisplayObject& t = tile(k);
    switch (e.phase) {
        case sw::TouchPhase::Began:
            touches_.down(e.id, e.x, e.y, /*update=*/false);
            if (touches_.size() == 1) {
                offsetX_[k - 1] = e.x - t.x;
                offsetY_[k - 1] = e.y - t.y;
            }
            // The finger keeps this tile for the rest of the touch.
            sw::platform().stage->setFocus(tiles_[k - 1], e.id);
            startX_ = e.x;
            startTime_ = e.time;
            break;
        case sw::TouchPhase::Moved:
            // A finger left down after another lifted is no longer in the table: it does not
            // drag until it touches again.
            if (!touches_.move(e.id, e.x, e.y)) break;
            if (touches_.size() == 1) {
                t.x = e.x - offsetX_[k - 1];
                // Vertically the tile must keep the screen covered: as high as the screen, it
                // stays centred.
                const double half = heightScale(&t) / 2, H = contentH();
                t.y = std::max(std::min(e.y - offsetY_[k - 1], half), H - half);
                arrangeAround(k);
            }
            break;
        case sw::TouchPhase::Ended: {
            touches_.up(e.id);
            // A touch that ends in the millisecond it began starts no momentum.
            fling_.start(e.x - startX_, 0, e.time - startTime_, kFlick);
            if (momentum_) momentum_->resume();
            touches_.clear();
            break;
        }
        case sw::TouchPhase::Cancelled:
            // A touch taken away (the desktop cancels a press whose release it never saw)
            // leaves the table, so it cannot hold the next finger in a two-finger freeze.
            touches_.up(e.id);
            break;
    }
    return false;
}

void GeoGaleriaPanorama::tick() {
    const bool going = fling_.step([this](double vx, double) {
        tile(current_).x += vx;
        arrangeAround(current_);
    });
    if (!going) momentum_->pause();
    const double W = contentW();
    if (tile(current_).x > W) current_ = wrap(current_ - 1);
    if (tile(current_).x < 0) current_ = wrap(current_ + 1);
}

void GeoGaleriaPanorama::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [this] { goBack(); });
    for (int k = 1; k <= kTiles; ++k)
        onTouch(tiles_[k - 1], [this, k](const sw::TouchEvent& e) { return onTile(k, e); });
    momentum_ = sw::platform().loop->addTimer(
        kTick, 0, [this](sw::Timer&) { tick(); }, alive_);
    momentum_->pause();
}

void GeoGaleriaPanorama::goBack() {
    sw::Params p = sw::Json::object();
    if (root_) p["root"] = *root_;
    if (sceneName_) p["sceneName"] = *sceneName_;
    if (nr_) p["nrObrazka"] = *nr_;
    gotoScreen(nav::geoZwiedz, p);
}

void GeoGaleriaPanorama::willHide(Group& view) {
    AppScreen::willHide(view);
    if (momentum_) momentum_->cancel();
    momentum_.reset();
}

}  // namespace

std::string panoramaTile(const std::string& picture, int k) {
    std::string path = picture;
    const std::string folder = "galeria/";
    if (path.rfind(folder, 0) == 0) path = "galeria/panoramy/" + path.substr(folder.size());
    const std::string ext = ".jpg";
    if (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        path.resize(path.size() - ext.size());
    return path + "_p_" + std::to_string(k) + ".jpg";
}

std::unique_ptr<sw::Screen> makeGeoGaleriaPanorama() { return std::make_unique<GeoGaleriaPanorama>(); }

}  // namespace stenwald
