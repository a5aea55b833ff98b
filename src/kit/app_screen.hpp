#pragma once
// The common frame of the app's screens: the registrations that a screen's shown step makes
// (taps, touches, the orientation listener, the back key) kept in one list that its hidden
// step clears, and the chores every laid-out screen shares, done here so that a screen holds
// only what is its own:
//   - shown: the screen's own registrations (shown()), then an orientation change reloads the
//     screen (after turned(), which a screen overrides to do something first);
//   - hidden: every registration is detached;
//   - after hidden: the screen's own chores (afterHidden()), every long-text panel it holds
//     (LongTextPanel) cleared, then the other screens released (release()), so that each is
//     built anew at its next visit.
// The back key (where the platform has one) goes where the screen's back control goes and is
// consumed (onBackKey).

#include <vector>

#include "frame/globals.hpp"

namespace stenwald {

class LongTextPanel;

class AppScreen : public sw::Screen {
public:
    void didShow(sw::Group& view, const Params& params) final;
    // Detaches every registration of the shown step. Subclasses that override willHide call
    // AppScreen::willHide(view) too.
    void willHide(sw::Group& view) override;
    void didHide(sw::Group& view) final;

    // The registrations below are public so that the kit's parts (the header bar) can make
    // them for the screen that holds them; each lasts until the screen is hidden.

    // A tap on object runs action (and is consumed). For the shown step.
    void onTap(const std::shared_ptr<sw::DisplayObject>& object, std::function<void()> action);
    // Every touch phase on object goes to listener (which says whether it consumed it).
    void onTouch(const std::shared_ptr<sw::DisplayObject>& object, sw::TouchListener listener);
    // Where the platform has a back key, a press runs goBack and is consumed; elsewhere the
    // key is left to the system.
    void onBackKey(std::function<void()> goBack);
    // Any other registration of the shown step, detached when the screen is hidden.
    void keepUntilHidden(sw::Connection connection) { registrations_ += std::move(connection); }

    // A long-text panel of this screen: cleared after the screen is hidden (LongTextPanel's
    // constructor calls it).
    void clearWhenHidden(LongTextPanel& panel) { panels_.push_back(&panel); }

protected:
    // The screen's own part of the shown step.
    virtual void shown(sw::Group& view, const Params& params) {
        (void)view;
        (void)params;
    }
    // What an orientation change does before the screen is reloaded.
    virtual void turned() {}
    // The screen's own chores after it is hidden, before the panels are cleared.
    virtual void afterHidden(sw::Group& view) { (void)view; }
    // Releases what the screen leaves behind: every other screen (a screen whose state must
    // outlive its view releases itself instead).
    virtual void release();

    sw::Connections registrations_;

private:
    std::vector<LongTextPanel*> panels_;
};

}  // namespace stenwald
