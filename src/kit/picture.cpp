/*
 * Supplies the content size, the scale arithmetic and the named pictures and texts that layouts
 * are built from, reading the size from the stage at each call so that a turned screen counts at
 * once.
 */
#include "kit/picture.hpp"

#include <algorithm>

namespace stenwald {

double contentW() { return sw::platform().stage->contentWidth(); }
double contentH() { return sw::platform().stage->contentHeight(); }
double shorterSide() { return std::min(contentW(), contentH()); }

double scaleTo(double to, double from) { return from > 0 ? to / from : 1.0; }

sw::ImagePtr picture(Group& view, const std::string& path, const std::string& name) {
    auto image = parkedImage(path, name);
    view.insert(image);
    return image;
}

TextPtr text(Group& view, const std::optional<std::string>& value, double size, const std::string& style,
             const std::string& name, bool leftAnchored) {
    auto t = newText_1(value, size, style);
    t->name = name;
    // From here on x means the left edge, so texts of different lengths can start at the same
    // place.
    if (leftAnchored) t->anchorX = 0;
    view.insert(t);
    return t;
}

void scaleToHeight(DisplayObject* object, double height) {
    if (object) ustawSkale(object, scaleTo(height, object->height()));
}

void stretchToWidth(DisplayObject* object, double width) {
    // Writes xScale alone, so it must follow a uniform scaling, which would overwrite the stretch.
    if (object) object->xScale = scaleTo(width, object->width());
}

}  // namespace stenwald
