#pragma once
// `slideView`: the strip that swipes through the photos of a gallery. The photo shown sits at
// x = 0.5 W, the next one waits on the right at 1.5 W + 20 and the previous one on the left at
// -(0.5 W + 20); a drag moves the three together, and at the end of the touch the strip slides
// to the next photo (dragged more than 40 units left), to the previous one (more than 40
// right) or snaps back, in 400 ms with an exponential ease-out. There is no wrap-around.
//
// Only the photo shown and its two neighbours exist as pictures at any time (each decoded at
// the size it is drawn); a neighbour is made when it becomes one and dropped when it is two
// places away. A photo that cannot be loaded is shown from its thumbnail; when neither
// exists, its place stays empty (the background shows) and it is swiped past like any other.
//
// Names: NAME.strip (the strip's group), NAME.background (the area that takes the touches),
// NAME.photo.K (the picture of photo K while it exists).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/layout.hpp"

namespace stenwald {

class SlideView {
public:
    // The waiting places and the gap beyond the screen edge.
    static constexpr double gap = 20;
    static constexpr double threshold = 40;  // a drag must be longer than this to slide
    static constexpr sw::Millis slideTime = 400;

    // `new`: a strip of photos in parent, its origin the top inset below the top of the screen,
    // its background the given picture or a rectangle W x (H - top - bottom) in the site's
    // gallery colour; photos are fitted into W x (H - headerHeight) and centred at
    // y = H/2 - headerHeight/2 below the origin. start is clamped to the list.
    static std::shared_ptr<SlideView> create(Group& parent, std::vector<std::string> photos,
                                             sw::ImagePtr background, std::optional<double> top,
                                             std::optional<double> bottom, const std::string& siteKey,
                                             int start, double headerHeight,
                                             const std::string& name = "obrazek");
    ~SlideView();
    SlideView(const SlideView&) = delete;
    SlideView& operator=(const SlideView&) = delete;

    int getSlideNumber() const { return current_; }
    // Removes every picture, the touch listener and the background, and forgets the list and
    // the current number. Safe to call more than once.
    void cleanUp();

    // The pictures that exist now, by photo number (for tests and the screen tour).
    std::vector<int> heldPhotos() const;
    sw::Group* group() const { return strip_.get(); }

private:
    SlideView() = default;
    double shownX() const { return 0.5 * W_; }
    double rightX() const { return 1.5 * W_ + gap; }
    double leftX() const { return -(0.5 * W_ + gap); }
    sw::ImagePtr& at(int k);  // the picture of photo k (made when needed); k in 1..n
    sw::ImagePtr make(int k, double x);
    void drop(int k);
    bool onTouch(const sw::TouchEvent& e);
    void stopSlides();
    void slideTo(int k, double x);
    void next();
    void previous();
    void snapBack();

    std::vector<std::string> photos_;
    std::vector<sw::ImagePtr> pictures_;  // index k - 1; null when not held
    int current_ = 0;
    std::string name_;
    double W_ = 0, areaH_ = 0, centreY_ = 0;
    sw::GroupPtr strip_;
    std::shared_ptr<sw::DisplayObject> background_;
    sw::Connection listener_;
    std::optional<int> touchId_;
    double startX_ = 0, lastX_ = 0;
    std::vector<sw::TweenPtr> slides_;
};

}  // namespace stenwald
