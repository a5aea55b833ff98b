/*
 * Walks the visitor through a site's tour, one point at a time, with its picture, name and
 * description. The number of the current point is kept per site in the shared explore state,
 * outside the screen, so it outlasts the view. The arrows change it by hand; in the automatic mode
 * a timer picks the nearest point, by beacons indoors and by location elsewhere. Both ways end in
 * makeCurrent, which stores the number and redraws. Creation loads the points and builds the
 * objects, layout places them before each showing, and the timer and location service run only
 * between shown and willHide.
 */
#include "site/geoZwiedz.hpp"

#include <algorithm>

#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "kit/header_bar.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "site/bluetooth.hpp"
#include "site/explore_state.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;
using sw::ScrollViewPtr;

class GeoZwiedz : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    bool readRoot(const Params& params);
    // Dereferences the lookup unchecked, so call it only after readRoot has returned true.
    const SiteRecord& site() const { return *findSite(key_); }
    // The tour point last shown at this site (absent before the first visit of its tour).
    std::optional<int> kept() const;
    int pointCount() const { return static_cast<int>(points_.size()); }
    // The number to show, from 1 to the number of points, or nothing when no tour was loaded.
    // Callers index points_ and pictures_ with it less one.
    std::optional<int> current();
    // A mode not yet set in the explore state counts as off. The state is shared and not per site,
    // so the choice carries over to other sites.
    bool mode() const { return exploreState().czyZwiedzajZGPS.value_or(false); }

    void layout();
    void placePortrait(double W, double H);
    void placeLandscape(double W, double H);
    void placeOnBands();
    void showCurrent();
    void rebuildDescription(const std::string& text);
    void setLook();

    void step(int delta);
    void tapPicture();
    void toggleMode();
    void refuseMode(const std::string& message);
    void pickNearest();
    void makeCurrent(int n);
    void goBack();

    std::string key_;
    bool known_ = false;  // the site key names a site record
    // Chooses the source of the position: beacon readings when true, the location service when
    // false.
    bool indoor_ = false;
    bool firstShow_ = true;  // no showing since the view was built
    Color colour_;
    TourPoints points_;

    HeaderBar bar_;
    ImagePtr nameBand_, chooseBand_, left_, right_, mapTile_, modeRow_;
    // One picture for each entry of points_, in the same order, so that one index serves both.
    std::vector<ImagePtr> pictures_;
    TextPtr name_, choose_, modeLabel_;
    sw::SwitchPtr checkbox_;
    // Panels are rebuilt into this group, which enters the view ahead of the bands. A new panel
    // therefore does not land behind them in the view's order of children.
    sw::GroupPtr descriptionHolder_;
    LongTextPanel description_{*this};
    sw::TimerPtr timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Called by create and again by willShow. Without a root parameter the earlier key stays, and
// known_ then tells goBack whether there is a site screen to return to.
bool GeoZwiedz::readRoot(const Params& params) {
    if (auto root = nav::read(params, nav::root)) key_ = *root;
    const SiteRecord* record = findSite(key_);
    known_ = record != nullptr;
    if (!known_) {
        consoleLine("geoZwiedz: no site record for \"" + key_ + "\"");
        return false;
    }
    indoor_ = record->indoor;
    colour_ = record->bgrdColor;
    return true;
}

std::optional<int> GeoZwiedz::kept() const {
    auto& kept = exploreState().geoZwiedzajAktObiekt;
    auto it = kept.find(key_);
    if (it == kept.end()) return std::nullopt;
    return it->second;
}

std::optional<int> GeoZwiedz::current() {
    auto n = kept();
    // The test for an empty tour has to come first, since std::clamp is undefined when the upper
    // bound, here 0, lies below the lower one.
    if (!n || points_.empty()) return std::nullopt;
    // A number kept from a tour file with more points (not expected) is taken to the last.
    return std::clamp(*n, 1, pointCount());
}

