/*
 * Keeps a window of at most three pictures around current_ and moves it through the photo list by
 * touch. Building the strip places the window and attaches one listener to the background; a drag
 * shifts the pictures, and its end goes to next, previous or snapBack, which start the slides and,
 * on a change of photo, shift the window. A null slot in pictures_ means that the photo is not
 * held. cleanUp ends the strip's life, so a new one has to be created afterwards.
 */
#include "gallery/slideView.hpp"

#include <algorithm>

#include "gallery/galeria.hpp"
#include "kit/picture.hpp"

namespace stenwald {

std::shared_ptr<SlideView> SlideView::create(Group& parent, std::vector<std::string> photos,
                                             sw::ImagePtr background, std::optional<double> top,
                                             std::optional<double> bottom, const std::string& siteKey,
                                             int start, double headerHeight, const std::string& name) {
    std::shared_ptr<SlideView> s(new SlideView());
    const double W = contentW(), H = contentH();
    const double t = top.value_or(0), b = bottom.value_or(0);
    s->photos_ = std::move(photos);
    s->pictures_.resize(s->photos_.size());
    s->name_ = name;
    s->W_ = W;
    s->areaH_ = H - headerHeight;
    s->centreY_ = H / 2 - headerHeight / 2;

    s->strip_ = Group::create();
    s->strip_->name = name + ".strip";
    s->strip_->x = 0;
    s->strip_->y = t;
    parent.insert(s->strip_);
    if (background) {
        s->background_ = background;
    } else {
        auto rect = sw::Rectangle::create(0, 0, W, std::max(0.0, H - (t + b)));
        rect->anchorX = rect->anchorY = 0;
        const sw::Color* colour = galeria().kolor(siteKey);
        rect->fill = colour ? *colour : sw::Color{0, 0, 0, 1};
        s->background_ = rect;
    }
    s->background_->name = name + ".background";
    s->strip_->insert(s->background_);

    // With no photos the strip is only a background: no listener is attached and current_ stays 0,
    // which the photo screen does not take as a photo number.
    if (s->photos_.empty()) return s;
    s->current_ = std::clamp(start, 1, static_cast<int>(s->photos_.size()));
    s->make(s->current_, s->shownX());
    if (s->current_ > 1) s->make(s->current_ - 1, s->leftX());
    if (s->current_ < static_cast<int>(s->photos_.size())) s->make(s->current_ + 1, s->rightX());

    // The listener hangs on the background, which the strip owns; a strong pointer in it would
    // form a cycle that keeps the strip alive.
    std::weak_ptr<SlideView> weak = s;
    s->listener_ = s->background_->addTouchListener([weak](const sw::TouchEvent& e) {
        auto self = weak.lock();
        return self && self->onTouch(e);
    });
    return s;
}

SlideView::~SlideView() { cleanUp(); }

// Returns a held picture as it stands, ignoring x. The smaller of the two ratios keeps the whole
// photo visible: 2000 x 1000 in an area of 800 x 500 gives min(0.4, 0.5), so 800 x 400. A picture
// that failed to load is not scaled but still takes its slot.
sw::ImagePtr SlideView::make(int k, double x) {
    auto& slot = pictures_[k - 1];
    if (slot) return slot;
    const std::string& path = photos_[k - 1];
    auto image = sw::Image::create(path);
    if (!image->isLoaded()) image = sw::Image::create(miniaturaZdjecia(path));
    image->name = name_ + ".photo." + std::to_string(k);
    if (image->isLoaded()) ustawSkale(image.get(), std::min(W_ / image->width(), areaH_ / image->height()));
    image->x = x;
    image->y = centreY_;
    strip_->insert(image);
    slot = image;
    return slot;
}

// Numbers outside the list are accepted, so callers may pass a neighbour that does not exist.
void SlideView::drop(int k) {
    if (k < 1 || k > static_cast<int>(pictures_.size())) return;
    auto& slot = pictures_[k - 1];
    if (!slot) return;
    sw::platform().loop->cancelTransitions(slot.get());
    slot->removeSelf();
    slot.reset();
}

std::vector<int> SlideView::heldPhotos() const {
    std::vector<int> held;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (pictures_[i]) held.push_back(static_cast<int>(i) + 1);
    return held;
}

bool SlideView::onTouch(const sw::TouchEvent& e) {
    auto& stage = *sw::platform().stage;
    switch (e.phase) {
        case sw::TouchPhase::Began:
            // One finger drives the strip; another that comes down meanwhile is ignored.
            if (touchId_) return true;
            touchId_ = e.id;
            stage.setFocus(background_, e.id);
            startX_ = lastX_ = e.x;
            return true;
        case sw::TouchPhase::Moved: {
            if (touchId_ != e.id) return true;
            stopSlides();
            // Moves by the step since the last event, so pictures caught in mid-slide go on from
            // where they are; startX_ stays put for the decision at the end.
            const double dx = e.x - lastX_;
            lastX_ = e.x;
            for (int k : {current_ - 1, current_, current_ + 1})
                if (k >= 1 && k <= static_cast<int>(pictures_.size()) && pictures_[k - 1])
                    pictures_[k - 1]->x += dx;
            return true;
        }
        case sw::TouchPhase::Ended:
        case sw::TouchPhase::Cancelled: {
            if (touchId_ != e.id) return true;
            // Exactly 40 units is not enough: from 300 to 260 snaps back, to 259 goes on. At
            // either end of the list a drag outwards snaps back too.
            const double d = e.x - startX_;
            const int n = static_cast<int>(photos_.size());
            if (d < -threshold && current_ < n)
                next();
            else if (d > threshold && current_ > 1)
                previous();
            else
                snapBack();
            stage.setFocus(static_cast<sw::DisplayObject*>(nullptr), e.id);
            touchId_.reset();
            return true;
        }
    }
    return true;
}

// A drag stops every slide still under way (not only the last one started), so that no
// picture keeps gliding to an old target under the finger.
void SlideView::stopSlides() {
    for (auto& t : slides_)
        if (t) t->cancel();
    slides_.clear();
}

void SlideView::slideTo(int k, double x) {
    if (k < 1 || k > static_cast<int>(pictures_.size()) || !pictures_[k - 1]) return;
    slides_.push_back(sw::platform().loop->transitionTo(pictures_[k - 1], sw::TweenTo{.x = x}, slideTime));
}

// The caller has checked that a next photo exists. From 3 of 5: 3 slides left, 4 to the centre, 2
// is dropped, then 5 is made on the right. The slides must be started before current_ changes, as
// they count from the old number.
void SlideView::next() {
    stopSlides();
    slideTo(current_, leftX());
    slideTo(current_ + 1, shownX());
    drop(current_ - 1);
    ++current_;
    if (current_ < static_cast<int>(photos_.size())) make(current_ + 1, rightX());
}

void SlideView::previous() {
    stopSlides();
    slideTo(current_, rightX());
    slideTo(current_ - 1, shownX());
    drop(current_ + 1);
    --current_;
    if (current_ > 1) make(current_ - 1, leftX());
}

void SlideView::snapBack() {
    stopSlides();
    slideTo(current_, shownX());
    slideTo(current_ - 1, leftX());
    slideTo(current_ + 1, rightX());
}

void SlideView::cleanUp() {
    stopSlides();
    listener_.disconnect();
    for (auto& p : pictures_)
        if (p) p->removeSelf();
    pictures_.clear();
    photos_.clear();
    // From here getSlideNumber gives 0, so a caller that wants the last photo must read it before
    // the clean-up.
    current_ = 0;
    touchId_.reset();
    if (background_) background_->removeSelf();
    background_.reset();
    if (strip_) strip_->removeSelf();
    strip_.reset();
}

}  // namespace stenwald
