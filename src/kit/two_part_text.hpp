#pragma once
// A text of two parts side by side (a thin and a bold embossed text, as the translation table
// gives them: `Zwiedzaj ` + `OBIEKT`), left-anchored, the second right after the first: the
// labels of tiles and the titles on banners and bars. A text of one part leaves the second
// part empty (it is still made, so that its name is in the tree).
//
// Names: NAME.1 and NAME.2.

#include <string>

#include "frame/layout.hpp"

namespace stenwald {

struct TwoPartText {
    TextPtr first, second;

    // The parts of a translation key, inserted into view, at `size` in the two styles.
    static TwoPartText fromKey(Group& view, const std::string& key, double size, const std::string& name,
                               const std::string& firstStyle = "fsThin",
                               const std::string& secondStyle = "fsBold");

    // Both parts squeezed by one factor into width (squeezeTogether), the second placed right
    // after the first.
    void fit(double width);
    // The first part's left edge at fx of object's displayed width from object's left edge, its
    // centre fy of object's displayed height below object's centre; the second right after it.
    void placeOn(const DisplayObject& object, double fx, double fy);
    // The first part at (x, y), the second right after it.
    void placeAt(double x, double y);
    // A title on a banner: squeezed into three quarters of the banner's width, from 3% of it,
    // on its middle.
    void onBanner(const DisplayObject& banner);
};

}  // namespace stenwald
