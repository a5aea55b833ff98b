#pragma once
// What the portable layer needs of the graphics backend: natural sizes of pictures and the
// measurement of texts. Painting is the backend's own business (src/platform/qt).

#include "platform/display.hpp"

namespace sw {

class Graphics {
public:
    virtual ~Graphics() = default;
    // Natural size of a picture in pixels, read without decoding; {0, 0} when the file is
    // missing or not a picture.
    virtual Size imageSize(Folder folder, const std::string& path) = 0;
    // Size of a text in content units. wrapWidth 0: one line (newlines still break lines).
    // wrapWidth > 0: lines wrapped at that width; the size's width is wrapWidth. boxHeight > 0
    // (with a wrap width): the height is boxHeight.
    virtual Size measureText(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth, double boxHeight) = 0;
};

}  // namespace sw
