/*
 * Shows a site's photos as a scrolling grid of thumbnails, two across in portrait and two down in
 * landscape. create makes the header, willShow rebuilds the grid for the current size, and shown
 * attaches taps to the frames that willShow left in frames_, so they must run in that order. A tap
 * opens the viewer with the site key and the photo's number, counted from 1.
 */
#include "gallery/geoGaleria.hpp"

#include "gallery/galeria.hpp"
#include "kit/nav.hpp"

namespace stenwald {

namespace {

using sw::ImagePtr;

class GeoGaleria : public AppScreen {
public:
    void create(Group& view, const Params& params) override;
    void willShow(Group& view, const Params& params) override;
    void shown(Group& view, const Params& params) override;

private:
    bool readKey(const Params& params);
    void wczytajGalerie(Group& view);
    void goBack();

    std::string key_;
    // Points into the site's record and is not owned; null when key_ names no site.
    const std::vector<std::string>* photos_ = nullptr;
    HeaderBar header_;
    sw::ScrollViewPtr grid_;
    std::vector<sw::RectanglePtr> frames_;  // one per photo, in list order: they take the taps
};

bool GeoGaleria::readKey(const Params& params) {
    // Without the parameter key_ keeps its last value, so the same gallery is shown again.
    if (auto key = nav::read(params, nav::nazwaGal)) key_ = *key;
    photos_ = galeria().pliki(key_);
    if (!photos_) consoleLine("geoGaleria: no gallery for \"" + key_ + "\"");
    return photos_ != nullptr;
}

void GeoGaleria::create(Group& view, const Params& params) {
    if (!readKey(params)) return;
    header_.create(view, galleryHeader(key_, "galeria"));
}

void GeoGaleria::willShow(Group& view, const Params& params) {
    if (!readKey(params) || !header_.bar) return;
    sw::platform().stage->setBackground(*galeria().kolor(key_));
    // The grid starts at the header's height, so the header is laid out first.
    header_.layout();
    wczytajGalerie(view);
}

void GeoGaleria::wczytajGalerie(Group& view) {
    // frames_ is emptied together with the old grid, so that shown attaches no taps to frames that
    // have gone.
    if (grid_) grid_->removeSelf();
    frames_.clear();
    const double W = contentW(), H = contentH(), h = header_.height();
    const int n = static_cast<int>(photos_->size());
    // An odd list gets a last row (portrait) or column (landscape) with one photo: the top row
    // holds the larger half.
    const int half = (n + 1) / 2;
    const bool landscape = ukladH();
    const int columns = landscape ? half : 2, rows = landscape ? 2 : half;
    // A square cell whose side fits twice into the axis that does not scroll: the height below the
    // header in landscape, the width in portrait.
    const double c = landscape ? (H - h) / 2 : W / 2;
    const sw::Color colour = *galeria().kolor(key_);

    sw::ScrollViewOptions o;
    o.width = W;
    o.height = H - h;
    o.scrollWidth = columns * c;
    o.scrollHeight = rows * c;
    o.horizontalScrollDisabled = !landscape;
    o.verticalScrollDisabled = landscape;
    o.backgroundColor = colour;
    grid_ = sw::ScrollView::create(o);
    grid_->name = "galeria.grid";
    grid_->anchorX = grid_->anchorY = 0;
    grid_->x = 0;
    grid_->y = h;
    view.insert(grid_);

    for (int k = 1; k <= n; ++k) {
        // Portrait fills row by row, landscape the whole top row first. With 5 photos half is 3,
        // and photo 4 goes to row 2, column 2 in portrait but to row 2, column 1 in landscape.
        const int r = landscape ? (k <= half ? 1 : 2) : (k - 1) / 2 + 1;
        const int q = landscape ? (k <= half ? k : k - half) : (k - 1) % 2 + 1;
        const double x = (q - 0.5) * c, y = (r - 0.5) * c;
        auto thumb = parkedImage(miniaturaZdjecia((*photos_)[k - 1]), "galeria.thumb." + std::to_string(k));
        // A missing thumbnail leaves its cell with an empty frame of the cell's size less a
        // margin, which opens the viewer all the same.
        double w = 0.9 * c, hh = 0.9 * c;
        if (thumb->isLoaded()) {
            ustawSkale(thumb.get(), calculateScale(thumb->width(), thumb->height(), c, c));
            w = widthScale(thumb.get());
            hh = heightScale(thumb.get());
        }
        thumb->x = x;
        thumb->y = y;
        grid_->insert(thumb);
        auto frame = sw::Rectangle::create(x, y, w, hh);
        frame->anchorX = frame->anchorY = 0.5;
        frame->x = x;
        frame->y = y;
        frame->fill = sw::Color{0, 0, 0, 0};
        frame->stroke = sw::Color::grey(0.8);
        frame->strokeWidth = 8;
        frame->name = "galeria.frame." + std::to_string(k);
        grid_->insert(frame);
        frames_.push_back(frame);
    }
}

void GeoGaleria::shown(Group& view, const Params& params) {
    (void)view;
    readKey(params);
    // Without a header or a gallery the back key still needs a target, so it leads to the menu.
    if (!header_.bar || !photos_) {
        onBackKey([] { gotoScreen(nav::menu); });
        return;
    }
    header_.onBack(*this, [this] { goBack(); });
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        // k is captured by value, so each frame keeps its own photo number after the loop.
        onTap(frames_[i], [this, k] {
            gotoScreen(nav::geoGaleriaObrazek, nav::params(nav::nazwaGalerii(key_), nav::ktoryObrazek(k)));
        });
    }
}

void GeoGaleria::goBack() { gotoScreen(nav::geoObiekt, nav::params(nav::root(key_), nav::sceneName(key_))); }

}  // namespace

std::unique_ptr<sw::Screen> makeGeoGaleria() { return std::make_unique<GeoGaleria>(); }

}  // namespace stenwald