void GeoZwiedz::create(Group& view, const Params& params) {
    firstShow_ = true;
    if (!readRoot(params)) return;
    auto loaded = wczytajPunkty(site().punktyOpisy);
    // A tour that is missing or empty is reported but does not stop the screen: the bands are
    // still built, and current() then gives nothing, which leaves the arrows and pictures without
    // effect.
    if (loaded && !loaded->empty()) {
        points_ = std::move(*loaded);
    } else {
        sw::platform().alerts->show(tr("Blad"), "Error file " + site().punktyOpisy, {"OK"});
    }
    // The first visit starts at point 1; a number already kept is left alone, so the visitor
    // returns to where the tour was left.
    if (!kept()) exploreState().geoZwiedzajAktObiekt[key_] = 1;

    const SiteRecord& s = site();
    auto [t1, t2] = trPair(s.titleKey);
    // A title of two parts is a thin and a bold text; a title of one part is one bold word.
    bar_.create(view, {.kind = HeaderBarOptions::Kind::Column,
                       .picture = s.geoZwiedzPusty,
                       .name = "zwiedz",
                       .title = t1,
                       .title2 = t2,
                       .titleStyle = t2.empty() ? "fsBold" : "fsThin",
                       .titleOfLaidOutHeight = true});

    descriptionHolder_ = Group::create();
    view.insert(descriptionHolder_);

    nameBand_ = picture(view, s.geoZwiedzPusty, "zwiedz.nameBand");
    const double size = LongTextPanel::textSize();
    name_ = text(view, "", size, "fsNormal", "zwiedz.name");
    for (std::size_t i = 0; i < points_.size(); ++i) {
        pictures_.push_back(
            picture(view, points_[i].picturePath(), "zwiedz.picture." + std::to_string(i + 1)));
        // The pictures lie on one another in the same place; all start invisible and showCurrent
        // reveals one.
        pictures_.back()->alpha = 0;
    }
    chooseBand_ = picture(view, s.geoZwiedzPusty, "zwiedz.chooseBand");
    choose_ = text(view, tr("WybierzObiekt"), size, "fsNormal", "zwiedz.choose");
    left_ = picture(view, globals.lewo, "zwiedz.left");
    right_ = picture(view, globals.prawo, "zwiedz.right");
    mapTile_ = picture(view, globals.cenZwiedzMapka3, "zwiedz.mapTile");
    modeRow_ = picture(view, s.geoZwiedzPusty, "zwiedz.mode");
    modeLabel_ =
        text(view, tr(indoor_ ? "zwiedzajZBLE" : "zwiedzajZGPS"), size, "fsNormal", "zwiedz.modeLabel");
    // Makes x the left edge of the label, so that placeOnBands can start it at 5 percent of the
    // row's width whatever the length of the translation.
    modeLabel_->anchorX = 0;

    if (!exploreState().czyZwiedzajZGPS) exploreState().czyZwiedzajZGPS = false;
    sw::SwitchOptions o;
    o.style = sw::SwitchStyle::Checkbox;
    o.id = "zwiedzajZGPS";
    o.initialSwitchState = mode();
    o.onPress = [this](sw::Switch&) { toggleMode(); };
    checkbox_ = sw::Switch::create(o);
    checkbox_->name = "zwiedz.checkbox";
    // Parked off the screen until placeOnBands gives it its place in the row.
    checkbox_->x = checkbox_->y = -999;
    view.insert(checkbox_);
}

void GeoZwiedz::willShow(Group& view, const Params& params) {
    (void)view;
    if (!readRoot(params) || !bar_.bar) return;
    // nrObrazka is a parameter of the navigation that built this view (each visit builds the
    // screen anew). A reload after a turn comes with the same parameters again, and must not
    // take the visitor back from the point walked to since.
    if (firstShow_) {
        auto n = nav::read(params, nav::nrObrazka);
        // A number outside the tour is ignored and the kept point stays. With no points the count
        // is 0, so no number passes.
        if (n && *n >= 1 && *n <= pointCount()) exploreState().geoZwiedzajAktObiekt[key_] = *n;
    }
    firstShow_ = false;
    layout();
}

