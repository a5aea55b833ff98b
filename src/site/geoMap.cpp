/*
 * Shows a site's map picture that can be dragged, flung, pinched and zoomed, with pins for the
 * tour points and the visitor and a panel describing the chosen point. Gestures change frame_,
 * applyFrame copies it to the picture, and refresh then works out the pins from the picture's new
 * place, so the three have to follow in that order. The same refresh runs once a second to follow
 * the visitor, by beacons indoors and by GPS outdoors. The choice is kept in selected_, which a
 * touch on the band opens as the panel. The screen's timers run from shown to willHide.
 */
#include "site/geoMap.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "kit/header_bar.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/pan_zoom.hpp"
#include "kit/picture.hpp"
#include "site/bluetooth.hpp"
#include "site/explore_state.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

namespace stenwald {

// Works in two steps: pixelOf turns the coordinates into a pixel of the picture at its natural
// size, and ustawPinBluetooth1 takes the picture's scale and position into account. A position
// that is not known, or that has no pixel, leaves the pin where it was.
void ustawPinGPS(const sw::DisplayObject& map, const GeoBounds& b, sw::DisplayObject& pin,
                 const Place& position) {
    if (!position.known()) return;
    const auto pixel = b.pixelOf(*position.latitude, *position.longitude, map.width(), map.height());
    if (!pixel) return;
    ustawPinBluetooth1(map, pin, pixel->x, pixel->y);
}

// ---------------------------------------------------------------------------- the screen

namespace {

using sw::ImagePtr;
using sw::TouchEvent;
using sw::TouchPhase;

constexpr double kPinchStep = 1.015;  // zoom per pinch move
constexpr double kButtonStep = 1.25;  // zoom per button release
constexpr double kFlingGain = 20;     // fling speed per step from the finger's speed in units / ms
constexpr double kBandSlop = 10;      // a band touch that moves farther is given up
constexpr sw::Millis kTick = 1000, kFlingStep = 10;

class GeoMap : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    bool readRoot(const Params& params);
    bool mode() const { return exploreState().czyZwiedzajZGPS.value_or(false); }
    // Still true during a fade-out, until alpha has come down to 0; the map, the pins, the zoom
    // buttons and the band turn touches away for that long.
    bool panelVisible() const { return panel_->alpha > 0; }

    void layout();
    void applyFrame();
    void refresh();
    void placePins();
    void restoreOrder();
    void select(int n);
    void arrangeBandTexts();
    void showNoPosition(const std::optional<std::string>& message);
    void hideNoPosition();
    // At the first placement of the visitor pin after a layout: recentre, then place the pin
    // again with `place`.
    void recentreOnce(const std::function<void()>& place);
    void recentre();
    void nearestAtReserve();

    bool mapTouch(const TouchEvent& e);
    bool zoomTouch(const TouchEvent& e, bool in);
    bool pinTouch(const TouchEvent& e, int n);
    bool bandTouch(const TouchEvent& e);
    void flingStep(sw::Timer& timer);

    void buildPanel(int n);
    void openPanel(int n);
    void fadePanel(sw::Millis ms);
    void goBack();

    std::string key_;
    bool known_ = false, indoor_ = false;
    Color colour_;
    std::optional<GeoBounds> bounds_;
    // Points count from 1 in selected_, select, the panel and the object names, but from 0 in this
    // list and in greys_ and reds_, which run parallel to it.
    TourPoints points_;

    sw::GroupPtr container_;
    HeaderBar bar_;  // the back icon alone
    ImagePtr map_, visitor_, zoomIn_, zoomOut_, band_;
    TextPtr name_, noPosition_;
    std::vector<ImagePtr> greys_, reds_;

    sw::GroupPtr panel_;
    sw::RectanglePtr panelBack_, panelBar_;
    ImagePtr panelClose_;
    TextPtr panelTitle_;
    LongTextPanel description_{*this};
    double barBase_ = 0;

