/*
 * Shows one sight, picked by its number, with its name and address above a scrolling area for the
 * photo and description. create() reads the whole list and makes the two headings; willShow()
 * places them and builds the area in the height they leave; shown() sets the tap on the photo that
 * willShow() made. These three steps find the sight through chosen(), which remembers the last
 * number it was given.
 */
#include "info/geoPraktCoZwiedzicSzczeg.hpp"

#include <algorithm>

#include "frame/translations.hpp"
#include "info/practical.hpp"
#include "info/sights.hpp"
#include "kit/long_text.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"

namespace stenwald {

namespace {

class GeoPraktCoZwiedzicSzczeg : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    const info::Sight* chosen(const Params& params);

    HeaderBar bar_;
    std::vector<info::Sight> sights_;
    std::optional<int> index_;
    TextPtr heading_, address_;
    sw::ImagePtr photo_;
    LongTextPanel area_{*this};
};

// Takes the number from the parameters if they hold one, and otherwise uses the one kept in
// index_, so a showing without parameters still finds its sight. With five sights, 5 gives
// sights_[4], while 0 and 6 give null, which callers have to test. The pointer leads into sights_
// and is good only while that vector stays unchanged.
const info::Sight* GeoPraktCoZwiedzicSzczeg::chosen(const Params& params) {
    if (auto n = nav::read(params, nav::obiektIndeks)) index_ = *n;
    if (!index_ || *index_ < 1 || static_cast<std::size_t>(*index_) > sights_.size()) return nullptr;
    return &sights_[static_cast<std::size_t>(*index_ - 1)];
}

TextPtr plain(Group& view, const std::string& value, double size, const std::string& name) {
    auto t = sw::Text::create(textOptions(value, "roboto", size));
    t->name = name;
    // Parked off the screen until willShow() gives it a place.
    t->x = t->y = -999;
    view.insert(t);
    return t;
}

void GeoPraktCoZwiedzicSzczeg::create(Group& view, const Params& params) {
    if (auto read = info::readSights()) sights_ = std::move(*read);
    info::makeHeader(bar_, view, "szczeg", {.key = "CoZwiedzic", .factor = 0.4});
    const info::Sight* sight = chosen(params);
    // A sight that the list does not hold (an unreadable file, an index beyond it) shows the
    // header alone, which leads back to the list.
    if (!sight) return;
    heading_ = plain(view, sight->nazwa, info::sideFraction(0.05), "szczeg.heading");
    address_ = plain(view, sight->adres, info::sideFraction(0.04), "szczeg.address");
}

void GeoPraktCoZwiedzicSzczeg::willShow(Group& view, const Params& params) {
    const double W = contentW(), H = contentH();
    sw::platform().stage->setBackground(info::sectionColour());
    bar_.layout();
    const info::Sight* sight = chosen(params);
    // heading_ is null when create() found no sight. address_ is made right after it, so this one
    // test covers both.
    if (!sight || !heading_) return;

    // Under the back icon, then lowered to 1.2 times that height.
    ustawObiektObok(bar_.back.get(), heading_.get(), "D");
    heading_->x = W / 2;
    heading_->y *= 1.2;
    ustawObiektObok(heading_.get(), address_.get(), "D");
    address_->x = W / 2;

    const double top = address_->y + heightScale(address_.get()) / 2 + 0.01 * H;
    const double height = H - heightScale(bar_.bar.get()) - heightScale(heading_.get()) -
                          heightScale(address_.get()) - 0.01 * H;
    auto& area = area_.build(view, "szczeg.area", W, height, info::sectionColour());
    area.x = W / 2;
    area.y = top + std::max(0.0, height) / 2;

    // Cleared first, so that a sight without a photo leaves it null and shown() sets no tap.
    photo_.reset();
    double photoH = 0;
    if (sight->zdjecie) {
        photo_ = parkedImage(sight->photoPath(), "szczeg.photo");
        const double layoutW = ukladH() ? W / 2 : W;
        const double targetH = (ukladH() ? 0.3 : 0.4) * H;
        // The larger scale wins, so the photo fills both targets and may run over one of them: 400
        // by 200 for targets of 800 and 600 gives max(2, 3) = 3, drawn 1200 by 600.
        ustawSkale(photo_.get(),
                   std::max(scaleTo(layoutW, photo_->width()), scaleTo(targetH, photo_->height())));
        photoH = heightScale(photo_.get());
        photo_->x = W / 2;
        photo_->y = photoH / 2;
        area.insert(photo_);
    }
    // Without a photo photoH is 0 and the description starts at the top; a photo 300 high gives an
    // offset of 330.
    if (sight->opis) area_.setText(*sight->opis, 1.1 * photoH);
}

void GeoPraktCoZwiedzicSzczeg::shown(Group& view, const Params& params) {
    (void)view, (void)params;
    bar_.onBack(*this, [] { sw::platform().screens->gotoScreen(nav::geoPraktCoZwiedzic, efekt2Options()); });
    const info::Sight* sight = chosen(params);
    if (photo_ && sight) {
        const std::string path = sight->photoPath();
        // The handler holds its own copy of the path, so it does not depend on sights_ when the
        // tap comes.
        onTap(photo_, [path] {
            gotoScreen(nav::geoObrazek,
                       nav::params(nav::root(nav::geoPraktyczne), nav::sceneName(nav::geoPraktCoZwiedzic),
                                   nav::nazwaObrazka(path), nav::nrObrazka(1)));
        });
    }
}

}  // namespace

std::unique_ptr<sw::Screen> makeGeoPraktCoZwiedzicSzczeg() {
    return std::make_unique<GeoPraktCoZwiedzicSzczeg>();
}

}  // namespace stenwald