// The order matters: scales are set before the placing methods stretch them, the bands are placed
// before the texts and arrows that sit on them, and showCurrent comes last because it measures the
// scaled pictures.
void GeoZwiedz::layout() {
    auto& stage = *sw::platform().stage;
    const double W = stage.contentWidth(), H = stage.contentHeight();
    stage.setBackground(colour_);
    // The header band at the top left, its back icon and title on it.
    bar_.layout();
    for (auto* p : {nameBand_.get(), chooseBand_.get(), mapTile_.get(), modeRow_.get()})
        ustawSkaleEkranUklad(p);
    for (auto& p : pictures_) ustawSkaleEkranUklad(p.get());
    // The arrows are drawn at the scale of the bands they sit on.
    ustawSkaleZObiektu(chooseBand_.get(), left_.get());
    // The arrows take the band's scale before the band is stretched to fill the screen, so that
    // stretch does not distort them.
    ustawSkaleZObiektu(chooseBand_.get(), right_.get());
    // Done before the heights are added up, so the extra 2 percent counts in the tile's share and
    // the column still ends at the screen's edge.
    mapTile_->yScale *= 1.02;

    if (ukladH())
        placeLandscape(W, H);
    else
        placePortrait(W, H);
    placeOnBands();
    showCurrent();
}

void GeoZwiedz::placePortrait(double W, double H) {
    (void)W;
    // The pictures, the choose band, the map tile and the mode row share the lower half of
    // the screen to the last unit.
    DisplayObject* first = pictures_.empty() ? nullptr : pictures_.front().get();
    const double sum = heightScale(first) + heightScale(chooseBand_.get()) + heightScale(mapTile_.get()) +
                       heightScale(modeRow_.get());
    if (sum > 0) {
        // With a height of 1000 and a sum of 800, f is 0.625 and the block fills exactly 500. The
        // name band is not part of it.
        const double f = (H / 2) / sum;
        for (auto& p : pictures_) p->yScale *= f;
        for (auto* p : {chooseBand_.get(), mapTile_.get(), modeRow_.get()}) p->yScale *= f;
    }
    // The 0.35 must match the panel height in rebuildDescription, or the name band would overlap
    // the description or leave a gap.
    const double descriptionBottom = heightScale(bar_.bar.get()) + 0.35 * H;
    nameBand_->x = bar_.bar->x;
    nameBand_->y = descriptionBottom + heightScale(nameBand_.get()) / 2;
    // The lower block starts at half the screen's height (where the name band ends).
    double top = H / 2;
    const double picH = heightScale(first);
    for (auto& p : pictures_) {
        p->x = bar_.bar->x;
        p->y = top + picH / 2;
    }
    // The pictures share one slot, so their height is added once and not once per picture.
    top += picH;
    for (auto* p : {chooseBand_.get(), mapTile_.get(), modeRow_.get()}) {
        p->x = widthScale(p) / 2;
        p->y = top + heightScale(p) / 2;
        top += heightScale(p);
    }
}

void GeoZwiedz::placeLandscape(double W, double H) {
    (void)W;
    DisplayObject* first = pictures_.empty() ? nullptr : pictures_.front().get();
    const double sum = heightScale(nameBand_.get()) + heightScale(first) + heightScale(chooseBand_.get()) +
                       heightScale(mapTile_.get()) + heightScale(modeRow_.get());
    if (sum > 0) {
        // Here the name band shares the stretch as well. With a height of 750, a header of 75 and
        // a sum of 900, f is 0.75 and the column fills the 675 units below the header's height.
        const double f = (H - heightScale(bar_.bar.get())) / sum;
        for (auto& p : pictures_) p->yScale *= f;
        for (auto* p : {nameBand_.get(), chooseBand_.get(), mapTile_.get(), modeRow_.get()}) p->yScale *= f;
    }
    // Right column on the bottom edge, from the bottom up.
    obiektDoEkranu(modeRow_.get(), "PD");
    ustawObiektObok(modeRow_.get(), mapTile_.get(), "G");
    ustawObiektObok(mapTile_.get(), chooseBand_.get(), "G");
    const double picH = heightScale(first);
    for (auto& p : pictures_) {
        p->x = chooseBand_->x;
        // Positions are centres, so the distance is half of both heights: a band at 500 that is 40
        // high and a picture 200 high put the picture's centre at 380.
        p->y = chooseBand_->y - (heightScale(chooseBand_.get()) + picH) / 2;
    }
    nameBand_->x = chooseBand_->x;
    nameBand_->y =
        chooseBand_->y - heightScale(chooseBand_.get()) / 2 - picH - heightScale(nameBand_.get()) / 2;
    // Left column: the header band (laid out first), the description under it.
}

