/*
 * Keeps one scroll view and the lines in it; build() has to come before setText(), since it
 * supplies both the view and the width by which the text is centred and wrapped.
 */
#include "kit/long_text.hpp"

#include <algorithm>

namespace stenwald {

double LongTextPanel::textSize() {
    auto& stage = *sw::platform().stage;
    return ukladH() ? 0.05 * stage.contentHeight() : 0.05 * stage.contentWidth();
}

sw::ScrollView& LongTextPanel::build(Group& parent, const std::string& name, double width, double height,
                                     const sw::Color& background) {
    clear();
    sw::ScrollViewOptions o;
    o.width = width;
    o.height = std::max(0.0, height);
    o.horizontalScrollDisabled = true;
    o.backgroundColor = background;
    view_ = sw::ScrollView::create(o);
    view_->name = name;
    view_->x = view_->y = -999;
    width_ = width;
    parent.insert(view_);
    return *view_;
}

void LongTextPanel::setText(const std::string& text, double top, double fontSize) {
    // Done ahead of the check, so that an empty text still wipes the previous one.
    lines_.destroy();
    if (!view_ || text.empty()) return;
    sw::TextOptions t = textOptions(text, "roboto", fontSize > 0 ? fontSize : textSize());
    t.x = width_ / 2;
    t.y = top;
    // A panel 720 wide centres its text at 360 and wraps it at 698.4.
    t.width = 0.97 * width_;
    lines_.create(view_->content(), t);
}

void LongTextPanel::clear() {
    lines_.destroy();
    if (view_) view_->removeSelf();
    view_.reset();
}

}  // namespace stenwald
