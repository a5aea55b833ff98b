/*
 * Runs the shown and hidden steps common to the screens and collects the listeners made between
 * them in registrations_. Those listeners capture the screen or its actions, so willHide drops
 * them before didHide clears the panels and releases the other screens.
 */
#include "kit/app_screen.hpp"

#include "kit/long_text.hpp"

namespace stenwald {

void AppScreen::didShow(sw::Group& view, const Params& params) {
    shown(view, params);
    // Added after the screen's own registrations; turned() runs first because the reload then
    // replaces what is shown.
    registrations_ += sw::platform().stage->addOrientationListener([this](const sw::OrientationEvent&) {
        turned();
        sw::platform().screens->reloadScreen();
    });
}

void AppScreen::willHide(sw::Group& view) {
    (void)view;
    registrations_.clear();
}

void AppScreen::didHide(sw::Group& view) {
    afterHidden(view);
    // The list holds plain pointers, so a panel must live as long as its screen, as a member does.
    for (LongTextPanel* panel : panels_) panel->clear();
    release();
}

void AppScreen::release() { sw::platform().screens->removeHidden(); }

void AppScreen::onTap(const std::shared_ptr<sw::DisplayObject>& object, std::function<void()> action) {
    // An absent object is skipped, so callers may pass optional parts unchecked.
    if (!object) return;
    registrations_ += object->addTapListener([action = std::move(action)](const sw::TapEvent&) {
        action();
        return true;
    });
}

void AppScreen::onTouch(const std::shared_ptr<sw::DisplayObject>& object, sw::TouchListener listener) {
    if (!object) return;
    registrations_ += object->addTouchListener(std::move(listener));
}

void AppScreen::onBackKey(std::function<void()> goBack) {
    registrations_ +=
        sw::platform().stage->addKeyListener([goBack = std::move(goBack)](const sw::KeyEvent& e) {
            // Only the press counts; the release of the same key would otherwise run goBack a
            // second time.
            if (e.keyName != "back" || e.phase != sw::KeyEvent::Phase::Down) return false;
            if (!sw::platform().system->hasBackKey()) return false;
            goBack();
            return true;
        });
}

}  // namespace stenwald
