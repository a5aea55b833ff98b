#pragma once
// The common frame of the app's screens: the registrations that a screen's shown step makes
// (taps, touches, the orientation listener, the back key) kept in one list that its hidden
// step clears, and the two behaviours every laid-out screen shares: an orientation change
// reloads the screen, and the back key (where the platform has one) goes where the screen's
// back control goes and is consumed.

#include "frame/globals.hpp"

namespace stenwald {

class AppScreen : public sw::Screen {
public:
    // Detaches every registration of the shown step. Subclasses that override willHide call
    // AppScreen::willHide(view) too.
    void willHide(sw::Group& view) override {
        (void)view;
        shown_.clear();
    }
    // After it is hidden a screen releases every other screen, so each is built anew at its
    // next visit. Subclasses that override didHide call AppScreen::didHide(view) last.
    void didHide(sw::Group& view) override {
        (void)view;
        sw::platform().screens->removeHidden();
    }

    // The registrations below are public so that the kit's parts (the header bar) can make
    // them for the screen that holds them; each lasts until the screen is hidden.

    // A tap on object runs action (and is consumed). For the shown step.
    void onTap(const std::shared_ptr<sw::DisplayObject>& object, std::function<void()> action) {
        if (!object) return;
        shown_ += object->addTapListener([action = std::move(action)](const sw::TapEvent&) {
            action();
            return true;
        });
    }
    // Every touch phase on object goes to listener (which says whether it consumed it).
    void onTouch(const std::shared_ptr<sw::DisplayObject>& object, sw::TouchListener listener) {
        if (!object) return;
        shown_ += object->addTouchListener(std::move(listener));
    }
    // An orientation change reloads the shown screen (hidden, about to be shown, shown).
    void reloadOnOrientation() {
        auto& p = sw::platform();
        shown_ += p.stage->addOrientationListener(
            [](const sw::OrientationEvent&) { sw::platform().screens->reloadScreen(); });
    }
    // Where the platform has a back key, a press runs goBack and is consumed; elsewhere the
    // key is left to the system.
    void onBackKey(std::function<void()> goBack) {
        auto& p = sw::platform();
        shown_ += p.stage->addKeyListener([goBack = std::move(goBack)](const sw::KeyEvent& e) {
            if (e.keyName != "back" || e.phase != sw::KeyEvent::Phase::Down) return false;
            if (!sw::platform().system->hasBackKey()) return false;
            goBack();
            return true;
        });
    }

    // Any other registration of the shown step, detached when the screen is hidden.
    void keepUntilHidden(sw::Connection connection) { shown_ += std::move(connection); }

protected:
    sw::Connections shown_;
};

}  // namespace stenwald
