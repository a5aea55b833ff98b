/*
 * Builds the practical section's menu: bars and tiles with texts on them, a box with one
 * curiosity, and taps that lead to the section's other screens. create() makes the pictures and
 * their texts and draws the curiosity. willShow() scales the pictures, places them one from
 * another, and then has placeTexts() read their final places; the box's content and the compass
 * are made anew there. shown() gives a picture and the texts on it the same tap and turns the
 * location service on, and willHide() turns it off.
 */
#include "info/geoPraktyczne.hpp"

#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "kit/header_bar.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "kit/two_part_text.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;

class GeoPraktyczne : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void willHide(Group& view) override;

private:
    TwoPartText pair(Group& view, const std::string& key, double size, const std::string& name,
                     bool byLanguage);
    void layoutBox(Group& view, double width, double height);
    void placeTexts();
    void go(const std::string& screen);

    info::Curiosities curiosities_;
    HeaderBar bar_;
    ImagePtr titleBar_, czyWiesz_, more_, geologia_, coZwiedzic_, odleglosci_, dots_, kompas_;
    TwoPartText title_, more2_, geologia2_, coZwiedzic2_;
    TextPtr czyWieszText_, odleglosciText_;
    LongTextPanel box_{*this};
};

TwoPartText GeoPraktyczne::pair(Group& view, const std::string& key, double size, const std::string& name,
                                bool byLanguage) {
    // The title's weights follow the language ("PRACTICAL " bold in English); the other pairs
    // are thin, then bold.
    const bool boldFirst = byLanguage && globals.language == "en";
    return TwoPartText::fromKey(view, key, size, name, boldFirst ? "fsBold" : "fsThin",
                                boldFirst ? "fsThin" : "fsBold");
}

void GeoPraktyczne::create(Group& view, const Params& params) {
    (void)params;
    if (!curiosities_.load()) info::Curiosities::showLoadError();
    // Drawn once per build: layoutBox() reads the same curiosity at each layout, so turning the
    // screen does not change it.
    curiosities_.wylosujCiekawostke();

    bar_.create(view, {.kind = HeaderBarOptions::Kind::Column,
                       .picture = globals.geoNagCzarny,
                       .name = "prakt",
                       .withBackIcon = false});
    titleBar_ = picture(view, globals.praktNazwa, "prakt.titleBar");
    czyWiesz_ = picture(view, globals.praktPuste, "prakt.czyWiesz");
    more_ = picture(view, globals.praktPuste, "prakt.more");
    geologia_ = picture(view, globals.praktGeologia, "prakt.geologia");
    coZwiedzic_ = picture(view, globals.praktCoZwiedzic, "prakt.coZwiedzic");
    odleglosci_ = picture(view, globals.praktOdleg, "prakt.odleglosci");
    dots_ = picture(view, globals.trzykropkiBiale, "prakt.dots");

    // Sizes come from the title bar before it is scaled and are not recomputed at a new layout: a
    // bar 100 high gives 40 on the bars and 32 on the tiles.
    const double s = 0.4 * titleBar_->height();
    title_ = pair(view, "geoPraktyczneMText", s, "prakt.title", true);
    czyWieszText_ = text(view, tr("CzyWiesz"), s, "fsThin", "prakt.czyWiesz.text", true);
    more2_ = pair(view, "WiecejCiekawostek", s, "prakt.more", false);
    geologia2_ = pair(view, "GeologiaDravna", 0.8 * s, "prakt.geologia", false);
    coZwiedzic2_ = pair(view, "CoZwiedzic", 0.8 * s, "prakt.coZwiedzic", false);
    odleglosciText_ = text(view, tr("Odleglosci"), 0.8 * s, "fsBold", "prakt.odleglosci.text", true);
}