    ZoomFrame frame_;  // covers the screen
    Fling fling_;
    std::optional<int> selected_;
    // Set by layout and cleared by the first visitor placement that follows, so that later
    // position updates do not pull the map away from where the user dragged it.
    bool recentreArmed_ = false;

    // Touches: the active ones in the order they began, the pinch flag, the distance of the
    // last pinch move (0 after the build, absent after a release), the offset of a one-finger
    // drag, and where and when the last touch on the map began.
    TouchTable touches_;
    Pinch pinch_{.last = 0.0};
    double offsetX_ = 0, offsetY_ = 0;
    double startX_ = 0, startY_ = 0;
    sw::Millis startTime_ = 0;
    int startId_ = 0;
    bool startLive_ = false;  // the touch of that start is still down
    std::set<int> bandGivenUp_;

    sw::TimerPtr tick_, flingTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Fills the site's fields from its record, for create as well as willShow. Params without a root
// leave key_ at its earlier value. On false from here create builds nothing, container_ stays
// null, and goBack leads to the menu.
bool GeoMap::readRoot(const Params& params) {
    if (auto root = nav::read(params, nav::root)) key_ = *root;
    (void)nav::read(params, nav::sceneName);  // read, and of no effect here
    const SiteRecord* record = findSite(key_);
    known_ = record != nullptr;
    if (!known_) {
        consoleLine("geoMap: no site record for \"" + key_ + "\"");
        return false;
    }
    indoor_ = record->indoor;
    colour_ = record->bgrdColor;
    bounds_ = record->graniceGPS;
    return true;
}

void GeoMap::create(Group& view, const Params& params) {
    if (!readRoot(params)) return;
    const SiteRecord& site = *findSite(key_);
    if (auto loaded = wczytajPunkty(site.punktyOpisy))
        points_ = std::move(*loaded);
    else
        // The explore screen that leads here has said so in an alert; the map shows no pins.
        consoleLine("geoMap: no tour points in " + site.punktyOpisy);

    container_ = Group::create();
    container_->name = "map.container";
    view.insert(container_);
    Group& c = *container_;
    map_ = picture(c, site.geoZwiedzMapa, "map.picture");
    bar_.create(c, {.kind = HeaderBarOptions::Kind::None, .name = "map"});
    visitor_ = picture(c, globals.pin, "map.visitor");
    zoomIn_ = picture(c, globals.lupkaPlus, "map.zoomIn");
    zoomOut_ = picture(c, globals.lupkaMinus, "map.zoomOut");
    band_ = picture(c, globals.chmura, "map.band");

    const double size = 0.45 * zoomOut_->height();
    name_ = newText_2("", size, "fsBold");
    name_->name = "map.name";
    name_->fill = Color::grey(1);
    c.insert(name_);
    noPosition_ = text(c, tr("brakOdczytuLokalizacji"), 0.8 * size, "fsBold", "map.noPosition");
    noPosition_->fill = Color{1, 0, 0, 1};
    noPosition_->isVisible = false;

    // Each point gets a grey pin and a red one that shares its place. The red pin carries the
    // touch listener even while it is all but invisible at 0.01; select raises it to 1 for the
    // chosen point.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        greys_.push_back(picture(c, globals.pin_ob_gray, "map.pin." + n));
        reds_.push_back(picture(c, globals.pin_ob_red, "map.pinRed." + n));
        reds_.back()->alpha = 0.01;
    }