void GeoZwiedz::placeOnBands() {
    // Assumes an object whose x is its centre, which holds for the bands but not for modeLabel_.
    auto leftEdge = [](const DisplayObject* o) { return o->x - widthScale(o) / 2; };
    name_->x = nameBand_->x;
    name_->y = nameBand_->y;
    choose_->x = chooseBand_->x;
    choose_->y = chooseBand_->y;
    const double cw = widthScale(chooseBand_.get());
    // The arrows sit symmetrically near the ends: on a band 400 wide starting at 0, their centres
    // are at 20 and 380.
    left_->x = leftEdge(chooseBand_.get()) + 0.05 * cw;
    right_->x = leftEdge(chooseBand_.get()) + 0.95 * cw;
    left_->y = right_->y = chooseBand_->y;

    const double rw = widthScale(modeRow_.get());
    modeLabel_->x = leftEdge(modeRow_.get()) + 0.05 * rw;
    modeLabel_->y = modeRow_->y;
    checkbox_->x = leftEdge(modeRow_.get()) + 0.9 * rw;
    checkbox_->y = modeRow_->y;
}

// Redraws everything that depends on the current point, so it runs after each change of the number
// and at the end of each layout.
void GeoZwiedz::showCurrent() {
    auto n = current();
    if (!n) {
        // No tour: an empty description area and both arrows inactive.
        rebuildDescription("");
        setLook();
        return;
    }
    for (auto& p : pictures_) p->alpha = 0;
    // Numbers count from 1 and the vector from 0: point 3 is pictures_[2].
    pictures_[*n - 1]->alpha = 1;

    const TourPoint& point = points_[*n - 1];
    name_->setText(point.nazwaPunktu.value_or(""));
    // Has to follow setText, since the squeeze depends on the width of the new name.
    squeezeToWidth(*name_, widthScale(pictures_.front().get()));

    rebuildDescription(point.opis.value_or(""));
    setLook();
}

// Builds a new panel each time and returns it to the top, so a long text does not open at the
// place where the previous one was left. Landscape gives it the left half below the header,
// portrait 35 percent of the height.
void GeoZwiedz::rebuildDescription(const std::string& opis) {
    const double W = contentW(), H = contentH();
    auto& panel = description_.build(*descriptionHolder_, "zwiedz.description", ukladH() ? W / 2 : W,
                                     ukladH() ? H - heightScale(bar_.bar.get()) : 0.35 * H, colour_);
    ustawObiektObok(bar_.bar.get(), &panel, "D");
    description_.setText(opis);
    panel.scrollToTop(1000);
}

// Changes only the appearance. The arrows stay connected to their taps, so step repeats the same
// conditions itself.
void GeoZwiedz::setLook() {
    const double dim = globals.alphaNieaktywny;
    auto n = current();
    left_->alpha = (!n || *n == 1 || mode()) ? dim : 1;
    right_->alpha = (!n || *n == pointCount() || mode()) ? dim : 1;
    choose_->alpha = mode() ? dim : 1;
}

void GeoZwiedz::step(int delta) {
    auto n = current();
    if (!n || mode()) return;
    const int next = *n + delta;
    // The tour does not wrap round: from point 5 of 5 a step forward gives 6 and is dropped.
    if (next < 1 || next > pointCount()) return;
    makeCurrent(next);
}

void GeoZwiedz::makeCurrent(int n) {
    exploreState().geoZwiedzajAktObiekt[key_] = n;
    showCurrent();
}

void GeoZwiedz::tapPicture() {
    auto n = current();
    if (!n) return;
    const std::string full = points_[*n - 1].fullPicturePath();
    // The panorama list is searched for the path without its leading folder: "galeria/a.jpg" is
    // looked up as "a.jpg".
    const std::string base = full.substr(std::string("galeria/").size());
    const bool panorama = globals.listaPanoram.find(base) != std::string::npos;
    gotoScreen(panorama ? nav::geoGaleriaPanorama : nav::geoObrazek,
               nav::params(nav::root(key_), nav::sceneName(nav::geoZwiedz), nav::nazwaObrazka(full),
                           nav::nrObrazka(*n)));
}