void GeoPraktyczne::willShow(Group& view, const Params& params) {
    (void)params;
    // An unreadable list is reported at every showing, as at the build.
    if (curiosities_.failed()) info::Curiosities::showLoadError();
    auto& stage = *sw::platform().stage;
    stage.setBackground(Color{0, 0, 0, 1});
    const double W = contentW(), H = contentH();
    bar_.layout();
    const DisplayObject* header = bar_.bar.get();
    // Scaling comes before placing, because the calls below put an object next to another and
    // depend on the sizes of both. The dots are not in this list: they are scaled later from the
    // finished more_ bar.
    for (auto* p : {titleBar_.get(), czyWiesz_.get(), more_.get(), geologia_.get(), coZwiedzic_.get(),
                    odleglosci_.get()})
        ustawSkaleEkranUklad(p);

    ustawObiektObok(header, titleBar_.get(), "D");
    ustawObiektObok(titleBar_.get(), czyWiesz_.get(), "D");
    // Portrait is a single column. Each object takes its place from the one before it, so the
    // order of these calls cannot be changed freely.
    if (!ukladH()) {
        layoutBox(view, W, 0.2 * H);
        ustawObiektObok(czyWiesz_.get(), box_.view(), "D");
        ustawObiektObok(box_.view(), more_.get(), "D");
        ustawObiektObok(more_.get(), geologia_.get(), "D");
        ustawObiektObok(geologia_.get(), coZwiedzic_.get(), "D");
        ustawObiektObok(coZwiedzic_.get(), odleglosci_.get(), "D");
    } else {
        // In landscape the box gets the height that the header and the three bars leave: 600 with
        // four heights of 60 gives 360. The sum therefore needs their scaled heights.
        const double taken = heightScale(header) + heightScale(titleBar_.get()) +
                             heightScale(czyWiesz_.get()) + heightScale(more_.get());
        layoutBox(view, W / 2, H - taken);
        ustawObiektObok(czyWiesz_.get(), box_.view(), "D");
        ustawObiektObok(box_.view(), more_.get(), "D");
        // The tiles are chained the other way round from portrait: odleglosci_ is set against the
        // screen's edge first, then coZwiedzic_ goes above it and geologia_ above that. From top
        // to bottom the order stays the same in both layouts.
        obiektDoEkranu(odleglosci_.get(), "PD");
        ustawObiektObok(odleglosci_.get(), coZwiedzic_.get(), "G");
        ustawObiektObok(coZwiedzic_.get(), geologia_.get(), "G");
    }
    // The texts take their coordinates from the bars and tiles, so this has to follow the last
    // placing.
    placeTexts();

    // The compass, made anew at each layout: 0.6 of the tile's natural height, 35 % of the
    // tile's width right of its centre, turned 25 degrees clockwise.
    if (kompas_) kompas_->removeSelf();
    // The new object carries no tap yet; shown() adds one, so the compass has to exist by then.
    kompas_ = picture(view, globals.praktKompas, "prakt.kompas");
    scaleToHeight(kompas_.get(), 0.6 * odleglosci_->height());
    kompas_->x = odleglosci_->x + 0.35 * widthScale(odleglosci_.get());
    kompas_->y = odleglosci_->y;
    kompas_->rotation = 25;

    // The three dots at the right end of the more-curiosities bar, turned upright.
    scaleToHeight(dots_.get(), 0.5 * heightScale(more_.get()));
    dots_->x = more_->x + 0.45 * widthScale(more_.get());
    dots_->y = more_->y + 0.1 * heightScale(more_.get());
    dots_->rotation = 90;
    // The dots were inserted in create() before the texts, the box and the compass, and would
    // otherwise be drawn beneath them wherever they overlap.
    dots_->toFront();
}

void GeoPraktyczne::layoutBox(Group& view, double width, double height) {
    auto& panel = box_.build(view, "prakt.box", width, height, info::sectionColour());
    sw::TextOptions o =
        textOptions(curiosities_.text().value_or("..."), "robotoThin", info::sideFraction(0.05));
    // No height is set, so a long curiosity is not cut and the panel can scroll through it.
    o.width = 0.97 * width;
    auto t = sw::Text::create(o);
    t->name = "prakt.box.text";
    t->anchorX = 0;
    t->anchorY = 0;
    // Roughly half of the 3 % that the text leaves free: in a box 1000 wide the text is 970 wide
    // and starts at 14.55, with 15.45 left on the right.
    t->x = 0.015 * o.width;
    t->y = 0;
    panel.insert(t);
}

void GeoPraktyczne::placeTexts() {
    // One limit for the four pairs, taken from the title bar even for those on tiles. The two
    // single texts are not fitted.
    const double W = 0.75 * widthScale(titleBar_.get());
    auto onBar = [](const ImagePtr& bar, const TextPtr& first, double from, double below) {
        first->x = bar->x - from * widthScale(bar.get());
        first->y = bar->y + below * heightScale(bar.get());
    };
    auto placePair = [&](const ImagePtr& bar, TwoPartText& p, double from, double below) {
        // Fitted before placing, because the second half is put beside the first and depends on
        // its final width.
        p.fit(W);
        onBar(bar, p.first, from, below);
        ustawObiektObok2(p.first.get(), p.second.get(), "P");
    };
    placePair(titleBar_, title_, 0.47, 0);
    onBar(czyWiesz_, czyWieszText_, 0.47, 0);
    placePair(more_, more2_, 0.47, 0);
    placePair(geologia_, geologia2_, 0.45, 0.25);
    placePair(coZwiedzic_, coZwiedzic2_, 0.45, 0.25);
    onBar(odleglosci_, odleglosciText_, 0.45, 0);
}

void GeoPraktyczne::go(const std::string& screen) {
    sw::platform().screens->gotoScreen(screen, efekt2Options());
}

void GeoPraktyczne::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [this] { go(nav::menu); });
    // The texts lie over the bar as objects of their own, so they get the same handler; a tap on
    // the words then leads to the same screen as one on the picture.
    for (const auto& o :
         std::initializer_list<std::shared_ptr<sw::DisplayObject>>{more_, more2_.first, more2_.second, dots_})
        onTap(o, [this] { go(nav::geoPraktCiekawostka); });
    for (const auto& o : std::initializer_list<std::shared_ptr<sw::DisplayObject>>{
             geologia_, geologia2_.first, geologia2_.second})
        onTap(o, [this] { go(nav::geoGeologiaDravna); });
    for (const auto& o : std::initializer_list<std::shared_ptr<sw::DisplayObject>>{
             coZwiedzic_, coZwiedzic2_.first, coZwiedzic2_.second})
        onTap(o, [this] { go(nav::geoPraktCoZwiedzic); });
    // kompas_ is replaced at each layout, so the tap has to be set on the object that the latest
    // willShow() made.
    for (const auto& o :
         std::initializer_list<std::shared_ptr<sw::DisplayObject>>{odleglosci_, odleglosciText_, kompas_})
        onTap(o, [this] { go(nav::geoPraktOdleglosci); });
    // Nothing here reads the position. The call is paired with deactivate() in willHide(), and
    // both have to stay together or the activation would outlast the showing.
    gps().activate();
}

void GeoPraktyczne::willHide(Group& view) {
    AppScreen::willHide(view);
    gps().deactivate();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoPraktyczne() { return std::make_unique<GeoPraktyczne>(); }

}  // namespace stenwald