    // The description panel, above everything and hidden; its bar's base height is fixed now.
    barBase_ = 0.14 * (ukladH() ? contentH() : contentW());
    panel_ = Group::create();
    panel_->name = "map.panel";
    panel_->alpha = 0;
    view.insert(panel_);
    // A backing in the bar's colour, so that no seam between the bar and the scroll view at a
    // fractional height lets the map show through.
    panelBack_ = sw::Rectangle::create(-999, -999, 1, 1);
    panelBack_->name = "map.panel.background";
    panel_->insert(panelBack_);
    panelBar_ = sw::Rectangle::create(-999, -999, 1, 1);
    panelBar_->name = "map.panel.bar";
    panelBar_->fill = colour_;
    panel_->insert(panelBar_);
    panelClose_ = picture(*panel_, globals.krzyzykZamknij, "map.panel.close");
    panelTitle_ = text(*panel_, "", 0.35 * barBase_, "fsNormal", "map.panel.title", true);
}

void GeoMap::willShow(Group& view, const Params& params) {
    (void)view;
    if (!readRoot(params) || !container_) return;
    layout();
}

// Pins are placed through the picture's own scale and position, so a change of frame_ has to be
// copied here before refresh or placePins runs.
void GeoMap::applyFrame() {
    map_->xScale = map_->yScale = frame_.s;
    map_->x = frame_.x;
    map_->y = frame_.y;
}

void GeoMap::layout() {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    stage.setBackground(Color{0, 0, 0, 1});
    container_->x = container_->y = 0;

    bar_.layout();

    // Both scales come from the band's width. On a landscape screen of 1280 by 720 the band is
    // stretched to 1280 across but is as high as it would be at a width of 720, the same as in
    // portrait.
    band_->xScale = scaleTo(W, band_->width());
    band_->yScale = scaleTo(ukladH() ? H : W, band_->width());
    band_->alpha = 0.9;
    obiektDoEkranu(band_.get(), "LG");

    frame_.w = map_->width() > 0 ? map_->width() : 1;
    frame_.h = map_->height() > 0 ? map_->height() : 1;
    frame_.W = W;
    frame_.H = H;
    // A turn brings new screen sizes, so the frame starts afresh, and a fling under way is stopped
    // rather than carried over into it.
    frame_.reset();
    fling_.stop();
    applyFrame();

    ustawSkale(visitor_.get(), scaleTo(0.15 * std::min(W, H), visitor_->width()));
    const double zoom = scaleTo(0.1 * (ukladH() ? H : W), zoomOut_->width());
    ustawSkale(zoomOut_.get(), zoom);
    ustawSkale(zoomIn_.get(), zoom);
    obiektDoEkranu(zoomOut_.get(), "PD");
    ustawObiektObok(zoomOut_.get(), zoomIn_.get(), "L");

    noPosition_->fill = Color{1, 0, 0, 1};
    noPosition_->isVisible = false;
    map_->toBack();
    visitor_->toBack();

    refresh();
    recentreArmed_ = true;

    // Only a fully open panel is rebuilt for the new screen size; openPanel builds a closed one
    // anyway.
    if (panel_->alpha >= 1 && selected_) buildPanel(*selected_);
    arrangeBandTexts();
}

// ---------------------------------------------------------------------------- pins and band

void GeoMap::refresh() {
    // Kept so that the band's texts are arranged again here only when the message has appeared or
    // gone; select arranges them itself for a new name.
    const bool noPositionWas = noPosition_->isVisible;
    // Indoors the point of the nearest beacon becomes the chosen one whatever mode() says;
    // outdoors the nearest point is chosen only while mode() is true.
    if (indoor_) {
        const BluetoothReading reading = odczytUrzadzen();
        if (!reading.isDeviceList()) {
            showNoPosition(reading.message);
        } else if (auto n = znajdzNajblizszyPunktBluetooth(points_, *reading.result)) {
            const TourPoint& p = points_[*n - 1];
            auto place = [this, &p] {
                if (p.x && p.y) {
                    ustawPinBluetooth1(*map_, *visitor_, *p.x, *p.y);
                } else {
                    visitor_->toBack();
                    visitor_->x = -999;
                }
            };
            place();
            hideNoPosition();
            selected_ = *n;
            select(*n);
            recentreOnce(place);
        } else {
            showNoPosition(std::nullopt);
        }
    } else if (gps().positionKnown() && bounds_) {
        auto place = [this] { ustawPinGPS(*map_, *bounds_, *visitor_, gps().visitor()); };
        // Placed before recentreOnce, because recentre reads the visitor pin's position to decide
        // whether the map has to move.
        place();
        hideNoPosition();
        recentreOnce(place);
        if (mode()) nearestAtReserve();
    } else {
        visitor_->toBack();
        // toBack alone would not hide the pin, because placePins below puts the map behind it
        // again; the position off the screen does.
        visitor_->x = -999;
        showNoPosition(std::nullopt);
    }
    // Comes after the visitor's pin, since ustawPinBluetooth1 brings whatever pin it places to the
    // front; restoreOrder, at the end of placePins, then settles the order.
    placePins();
    if (noPosition_->isVisible != noPositionWas) arrangeBandTexts();
}

// Without a message the text stays as it last was: at first brakOdczytuLokalizacji, later the last
// message that came with a reading.
void GeoMap::showNoPosition(const std::optional<std::string>& message) {
    if (message) noPosition_->setText(*message);
    noPosition_->isVisible = true;
}

void GeoMap::hideNoPosition() { noPosition_->isVisible = false; }

void GeoMap::recentreOnce(const std::function<void()>& place) {
    if (!recentreArmed_) return;
    recentre();
    place();
    recentreArmed_ = false;
}

void GeoMap::recentre() {
    const double W = frame_.W, H = frame_.H;
    const double px = visitor_->x, py = visitor_->y;
    // With W = 720 a pin at x = 700 lies beyond 648, so hx is 700 - 144 = 556 and the map moves
    // left by that much, which brings the pin to 144, a fifth of the width. A pin at 50 gives 50 -
    // 144 = -94, and the map moves right until the pin is at 144 too. From 72 to 648 nothing
    // moves. The clamp below may shorten the move.
    const double hx = (px < 0.1 * W || px > 0.9 * W) ? px - W / 5 : 0;
    const double hy = (py < 0.1 * H || py > 0.9 * H) ? py - H / 5 : 0;
    if (hx == 0 && hy == 0) return;
    frame_.x -= hx;
    frame_.y -= hy;
    frame_.clamp();
    applyFrame();
    placePins();
}

void GeoMap::nearestAtReserve() {
    if (auto bestPoint = najblizszyPunktGPS(points_, gps().visitor())) {
        selected_ = bestPoint;
        select(*bestPoint);
    }
}

void GeoMap::placePins() {
    const double side = std::min(frame_.W, frame_.H);
    for (std::size_t i = 0; i < points_.size(); ++i) {
        sw::Image& grey = *greys_[i];
        sw::Image& red = *reds_[i];
        // The scales depend on the screen and not on the map's zoom, so pins keep their size while
        // the map grows. With a shorter side of 720 a grey pin is 57.6 wide and a red one 63.36.
        ustawSkale(&grey, scaleTo(0.08 * side, grey.width()));
        ustawSkale(&red, scaleTo(0.088 * side, red.width()));
        const TourPoint& p = points_[i];
        if (indoor_) {
            if (p.x && p.y) ustawPinBluetooth1(*map_, grey, *p.x, *p.y);
        } else if (bounds_) {
            ustawPinGPS(*map_, *bounds_, grey, Place("", p.pozSzerokosc, p.pozDlugosc));
        }
        // The red pin follows the grey one even when the point has no position and the grey one
        // has stayed where it was.
        red.x = grey.x;
        red.y = grey.y;
    }
    restoreOrder();
}

void GeoMap::restoreOrder() {
    map_->toBack();
    // The back icon stands on the band (under it, the dark band would all but hide it); the
    // band leaves touches over the icon to it either way.
    for (DisplayObject* o : std::initializer_list<DisplayObject*>{
             zoomIn_.get(), zoomOut_.get(), band_.get(), name_.get(), noPosition_.get(), bar_.back.get()})
        o->toFront();
    // The pins go last, in file order and each red one above its grey one, so that a touch meets
    // the red pin with the listener first.
    for (std::size_t i = 0; i < greys_.size(); ++i) {
        greys_[i]->toFront();
        reds_[i]->toFront();
    }
}

// Dims all the red pins and lights the one of point n, so that exactly one is lit, and writes the
// point's name on the band. A number outside the list changes nothing. Setting selected_ is left
// to the caller.
void GeoMap::select(int n) {
    if (n < 1 || n > static_cast<int>(points_.size())) return;
    for (auto& red : reds_) red->alpha = 0.01;
    reds_[n - 1]->alpha = 1;
    greys_[n - 1]->toFront();
    reds_[n - 1]->toFront();
    name_->setText(points_[n - 1].nazwaPunktu.value_or(""));
    arrangeBandTexts();
}

// The name and the message share the band. Either of them alone stands at band_->y; when both show
// on a band 100 high, the name stands 25 above that and the message 25 below.
void GeoMap::arrangeBandTexts() {
    name_->xScale = 1;
    squeezeToWidth(*name_, 0.8 * widthScale(band_.get()));
    const double quarter = 0.25 * heightScale(band_.get());
    noPosition_->x = name_->x = band_->x;
    noPosition_->y = name_->text().empty() ? band_->y : band_->y + quarter;
    name_->y = noPosition_->isVisible ? band_->y - quarter : band_->y;
}

// ---------------------------------------------------------------------------- touches

bool GeoMap::mapTouch(const TouchEvent& e) {
    if (panelVisible()) return false;
    switch (e.phase) {
        case TouchPhase::Began:
            touches_.down(e.id, e.x, e.y, /*update=*/true);
            // The offset keeps the same spot of the map under the finger: pressed at 300 with the
            // frame at 360 it is -60, and a move to 320 puts the frame at 380, before the clamp. A
            // second finger leaves it alone, as the pinch takes over.
            if (touches_.size() == 1 && !pinch_.pinching) {
                offsetX_ = e.x - frame_.x;
                offsetY_ = e.y - frame_.y;
            }
            startX_ = e.x;
            startY_ = e.y;
            startTime_ = e.time;
            startId_ = e.id;
            startLive_ = true;
            // The map keeps the finger when it passes over a pin or the band.
            sw::platform().stage->setFocus(map_, e.id);
            break;
        case TouchPhase::Moved:
            touches_.move(e.id, e.x, e.y);
            if (touches_.size() == 1 && !pinch_.pinching) {
                // The finger in the table leads; a finger that is not in it (left over from a
                // pinch) moves nothing.
                frame_.x = touches_[0].x - offsetX_;
                frame_.y = touches_[0].y - offsetY_;
                frame_.clamp();
            } else if (touches_.size() >= 2) {
                // Only the sign of the step is used, so a pinch move zooms by one fixed factor
                // however far the fingers went.
                const int zoom = pinch_.step(touches_.spread());
                if (zoom < 0) frame_.zoomOut(kPinchStep);
                if (zoom > 0) frame_.zoomIn(kPinchStep);
            }
            applyFrame();
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            touches_.up(e.id);
            pinch_.release();
            // The fling takes the speed of the touch that ends, from where it began; a touch
            // that ends in the millisecond it began, a cancelled one and one whose start is
            // not the last one seen (a finger left over from a pinch) start none.
            const bool own = startLive_ && startId_ == e.id;
            if (own) startLive_ = false;
            // Counted from the start of the touch, together with the whole distance, so the fling
            // goes by the average speed of the drag: a finger that moves fast and then rests
            // before lifting counts as slow.
            const sw::Millis dt = e.time - startTime_;
            if (e.phase == TouchPhase::Ended && own && dt > 0) {
                fling_.start(e.x - startX_, e.y - startY_, dt, kFlingGain);
                if (flingTimer_) flingTimer_->resume();
            } else {
                fling_.stop();
            }
            // Any release empties the table, so a finger still down after a pinch has to be lifted
            // and set down again before it can drag.
            touches_.clear();
            break;
        }
    }
    map_->toBack();
    refresh();
    return true;
}

