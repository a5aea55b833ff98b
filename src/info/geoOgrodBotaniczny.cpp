/*
 * Shows one picture and, when the content file holds a text, that text under it in a scrolling
 * panel. The text is read once in create(), while willShow() makes the picture anew and keeps it
 * in picture_. shown() then hangs the tap on that picture, so it relies on willShow() having run
 * before it.
 */
#include "info/geoOgrodBotaniczny.hpp"

#include "frame/content_json.hpp"
#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

constexpr const char* kPicture = "praktyczne/ogrod.jpg";

class GeoOgrodBotaniczny : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    HeaderBar bar_;
    std::optional<std::string> opis_;
    // Shared by willShow(), which replaces it, and shown(), which needs the current object for its
    // tap.
    sw::ImagePtr picture_;
    LongTextPanel area_{*this};
};

void GeoOgrodBotaniczny::create(Group& view, const Params& params) {
    (void)params;
    // An unreadable file, or one without a first element with a text, shows the picture
    // alone.
    opis_ = firstElementText(pobierzPlik("praktyczne/ogrod.json"), "opis");
    info::makeHeader(
        bar_, view, "ogrod",
        {.key = "OgrodBotaniczny", .boldFirstInEnglish = true, .factor = 0.35, .ofLaidOutHeight = true});
}

void GeoOgrodBotaniczny::willShow(Group& view, const Params& params) {
    (void)params;
    const double W = contentW(), H = contentH();
    const Color& colour = globals.kolorCentrum;
    sw::platform().stage->setBackground(colour);
    bar_.layout();
    const double headerH = heightScale(bar_.bar.get());

    auto& area = area_.build(view, "ogrod.area", W, H - headerH, colour);
    area.x = W / 2;
    area.y = headerH + std::max(0.0, H - headerH) / 2;

    // A fixed 0.6 of the picture's own size, whatever the screen.
    picture_ = parkedImage(kPicture, "ogrod.picture");
    ustawSkale(picture_.get(), 0.6);
    const double pictureH = heightScale(picture_.get());
    picture_->x = W / 2;
    // A centre at 0.6 of the drawn height leaves a tenth of it free above: a picture 300 high is
    // centred at 180 and spans 30 to 330. The text is given the offset 1.2 * 300 = 360, which
    // leaves the same gap below.
    picture_->y = 0.6 * pictureH;
    area.insert(picture_);
    if (opis_) area_.setText(*opis_, 1.2 * pictureH);
}

void GeoOgrodBotaniczny::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { sw::platform().screens->gotoScreen(nav::menu, efekt2Options()); });
    onTap(picture_, [] {
        gotoScreen(nav::geoObrazek,
                   nav::params(nav::root(globals.homeSiteKey), nav::sceneName(nav::geoOgrodBotaniczny),
                               nav::nazwaObrazka(kPicture), nav::nrObrazka(1)));
    });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoOgrodBotaniczny() { return std::make_unique<GeoOgrodBotaniczny>(); }

}  // namespace stenwald
