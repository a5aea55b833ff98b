#pragma once
// The stage: the root of the display graph on the logical screen, the display-wide
// background colour, and the dispatch of input (touches, taps, keys, orientation changes).
//
// Touch dispatch. A raw touch phase goes to the object that has touch focus for its id, if
// any; otherwise to the objects under the point front to back (for each group its children
// from the last to the first, depth first, each object after its descendants), calling each
// object's touch listeners until one consumes the event. Objects that are not hit-testable
// (alpha 0 or invisible, themselves or an ancestor) and points outside a clipping container
// are passed over. While a touch has focus, every Moved phase is first offered to the focused
// object's ancestors through interceptTouch (outermost first); one that accepts takes the
// focus and the previously focused object receives Cancelled. A touch without focus is
// offered the same way to the ancestors of the object that consumed its previous phase, so
// that a scroll view takes over from content that consumes touches without taking focus.
//
// Taps. When a touch ends within 20 content units of where it began and was not cancelled
// or taken over, a tap event goes front to back to the objects under the end point that were
// also under the start point, until one consumes it.
//
// Multi-touch is off until switched on: while off, a touch that begins while another is down
// is ignored for its whole life. Input is ignored while blocked (during screen transitions).
//
// Wheel events go front to back to the objects under the pointer (the same walk as touches)
// until one's wheel() takes the event.
//
// Keys and orientation. Key listeners are called newest first until one consumes the key.
// resize() with a new size changes the content size and, when it changed, calls every
// orientation listener (oldest first) with the new orientation.

#include <map>

#include "platform/display.hpp"

namespace sw {

class EventLoop;

struct KeyEvent {
    std::string keyName;  // "back" for the back key (Android; Escape on the desktop)
    enum class Phase { Down, Up } phase = Phase::Down;
};

struct OrientationEvent {
    std::string type;  // "portrait" (height >= width) or "landscapeRight"
    double width = 0, height = 0;
};

class Stage {
public:
    explicit Stage(EventLoop& loop, double width = 720, double height = 1280);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Group& root() { return *root_; }
    const Group& root() const { return *root_; }
    const GroupPtr& rootPtr() const { return root_; }
    EventLoop& loop() { return loop_; }

    double contentWidth() const { return width_; }
    double contentHeight() const { return height_; }

    void setBackground(Color c) { background_ = c; }
    Color background() const { return background_; }

    // Touch focus: every later phase of touch id goes to object (null clears it). Focus ends
    // by itself when the touch ends or is cancelled, or when the object is gone.
    void setFocus(const std::shared_ptr<DisplayObject>& object, int touchId = 0);
    void setFocus(DisplayObject* object, int touchId = 0);
    DisplayObject* focus(int touchId) const;
    // The touch gives no tap when it ends (a scroll view that has started to drag it).
    void suppressTap(int touchId);

    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool multiTouch() const { return multiTouch_; }

    void setInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool inputBlocked() const { return inputBlocked_; }

    Connection addKeyListener(std::function<bool(const KeyEvent&)> listener);
    Connection addOrientationListener(std::function<void(const OrientationEvent&)> listener);
    // Connected key and orientation listeners by the loop's scope when they were added (see
    // EventLoop::pushScope).
    std::map<std::string, std::size_t> listenerCountsByScope() const;

    // Backend entry points. Each runs inside the loop's guard at the loop's current time.
    void touch(int id, TouchPhase phase, double x, double y);
    bool key(const KeyEvent& event);  // true when a listener consumed it
    // A wheel or touchpad scroll at a point (see WheelEvent; its time is set here); true when
    // an object took it. Ignored while input is blocked.
    bool wheel(WheelEvent event);
    void resize(double width, double height);

    // The front-most hit-testable object at a point whose predicate holds (for taps by
    // point in tests), or null.
    DisplayObject* objectAt(double x, double y, const std::function<bool(DisplayObject&)>& pred) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    EventLoop& loop_;
    GroupPtr root_;
    double width_, height_;
    Color background_{0, 0, 0, 1};
    bool multiTouch_ = false;
    bool inputBlocked_ = false;
};

}  // namespace sw