void GeoMap::flingStep(sw::Timer& timer) {
    const bool going = fling_.step([this](double vx, double vy) {
        frame_.x += vx;
        frame_.y += vy;
        frame_.clamp();
    });
    // Paused and not cancelled, because mapTouch resumes this same timer for the next fling.
    if (!going) timer.pause();
    applyFrame();
    refresh();
}

bool GeoMap::zoomTouch(const TouchEvent& e, bool in) {
    if (panelVisible()) return false;
    // Only the release zooms. The other phases are still reported as handled, so that a press on
    // the button is not also taken as a drag of the map.
    if (e.phase != TouchPhase::Ended) return true;
    if (in)
        frame_.zoomIn(kButtonStep);
    else
        frame_.zoomOut(kButtonStep);
    applyFrame();
    // The pins follow every movement of the map.
    refresh();
    return true;
}

bool GeoMap::pinTouch(const TouchEvent& e, int n) {
    if (panelVisible()) return false;
    // While mode() is true the choice is left to refresh, and a touch on a pin is taken without
    // effect.
    if (e.phase == TouchPhase::Ended && !mode()) {
        selected_ = n;
        select(n);
    }
    return true;
}

bool GeoMap::bandTouch(const TouchEvent& e) {
    if (panelVisible()) return false;
    // Touches over the back icon stay with the back icon behind the band.
    if (e.x < widthScale(bar_.back.get())) return false;
    auto& stage = *sw::platform().stage;
    switch (e.phase) {
        case TouchPhase::Began:
            bandGivenUp_.erase(e.id);
            stage.setFocus(band_, e.id);
            return true;
        case TouchPhase::Moved:
            if (bandGivenUp_.count(e.id)) return false;
            // A move of exactly 10 units still belongs to the band. At 11, in either direction,
            // the touch gives up its focus and its id is remembered, so that its release does not
            // open the panel.
            if (std::abs(e.x - e.xStart) > kBandSlop || std::abs(e.y - e.yStart) > kBandSlop) {
                bandGivenUp_.insert(e.id);
                stage.setFocus(nullptr, e.id);
                return false;
            }
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (bandGivenUp_.erase(e.id)) return false;
            if (selected_) openPanel(*selected_);
            return true;
    }
    return true;
}

