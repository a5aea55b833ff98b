/*
 * Reads two texts from the geology content file when the screen is built and lays them out with a
 * picture at each showing. create() keeps the texts and builds the header. willShow() measures the
 * header first, because the scrolling area gets the height left under it, then stacks the picture,
 * caption and text from the top down, each placed from the one above. shown() connects the way
 * back to the practical menu.
 */
#include "info/geoGeologiaDravna.hpp"

#include "frame/content_json.hpp"
#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

constexpr const char* kPicture = "praktyczne/geologia.jpg";

class GeoGeologiaDravna : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    HeaderBar bar_;
    std::optional<std::string> opis_, adres_;
    LongTextPanel area_{*this};
};

void GeoGeologiaDravna::create(Group& view, const Params& params) {
    (void)params;
    // An unreadable file, or one without a first element, leaves the caption blank and the
    // text "...": the picture and the way back stay.
    const auto file = pobierzPlik("praktyczne/geologia.json");
    opis_ = firstElementText(file, "opis");
    adres_ = firstElementText(file, "adres");
    info::makeHeader(bar_, view, "geologia",
                     {.key = "geoPraktyczneMText",
                      .boldFirstInEnglish = true,
                      .factor = 0.35,
                      .ofLaidOutHeight = true,
                      .room = 0.85});
}

void GeoGeologiaDravna::willShow(Group& view, const Params& params) {
    (void)params;
    const double W = contentW(), H = contentH();
    sw::platform().stage->setBackground(info::sectionColour());
    bar_.layout();
    const double headerH = heightScale(bar_.bar.get());

    auto& area = area_.build(view, "geologia.area", W, H - headerH, info::sectionColour());
    area.x = W / 2;
    // The area is placed by its centre: with H 1000 and headerH 100 it is centred at 100 + 900 / 2
    // = 550 and spans 100 to 1000.
    area.y = headerH + std::max(0.0, H - headerH) / 2;

    auto picture = parkedImage(kPicture, "geologia.picture");
    // The scale has to be set before heightScale() is read, since the picture and the caption are
    // both placed from that height.
    ustawSkale(picture.get(), scaleTo(0.7 * W, picture->width()));
    picture->x = W / 2;
    picture->y = heightScale(picture.get()) / 2;
    area.insert(picture);

    auto caption = sw::Text::create(textOptions(adres_.value_or(""), "roboto", info::sideFraction(0.04)));
    caption->name = "geologia.caption";
    caption->anchorX = 0;
    caption->x = 0.1 * caption->width();
    caption->y = 1.1 * heightScale(picture.get());
    area.insert(caption);

    sw::TextOptions t = textOptions(opis_.value_or("..."), "roboto", info::sideFraction(0.05));
    // Only the width is given, so the text wraps and its height follows its length.
    t.width = 0.97 * W;
    auto text = sw::Text::create(t);
    text->name = "geologia.text";
    text->anchorY = 0;
    text->x = W / 2;
    // The gap grows with the picture: drawn 400 high, it puts the caption at 440 and the top of
    // the text at 462.
    text->y = 1.05 * caption->y;
    area.insert(text);
}

void GeoGeologiaDravna::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { sw::platform().screens->gotoScreen(nav::geoPraktyczne, efekt2Options()); });
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoGeologiaDravna() { return std::make_unique<GeoGeologiaDravna>(); }

}  // namespace stenwald
