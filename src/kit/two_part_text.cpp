/*
 * Makes two texts and keeps the second attached to the first. fromKey() must come first, as the
 * placing methods use the first part unchecked. Whatever resizes or moves the first part ends by
 * placing the second again, since its position depends on both.
 */
#include "kit/two_part_text.hpp"

#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "kit/picture.hpp"

namespace stenwald {

TwoPartText TwoPartText::fromKey(Group& view, const std::string& key, double size, const std::string& name,
                                 const std::string& firstStyle, const std::string& secondStyle) {
    auto [a, b] = trPair(key);
    TwoPartText t;
    t.first = text(view, a, size, firstStyle, name + ".1", true);
    t.second = text(view, b, size, secondStyle, name + ".2", true);
    return t;
}

void TwoPartText::fit(double width) {
    squeezeTogether({first.get(), second.get()}, width);
    ustawObiektObok2(first.get(), second.get(), "P");
}

void TwoPartText::placeOn(const DisplayObject& object, double fx, double fy) {
    // Takes object.x as the object's middle: one displayed 400 wide at x = 360 with fx = 0.03 puts
    // the text's left edge at 360 - 200 + 12 = 172.
    const double w = widthScale(&object);
    first->x = object.x - w / 2 + fx * w;
    first->y = object.y + fy * heightScale(&object);
    ustawObiektObok2(first.get(), second.get(), "P");
}

void TwoPartText::onBanner(const DisplayObject& banner) {
    // Squeezed before it is placed; starting at 3%, the title ends by 78% of the banner's width.
    fit(0.75 * widthScale(&banner));
    placeOn(banner, 0.03, 0);
}

void TwoPartText::placeAt(double x, double y) {
    first->x = x;
    first->y = y;
    ustawObiektObok2(first.get(), second.get(), "P");
}

}  // namespace stenwald