// ---------------------------------------------------------------------------- the panel

void GeoMap::buildPanel(int n) {
    const double W = contentW(), H = contentH();
    const bool landscape = ukladH();
    // The base was fixed in create. From a side of 720 it is 0.14 * 720 = 100.8, which makes the
    // bar 100.8 high in portrait and 50.4 in landscape, while the title's font stays at 0.35 *
    // 100.8 = 35.28 in both.
    const double barH = landscape ? barBase_ / 2 : barBase_;
    const TourPoint& point = points_[n - 1];

    panelBack_->setSize(W, H);
    panelBack_->fill = colour_;
    panelBack_->x = W / 2;
    panelBack_->y = H / 2;
    panelBar_->setSize(W, barH);
    panelBar_->fill = colour_;
    panelBar_->x = W / 2;
    panelBar_->y = barH / 2;

    ustawSkale(panelClose_.get(), scaleTo(barH / 2, panelClose_->height()));
    panelClose_->alpha = 0.6;
    panelClose_->x = 0.05 * W;
    panelClose_->y = barH / 2;

    panelTitle_->setText(point.nazwaPunktu.value_or(""));
    panelTitle_->setFontSize(0.35 * barBase_);
    panelTitle_->xScale = 1;
    panelTitle_->x = 0.10 * W;
    panelTitle_->y = barH / 2;
    // The close icon is half as large in landscape, so three of its widths there take up the same
    // room as one and a half in portrait.
    squeezeToWidth(*panelTitle_, W - widthScale(panelClose_.get()) * (landscape ? 3 : 1.5));

    auto& view = description_.build(*panel_, "map.panel.description", W, H - barH, colour_);
    view.x = W / 2;
    view.y = barH + (H - barH) / 2;
    description_.setText(point.opis.value_or(""), 10, (landscape ? H : W) * 0.05);
}

