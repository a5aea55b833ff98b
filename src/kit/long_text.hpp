#pragma once
// The long-text panel: a vertical scroll view in a section's colour holding one long text laid
// out line by line (NewTextLarge). Each panel keeps its own list of lines, so no screen can
// remove another screen's text; the panel is rebuilt whenever the layout changes, and the
// screen that holds it clears it after it is hidden.

#include <string>

#include "frame/layout.hpp"
#include "kit/app_screen.hpp"

namespace stenwald {

class LongTextPanel {
public:
    // A panel of `screen`, which clears it after it is hidden.
    explicit LongTextPanel(AppScreen& screen) { screen.clearWhenHidden(*this); }
    LongTextPanel(const LongTextPanel&) = delete;
    LongTextPanel& operator=(const LongTextPanel&) = delete;

    // Replaces the panel (and its text) with an empty scroll view of width x height (a negative
    // height counts as 0) in the background colour, named, inserted into parent at (-999, -999)
    // until the caller places it.
    sw::ScrollView& build(Group& parent, const std::string& name, double width, double height,
                          const sw::Color& background);
    // Lays text out in the panel with the usual long-text options: centred at half the panel's
    // width, from `top`, wrapping at 0.97 x the width, Roboto at textSize() unless fontSize is
    // above 0. An empty text lays out nothing.
    void setText(const std::string& text, double top = 10, double fontSize = 0);
    // Removes the lines and the scroll view.
    void clear();

    // The usual size of long texts: 0.05 x the shorter side of the screen.
    static double textSize();

    sw::ScrollView* view() const { return view_.get(); }
    const sw::ScrollViewPtr& viewPtr() const { return view_; }
    const NewTextLarge& lines() const { return lines_; }

private:
    sw::ScrollViewPtr view_;
    double width_ = 0;
    NewTextLarge lines_;
};

}  // namespace stenwald
