/*
 * Shows the visitor's position and the distances to the sites, rewritten on a timer. create()
 * makes the texts empty and off the screen, willShow() sets them in a column, and shown() starts
 * the timer and the location service. At each tick refresh() asks the service for the position and
 * either fills the lines or blanks most of them and blinks the position line. The column is spaced
 * by measured line heights, not by current contents, so blank lines do not shift it. willHide()
 * stops the timer, the blinking and the service.
 */
#include "info/geoPraktOdleglosci.hpp"

#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "kit/fit.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

class GeoPraktOdleglosci : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    TextPtr line(Group& view, double size, bool embossed, const std::string& name);
    void place();
    void placeReserve();
    void refresh();
    void goBack();

    HeaderBar bar_;
    TextPtr near_, reserve_, reserveDistance_, position_, heading_;
    std::vector<TextPtr> lines_;  // one per site of the park, in its order
    sw::TimerPtr timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

TextPtr GeoPraktOdleglosci::line(Group& view, double size, bool embossed, const std::string& name) {
    TextPtr t;
    if (embossed) {
        t = newText_1("", size, "fsNormal");
    } else {
        t = sw::Text::create(textOptions("", "roboto", size));
    }
    t->name = name;
    t->anchorX = 0;
    // Off the screen until place() or, for the reserve's distance, placeReserve() moves it in.
    t->x = t->y = -999;
    view.insert(t);
    return t;
}

void GeoPraktOdleglosci::create(Group& view, const Params& params) {
    (void)params;
    sw::platform().stage->setBackground(info::sectionColour());
    info::makeHeader(bar_, view, "odleg", {.key = "Odleglosci", .firstStyle = "fsThin", .factor = 0.45});
    // Sizes fixed now, for every layout of this visit.
    const double big = info::sideFraction(0.045), small = info::sideFraction(0.04);
    near_ = line(view, big, true, "odleg.near");
    reserve_ = line(view, small, false, "odleg.reserve");
    reserveDistance_ = line(view, small, false, "odleg.reserveDistance");
    position_ = line(view, big, true, "odleg.position");
    heading_ = line(view, big, true, "odleg.heading");
    // The order of siteKeys() is a rule here: refresh() uses one index for both the keys and
    // lines_.
    for (const auto& key : siteKeys())
        lines_.push_back(line(view, big, false, "odleg.line." + findSite(key)->shortName()));
}

// The height of a text's lines in its face and size, whatever it shows now (a blank line
// keeps its place).
double lineHeight(const sw::Text& t, int lines = 1) {
    std::string sample = "Ag";
    for (int i = 1; i < lines; ++i) sample += "\nAg";
    if (auto* g = sw::platform().graphics) return g->measureText(sample, t.font(), t.fontSize(), 0, 0).height;
    // Without graphics the height is estimated: size 20 and two lines give 1.2 * 20 * 2 = 48.
    return 1.2 * t.fontSize() * lines;
}

void GeoPraktOdleglosci::willShow(Group& view, const Params& params) {
    (void)view, (void)params;
    sw::platform().stage->setBackground(info::sectionColour());
    bar_.layout();
    place();
}

// Walks y from the centre of one line to the centre of the next, adding half of each height and
// any gap between them. With hNear 30 and hReserve 20, the reserve line stands 25 below the near
// line.
void GeoPraktOdleglosci::place() {
    const double left = 0.02 * contentW();
    const double hNear = lineHeight(*near_), hReserve = lineHeight(*reserve_),
                 hPosition = lineHeight(*position_, 2), hHeading = lineHeight(*heading_),
                 hLine = lineHeight(lines_.empty() ? *heading_ : *lines_.front());
    // For a bar centred at 50 and 100 high this is 250, one and a half bar heights below its lower
    // edge.
    double y = bar_.bar->y + 2 * heightScale(bar_.bar.get());
    near_->y = y;
    y += (hNear + hReserve) / 2;
    reserve_->y = y;
    // A whole reserve line serves as the gap before the two-line position: heights 20 and 60 give
    // 10 + 20 + 30 = 60.
    y += hReserve / 2 + hReserve + hPosition / 2;
    position_->y = y;
    y += hPosition / 2 + hHeading + hHeading / 2;
    heading_->y = y;
    y += (hHeading + hLine) / 2;
    for (auto& l : lines_) {
        l->y = y;
        y += hLine;
    }
    for (auto* t : {near_.get(), reserve_.get(), position_.get(), heading_.get()}) t->x = left;
    for (auto& l : lines_) l->x = left;
    placeReserve();
}

// Called after each refresh as well as at layout, because the distance stands beside the name and
// the name's width changes with its text. The squeeze comes first, so that the distance is placed
// from the final width.
void GeoPraktOdleglosci::placeReserve() {
    squeezeToWidth(*reserve_, 0.65 * widthScale(bar_.bar.get()));
    ustawObiektObok2(reserve_.get(), reserveDistance_.get(), "P");
    // A space's width between the name and its distance, so that they do not run together.
    reserveDistance_->x += 0.3 * reserveDistance_->fontSize();
}

void GeoPraktOdleglosci::refresh() {
    auto& loop = *sw::platform().loop;
    const Place visitor = gps().visitor();
    if (visitor.known()) {
        near_->setText(tr("JestesWPoblizu"));
        // A fade left from a tick without a position would go on changing alpha, so it is
        // cancelled before alpha returns to 1.
        loop.cancelTransitions(position_.get());
        position_->setText(info::positionLine(*visitor.latitude, *visitor.longitude));
        position_->alpha = 1;
        heading_->setText(tr("Odleglosci") + ":");
        // The places follow the visitor in the park's order, as the lines do.
        const auto& places = gps().miejscaGPS();
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lines_[i]->setText(tr(findSite(siteKeys()[i])->fullNameKey) + ":  " +
                               Gps::distancetx(visitor, places.at(i + 1)));
        const info::NearestReserve nearest = info::nearestReserve(visitor);
        reserve_->setText(nearest.textKey.empty() ? "" : tr(nearest.textKey));
        reserveDistance_->setText(nearest.distance);
    } else {
        // Reading: the list and the near line go blank, the position line blinks; the
        // near-reserve line keeps what it showed.
        near_->setText("");
        heading_->setText("");
        for (auto& l : lines_) l->setText("");
        position_->setText(tr("MojaLokalizacja") + tr("Odczyt"));
        loop.cancelTransitions(position_.get());
        // Fades towards the opposite end: from exactly 1 down to 0, from any other value up to 1.
        // At 800 the fade is shorter than the timer's 1000, so one full blink takes two ticks.
        loop.transitionTo(position_, {.alpha = position_->alpha == 1 ? 0.0 : 1.0}, 800);
    }
    placeReserve();
}

void GeoPraktOdleglosci::goBack() { sw::platform().screens->gotoScreen(nav::geoPraktyczne, efekt2Options()); }

void GeoPraktOdleglosci::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [this] { goBack(); });
    timer_ = sw::platform().loop->addTimer(
        1000, 0, [this](sw::Timer&) { refresh(); }, alive_);
    gps().activate();
}

void GeoPraktOdleglosci::willHide(Group& view) {
    AppScreen::willHide(view);
    // The timer is cancelled before the transition, so that no further tick can start another
    // fade.
    if (timer_) timer_->cancel();
    timer_.reset();
    sw::platform().loop->cancelTransitions(position_.get());
    gps().deactivate();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoPraktOdleglosci() { return std::make_unique<GeoPraktOdleglosci>(); }

}  // namespace stenwald