void GeoZwiedz::toggleMode() {
    // Derives the new state from the stored mode and not from what the box shows. A tap on the box
    // has already flipped it and a tap on the row has not, yet both end in the same state.
    checkbox_->setState(!mode());
    exploreState().czyZwiedzajZGPS = checkbox_->isOn();
    // Only switching on can be refused, because mode() already holds the new value here. Indoors a
    // message in the beacon reading refuses it, elsewhere an unknown position does.
    if (indoor_) {
        auto reading = odczytUrzadzen();
        if (reading.message && mode()) refuseMode(*reading.message);
    } else if (mode() && !gps().positionKnown()) {
        refuseMode(tr("BladGPS"));
    }
    // Follows the possible refusal, so the arrows show the mode that was finally kept.
    setLook();
    // Picks a point at once, without waiting for the next run of the timer.
    if (mode()) pickNearest();
}

// Puts back both the box and the stored mode; changing only one would leave them disagreeing until
// the next tap.
void GeoZwiedz::refuseMode(const std::string& message) {
    checkbox_->setState(false);
    exploreState().czyZwiedzajZGPS = false;
    sw::platform().alerts->show(tr("Blad"), message, {"OK"});
}

void GeoZwiedz::pickNearest() {
    if (points_.empty()) return;
    auto n = current();
    if (indoor_) {
        auto reading = odczytUrzadzen();
        // Without a list of devices the current point stays, so a failed reading during the tour
        // neither changes the screen nor raises an alert.
        if (!reading.isDeviceList()) return;
        auto found = znajdzNajblizszyPunktBluetooth(points_, *reading.result);
        // Redraws only for a different point. Otherwise every run of the timer would rebuild the
        // description and scroll it back to the top while the visitor reads.
        if (found && found != n) makeCurrent(*found);
        return;
    }
    if (!gps().positionKnown()) return;
    const auto bestPoint = najblizszyPunktGPS(points_, gps().visitor());
    if (bestPoint && bestPoint != n && mode()) makeCurrent(*bestPoint);
}

void GeoZwiedz::goBack() {
    // An unknown key would lead to a site screen with nothing on it, so the menu is the way out.
    if (!known_) {
        gotoScreen(nav::menu);
        return;
    }
    gotoScreen(nav::geoObiekt, nav::params(nav::root(key_), nav::sceneName(key_)));
}

void GeoZwiedz::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    if (!bar_.bar) {
        onBackKey([this] { goBack(); });
        return;
    }
    bar_.onBack(*this, [this] { goBack(); });
    onTap(left_, [this] { step(-1); });
    onTap(right_, [this] { step(+1); });
    onTap(mapTile_, [this] { gotoScreen(nav::geoMap, nav::params(nav::root(key_), nav::sceneName("geoZwiedzMap"))); });
    // The row and its check box: a tap on the check box is the check box's own (it toggles
    // itself and calls toggleMode), so the row leaves it alone.
    registrations_ += modeRow_->addTapListener([this](const sw::TapEvent& e) {
        if (checkbox_->hitTest(e.x, e.y)) return false;
        toggleMode();
        return true;
    });
    for (auto& p : pictures_) onTap(p, [this] { tapPicture(); });

    // Runs in both modes and tests the mode on each run, so switching the mode needs no starting
    // or stopping of the timer.
    timer_ = sw::platform().loop->addTimer(
        1000, 0,
        [this](sw::Timer&) {
            if (mode()) pickNearest();
        },
        alive_);
    if (!indoor_) gps().activate();
}

void GeoZwiedz::willHide(Group& view) {
    AppScreen::willHide(view);
    if (timer_) timer_->cancel();
    timer_.reset();
    // The conditions mirror those under which shown activates the location service, so a screen
    // that never activated it does not deactivate it.
    if (known_ && !indoor_ && bar_.bar) gps().deactivate();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoZwiedz() { return std::make_unique<GeoZwiedz>(); }

}  // namespace stenwald
