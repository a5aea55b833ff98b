/*
 * Shows one curiosity in a box and replaces it when a touch on a second scroll view ends. create()
 * loads the list and makes the first draw. willShow() rebuilds the box and the pull area for the
 * current orientation from the curiosity already drawn, so a new layout does not change the text.
 * After that the scroll listener calls draw(), which writes into the text object that layoutBox()
 * left in text_. afterHidden() drops the pull area, and the next willShow() makes another.
 */
#include "info/geoPraktCiekawostka.hpp"

#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

// What the box shows while nothing was drawn.
constexpr const char* kNothingDrawn = "Move Up to Scroll";

class GeoPraktCiekawostka : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;
    void afterHidden(Group& view) override;

private:
    void layoutBox(Group& view, double width, double height);
    void layoutPull(Group& view, double width, double height);
    void draw();
    // Without arguments this is the text for the box, not the screen event of the same name: the
    // parameters pick the overload.
    std::string shown() const { return curiosities_.text().value_or(kNothingDrawn); }

    info::Curiosities curiosities_;
    HeaderBar bar_;
    sw::ImagePtr czyWieszBar_;
    TextPtr czyWiesz_, text_;
    LongTextPanel box_{*this};
    sw::ScrollViewPtr pull_;
};

void GeoPraktCiekawostka::create(Group& view, const Params& params) {
    (void)params;
    if (!curiosities_.load()) info::Curiosities::showLoadError();
    curiosities_.wylosujCiekawostke();
    info::makeHeader(bar_, view, "ciekawostka",
                     {.key = "CiekawostkiGeologiczne", .boldFirstInEnglish = true, .factor = 0.4});
    czyWieszBar_ = picture(view, globals.nagUniwersal, "ciekawostka.bar");
    // Invisible but still laid out: its place and size position the line of text on it and the box
    // below it.
    czyWieszBar_->alpha = 0;
    czyWiesz_ = text(view, tr("CzyWiesz"), 0.4 * bar_.bar->height(), "fsThin", "ciekawostka.czyWiesz", true);
}

void GeoPraktCiekawostka::willShow(Group& view, const Params& params) {
    (void)params;
    // load() runs only in create(), so the remembered failure is what lets a later showing report
    // it again.
    if (curiosities_.failed()) info::Curiosities::showLoadError();
    const double W = contentW(), H = contentH();
    sw::platform().stage->setBackground(info::sectionColour());
    bar_.layout();
    const double headerH = heightScale(bar_.bar.get());

    ustawSkaleEkranUklad(czyWieszBar_.get());
    czyWieszBar_->x = widthScale(czyWieszBar_.get()) / 2;
    czyWieszBar_->y = headerH + heightScale(czyWieszBar_.get()) / 2;
    // This is 3 % in from the bar's left end: a bar 1000 wide and centred at 500 gives x = 30.
    czyWiesz_->x = czyWieszBar_->x - 0.47 * widthScale(czyWieszBar_.get());
    czyWiesz_->y = czyWieszBar_->y;

    // Portrait stacks the box and the pull area under the bar, with 0.3 and 0.6 of the height;
    // landscape puts the box in the left half and the pull area beside it. In both cases the box
    // gets its final x before the pull area is placed, because the pull area takes its place from
    // the box.
    if (!ukladH()) {
        layoutBox(view, W, 0.3 * H);
        ustawObiektObok(czyWieszBar_.get(), box_.view(), "D");
        box_.view()->x = W / 2;
        layoutPull(view, W, 0.6 * H);
        ustawObiektObok(box_.view(), pull_.get(), "D");
    } else {
        layoutBox(view, W / 2, H - headerH);
        ustawObiektObok(czyWieszBar_.get(), box_.view(), "D");
        box_.view()->x = W / 4;
        layoutPull(view, 0.6 * W, H + headerH);
        ustawObiektObok(box_.view(), pull_.get(), "P");
    }
}

void GeoPraktCiekawostka::layoutBox(Group& view, double width, double height) {
    auto& box = box_.build(view, "ciekawostka.box", width, height, info::sectionColour());
    // A text box of fixed size: what does not fit is cut off at its bottom.
    sw::TextOptions o = textOptions(shown(), "roboto", info::sideFraction(0.05));
    o.width = 0.9 * width;
    o.height = height;
    text_ = sw::Text::create(o);
    text_->name = "ciekawostka.text";
    text_->anchorX = text_->anchorY = 0;
    // With a width of 0.9 this leaves equal margins: in a box 400 wide the text runs from 20 to
    // 380.
    text_->x = 0.05 * width;
    text_->y = 0.1 * height;
    box.insert(text_);
}

void GeoPraktCiekawostka::layoutPull(Group& view, double width, double height) {
    // A scroll view of its own (it holds no long text): its release handler draws. The
    // scroll view reports the lift of every touch it followed, dragged or not, and nothing
    // for a touch that the system cancelled.
    if (pull_) pull_->removeSelf();
    sw::ScrollViewOptions so;
    so.width = width;
    so.height = height;
    so.horizontalScrollDisabled = true;
    so.backgroundColor = info::sectionColour();
    so.listener = [this](const sw::ScrollEvent& e) {
        if (e.phase == sw::ScrollEvent::Phase::Ended) draw();
    };
    pull_ = sw::ScrollView::create(so);
    pull_->name = "ciekawostka.pull";
    view.insert(pull_);
    sw::ScrollView& area = *pull_;
    const double H = contentH();
    auto picture = parkedImage(globals.praktPociagnij, "ciekawostka.pullPicture");
    // Half the screen high and as wide as the area, so that both lines of either language
    // stand on it.
    scaleToHeight(picture.get(), 0.5 * H);
    // The horizontal scale is set on its own, after the height, so the picture is stretched to the
    // width and does not keep its proportions.
    picture->xScale = scaleTo(width, picture->width());
    picture->x = width / 2;
    picture->y = heightScale(picture.get()) / 2;
    area.insert(picture);

    auto [first, second] = trPair("Pociagnij");
    const double size = ukladH() ? 0.05 * H : 0.06 * contentW();
    double y = 0.12 * heightScale(picture.get());
    int n = 1;
    for (const std::string& line : {first, second}) {
        auto t = sw::Text::create(textOptions(line, "roboto", size));
        t->name = "ciekawostka.pull." + std::to_string(n++);
        t->x = width / 2;
        t->y = y + heightScale(t.get()) / 2;
        y += heightScale(t.get());
        area.insert(t);
    }
    auto arrow = parkedImage(globals.strzalkaWDol, "ciekawostka.arrow");
    arrow->x = width / 2;
    arrow->y = y + 0.05 * H + heightScale(arrow.get()) / 2;
    area.insert(arrow);
}

void GeoPraktCiekawostka::draw() {
    curiosities_.wylosujCiekawostke();
    // The box, its size and its scroll position stay; only the text changes.
    if (curiosities_.text() && text_) text_->setText(*curiosities_.text());
}

void GeoPraktCiekawostka::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { gotoScreen(nav::geoPraktyczne); });
}

void GeoPraktCiekawostka::afterHidden(Group& view) {
    (void)view;
    // The pointer is cleared as well as the view, so that the next layoutPull() does not try to
    // remove the same object again.
    if (pull_) pull_->removeSelf();
    pull_.reset();
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoPraktCiekawostka() { return std::make_unique<GeoPraktCiekawostka>(); }

}  // namespace stenwald