void GeoMap::openPanel(int n) {
    if (n < 1 || n > static_cast<int>(points_.size())) return;
    buildPanel(n);
    panel_->toFront();
    auto& loop = *sw::platform().loop;
    // A fade-out still running would go on pulling alpha towards 0 against the new transition.
    loop.cancelTransitions(panel_.get());
    loop.transitionTo(panel_, {.alpha = 1.0}, 300);
}

void GeoMap::fadePanel(sw::Millis ms) {
    auto& loop = *sw::platform().loop;
    loop.cancelTransitions(panel_.get());
    loop.transitionTo(panel_, {.alpha = 0.0}, ms);
}

// Going back takes two steps from an open panel: the first call only fades it out, and a call
// after the fade leaves for the explore screen with the site's key. Without a site record there is
// no such key to pass, hence the menu.
void GeoMap::goBack() {
    touches_.clear();
    if (!known_) {
        gotoScreen(nav::menu);
        return;
    }
    if (panelVisible()) {
        fadePanel(100);
        return;
    }
    gotoScreen(nav::geoZwiedz, nav::params(nav::root(key_), nav::sceneName(key_ + "Zwiedz")));
}

// ---------------------------------------------------------------------------- lifecycle

void GeoMap::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    // Nothing was built, so only the way back is wired, and neither the timers nor GPS are
    // started.
    if (!container_) {
        onBackKey([this] { goBack(); });
        return;
    }
    bar_.onBack(*this, [this] { goBack(); });
    onTouch(map_, [this](const TouchEvent& e) { return mapTouch(e); });
    onTouch(zoomIn_, [this](const TouchEvent& e) { return zoomTouch(e, true); });
    onTouch(zoomOut_, [this](const TouchEvent& e) { return zoomTouch(e, false); });
    onTouch(band_, [this](const TouchEvent& e) { return bandTouch(e); });
    for (std::size_t i = 0; i < reds_.size(); ++i)
        onTouch(reds_[i],
                [this, n = static_cast<int>(i) + 1](const TouchEvent& e) { return pinTouch(e, n); });
    onTap(panelBar_, [this] { fadePanel(200); });
    onTap(panelClose_, [this] { fadePanel(200); });

    auto& loop = *sw::platform().loop;
    tick_ = loop.addTimer(
        kTick, 0, [this](sw::Timer&) { refresh(); }, alive_);
    flingTimer_ = loop.addTimer(
        kFlingStep, 0, [this](sw::Timer& t) { flingStep(t); }, alive_);
    flingTimer_->pause();
    if (!indoor_) gps().activate();
}

void GeoMap::willHide(Group& view) {
    AppScreen::willHide(view);
    // The timers' callbacks work on this screen's objects, so they must not fire once it is
    // hidden; shown makes new ones.
    for (auto* t : {&tick_, &flingTimer_}) {
        if (*t) (*t)->cancel();
        t->reset();
    }
    touches_.clear();
    bandGivenUp_.clear();
    startLive_ = false;
    // The same conditions under which shown activated GPS, so that each activation is matched by
    // one deactivation.
    if (known_ && !indoor_ && container_) gps().deactivate();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoMap() {
    // Loading the map switches multi-touch on for the whole app; nothing switches it off.
    if (sw::platform().stage) sw::platform().stage->setMultiTouch(true);
    return std::make_unique<GeoMap>();
}

}  // namespace stenwald
