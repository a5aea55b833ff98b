// The standard controls (button, switch, scroll view, table view, picker wheel) with an iOS
// look, composed of the display primitives and driven by the installed platform's loop and
// stage. Animation callbacks hold the control weakly and every timer and tween is owned by
// the control, so nothing runs once a control is gone.
#include "platform/controls.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "platform/platform.hpp"
#include "platform/stage.hpp"

namespace sw {

namespace {

const Color kBlue{0.0, 0.48, 1.0, 1};       // iOS tint
const Color kGreen{0.3, 0.85, 0.39, 1};     // iOS on/off "on" track
const Color kMarkGrey{0.78, 0.78, 0.8, 1};  // outlines of marks that are off
const Color kWhite{1, 1, 1, 1};

// A drag starts once the finger has moved more than this along an axis that may scroll.
constexpr double kDragThreshold = 10;
// Velocity of a fling: measured over the last moments of the touch.
constexpr Millis kVelocityWindow = 100;
// tick() measures the time that really passed, so this period sets how smooth a fling looks and
// not how far it travels.
constexpr Millis kMomentumPeriod = 10;
// Momentum loses this share of its speed per millisecond inside the range (the iOS
// "normal" deceleration), and much more beyond an edge.
constexpr double kDeceleration = 0.998;
// Both factors are raised to the elapsed milliseconds: over 10 ms the speed keeps about 98% inside
// the range (0.998^10) but only about 60% beyond an edge (0.95^10).
constexpr double kOvershootDeceleration = 0.95;
// Used twice: a release slower than this on both axes starts no fling, and a running fling ends
// once it has slowed to this. From 1 unit per ms that takes about two seconds inside the range.
constexpr double kStopSpeed = 0.02;  // units per ms
constexpr double kMaxSpeed = 8;      // units per ms
constexpr double kRubberBand = 0.5;  // share of a drag beyond an edge that moves the content
constexpr Millis kSpringBackMs = 400;

// A Began always starts a control's tracking afresh: without multi-touch no other touch can
// be down, and a touch whose end never came (the control left the stage meanwhile) must not
// block the control for ever.

std::string g_theme = "iOS";

// Looked up on each call and not kept, so the controls follow whichever platform is installed at
// that moment. The result may be null, and callers must check it.
Stage* currentStage() { return hasPlatform() ? platform().stage : nullptr; }

// Null when no platform is installed. Scroll views and picker columns then jump straight to their
// target instead of gliding, and a fling does not start.
EventLoop* currentLoop() { return hasPlatform() ? platform().loop : nullptr; }

// Does nothing without a stage. The listeners also keep the id of the touch they follow, and test
// it on every later phase before they react.
void takeFocus(DisplayObject* object, int touchId) {
    if (Stage* stage = currentStage()) stage->setFocus(object, touchId);
}

// True when a content point lies in the object's unscaled box.
bool insideBox(const DisplayObject& object, double cx, double cy) {
    // The conversion takes the object's place and scale into account, so the test below can use
    // the plain width and height. Points exactly on an edge count as inside.
    const Point p = object.contentToLocal({cx, cy});
    return p.x >= 0 && p.y >= 0 && p.x <= object.width() && p.y <= object.height();
}

// True when a scroll view around the object is still moving (a fling, a spring-back, a
// scroll-to). A touch then only stops the scrolling, as on iOS: the control lets the touch go
// on to the scroll view behind it.
bool insideMovingScroller(const DisplayObject& object) {
    // The walk starts at the parent, so an object is not asked about itself, and it goes on to the
    // root because an outer scroll view may be the one that moves. Controls ask this at Began,
    // while the scroll view has not yet stopped its animation.
    for (const Group* p = object.parent(); p; p = p->parent())
        if (auto* scroller = dynamic_cast<const ScrollView*>(p); scroller && scroller->isMoving())
            return true;
    return false;
}

// Sets both anchors to 0 so that x and y name the top-left corner. The controls lay out their
// parts from their own corner, so callers can pass plain offsets.
RectanglePtr makeRect(double left, double top, double w, double h, Color fill) {
    auto r = Rectangle::create(0, 0, w, h);
    r->anchorX = 0;
    r->anchorY = 0;
    r->x = left;
    r->y = top;
    r->fill = fill;
    return r;
}

// Finger positions over time; gives the speed of the last moments of a touch.
class VelocityTracker {
public:
    // Drops the samples of the previous touch first; otherwise its last positions could count
    // towards the speed of the new one.
    void reset(Millis t, Point p) {
        samples_.clear();
        add(t, p);
    }
    // Samples older than twice the velocity window are dropped, but at least two are kept. Adding
    // one at t = 1000 removes those before 800, so a long drag does not make the queue grow
    // without end.
    void add(Millis t, Point p) {
        samples_.push_back({t, p});
        while (samples_.size() > 2 && samples_.front().t < t - 2 * kVelocityWindow) samples_.pop_front();
    }
    // Units per millisecond at time `end` (the last sample's time). Zero when the touch lasted
    // no time or the finger rested before it was lifted.
    Point velocity() const {
        if (samples_.empty()) return {};
        const Sample& last = samples_.back();
        const Sample* first = &last;
        // Finds the oldest sample that is still within the window of the last one. With samples at
        // 0, 50, 120 and 180 the window begins at 80, so the speed is measured from 120 to 180.
        // After a rest, say 0, 50 and 300, only the last sample qualifies, dt is 0 and the result
        // is zero.
        for (const Sample& s : samples_) {
            if (s.t >= last.t - kVelocityWindow) {
                first = &s;
                break;
            }
        }
        const Millis dt = last.t - first->t;
        if (dt <= 0) return {};
        Point v{(last.p.x - first->p.x) / static_cast<double>(dt),
                (last.p.y - first->p.y) / static_cast<double>(dt)};
        // std::clamp passes a NaN through unchanged, so values that are not finite must be
        // replaced before it. An infinite speed also becomes 0 here and not the maximum.
        if (!std::isfinite(v.x)) v.x = 0;
        if (!std::isfinite(v.y)) v.y = 0;
        v.x = std::clamp(v.x, -kMaxSpeed, kMaxSpeed);
        v.y = std::clamp(v.y, -kMaxSpeed, kMaxSpeed);
        return v;
    }

private:
    struct Sample {
        Millis t;
        Point p;
    };
    std::deque<Sample> samples_;
};

// A position dragged beyond [lo, hi] moves by a share of the finger's travel (or stops at
// the edge without bounce).
double rubberBand(double raw, double lo, double hi, bool bounce) {
    // With lo = -300 and hi = 0, a raw offset of 40 gives 20 and one of -340 gives -320. Without
    // bounce they give 0 and -300.
    if (raw > hi) return bounce ? hi + (raw - hi) * kRubberBand : hi;
    if (raw < lo) return bounce ? lo + (raw - lo) * kRubberBand : lo;
    return raw;
}

const char* styleName(SwitchStyle s) {
    switch (s) {
        case SwitchStyle::Radio:
            return "radio";
        case SwitchStyle::Checkbox:
            return "checkbox";
        case SwitchStyle::OnOff:
            return "onOff";
    }
    return "checkbox";
}

}  // namespace

// An empty name restores the default, so controlTheme() never returns an empty string.
void setControlTheme(const std::string& theme) { g_theme = theme.empty() ? "iOS" : theme; }
std::string controlTheme() { return g_theme; }

// =======================================================================================
// Button

std::shared_ptr<Button> Button::create(const ButtonOptions& options) {
    // Width and height are chosen separately: one that is greater than 0 is used as given, the
    // other comes from the picture or the label. A label that measures 80 x 20 at font size 16
    // gives a box of 96 x 28.
    double w = options.width, h = options.height;
    Size natural{};
    if (!options.defaultFile.empty()) {
        if (hasPlatform() && platform().graphics)
            natural = platform().graphics->imageSize(Folder::Resources, options.defaultFile);
    } else {
        TextOptions t;
        t.text = options.label;
        t.font = options.font;
        t.fontSize = options.fontSize;
        auto probe = Text::create(t);
        // A label button: the label with a margin around it.
        natural = {probe->width() + options.fontSize, probe->height() + options.fontSize * 0.5};
    }
    if (w <= 0) w = natural.width;
    if (h <= 0) h = natural.height;
    // Two steps are needed: build() calls shared_from_this(), which works only once a shared_ptr
    // owns the button.
    std::shared_ptr<Button> b(new Button(options, w, h));
    b->build();
    return b;
}

Button::Button(const ButtonOptions& options, double w, double h) : Container(w, h), options_(options) {
    clip = false;
}

void Button::build() {
    const double w = width(), h = height();
    auto placePicture = [&](const std::string& file) -> ImagePtr {
        auto img = Image::create(file, Folder::Resources);
        img->anchorX = 0.5;
        img->anchorY = 0.5;
        img->x = w / 2;
        img->y = h / 2;
        // A picture without a size would cause a division by zero, so its scale is left alone.
        // Otherwise each axis is stretched by itself: a 200 x 100 picture in a 100 x 40 button
        // gets scales of 0.5 and 0.4.
        if (img->width() > 0 && img->height() > 0) {
            img->xScale = w / img->width();
            img->yScale = h / img->height();
        }
        insert(img);
        return img;
    };
    if (!options_.defaultFile.empty()) {
        image_ = placePicture(options_.defaultFile);
        // The over picture lies on top of the normal one and stays hidden until a press swaps the
        // two. It is read only inside this branch, so an overFile without a defaultFile has no
        // effect.
        if (!options_.overFile.empty()) {
            overImage_ = placePicture(options_.overFile);
            overImage_->isVisible = false;
        }
    } else {
        auto face = makeRect(0, 0, w, h, Color::grey(0.95));
        face->cornerRadius = std::min(h / 2, 12.0);
        insert(face);
    }
    // A picture button created without a label gets no text object, which is why showPressed and
    // setLabel() test labelText_ for null. A button without a picture has one even when its label
    // is empty, so that setLabel() can fill it later.
    if (!options_.label.empty() || options_.defaultFile.empty()) {
        TextOptions t;
        t.text = options_.label;
        t.font = options_.font;
        t.fontSize = options_.fontSize;
        t.x = w / 2;
        t.y = h / 2;
        labelText_ = Text::create(t);
        labelText_->fill = options_.labelColor;
        insert(labelText_);
    }

    // The button holds this listener, so a strong pointer captured here would form a cycle and
    // keep the button alive for ever.
    std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
    // Kept in a shared int because values captured by the lambda are const inside it, and because
    // copies of the listener must agree on which touch is followed.
    auto tracking = std::make_shared<int>(-1);  // id of the touch being followed, -1: none
    // The pressed look depends on what the button has: with an over picture the two pictures swap,
    // a lone picture dims to 0.6, and a label changes its colour. The plain face of a label button
    // stays as it is.
    auto showPressed = [weak](bool down) {
        auto self = weak.lock();
        if (!self) return;
        if (self->overImage_) {
            self->overImage_->isVisible = down;
            if (self->image_) self->image_->isVisible = !down;
        } else if (self->image_) {
            self->image_->alpha = down ? 0.6 : 1;
        }
        if (self->labelText_)
            self->labelText_->fill = down ? self->options_.labelOverColor : self->options_.labelColor;
    };
    addTouchListener([weak, tracking, showPressed](const TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        switch (e.phase) {
            case TouchPhase::Began: {
                if (!self->enabled_ || insideMovingScroller(*self)) return false;
                *tracking = e.id;
                self->pressed_ = true;
                takeFocus(self.get(), e.id);
                showPressed(true);
                // The pressed state and look are in place before the callback runs. Since self
                // holds the button and cb is a copy, the callback may remove the button without
                // ending either during the call.
                if (auto cb = self->options_.onPress) cb();
                return true;
            }
            case TouchPhase::Moved: {
                if (*tracking != e.id) return false;
                // Sliding off the button lifts the pressed look and sliding back on restores it.
                // The touch stays followed in both cases, so a release after coming back still
                // counts.
                const bool inside = insideBox(*self, e.x, e.y);
                self->pressed_ = inside;
                showPressed(inside);
                return true;
            }
            case TouchPhase::Ended: {
                if (*tracking != e.id) return false;
                *tracking = -1;
                // The state is cleared before onRelease runs, so a callback that describes the
                // button sees it as no longer pressed.
                self->pressed_ = false;
                showPressed(false);
                // The enabled flag is tested again because it may have changed during the touch: a
                // button disabled while held does not fire. Neither does one whose finger is
                // lifted outside the box.
                if (self->enabled_ && insideBox(*self, e.x, e.y))
                    if (auto cb = self->options_.onRelease) cb();
                return true;
            }
            // Ends the touch like Ended but without onRelease, since the user did not complete the
            // press.
            case TouchPhase::Cancelled: {
                if (*tracking != e.id) return false;
                *tracking = -1;
                self->pressed_ = false;
                showPressed(false);
                return true;
            }
        }
        return false;
    });
}

// The box keeps the size it got in create(). It is not measured again, so a longer text can reach
// past the edges; clipping is off for buttons.
void Button::setLabel(const std::string& label) {
    options_.label = label;
    if (labelText_) labelText_->setText(label);
}

std::string Button::label() const { return options_.label; }

// Changes the flag alone and not the look. The listener reads it when a touch begins and again
// when it ends.
void Button::setEnabled(bool enabled) { enabled_ = enabled; }

void Button::describe(Json& node) const {
    Container::describe(node);
    node["label"] = options_.label;
    node["enabled"] = enabled_;
    node["pressed"] = pressed_;
    if (!options_.defaultFile.empty()) node["defaultFile"] = options_.defaultFile;
}

// =======================================================================================
// Switch

void SwitchGroup::add(const std::shared_ptr<Switch>& s) {
    // A null or an already listed switch is ignored, so adding the same one twice does no harm.
    // The group holds its members weakly and does not keep a switch alive.
    if (!s) return;
    for (auto& m : members_)
        if (m.lock() == s) return;
    members_.push_back(s);
}

// Turns off every other member that is on. It works on the copy that members() returns, and
// setState(false) does not call back into select(), so the two cannot recurse without end. A null
// argument turns all members off.
void SwitchGroup::select(Switch* on) {
    for (auto& m : members())
        if (m.get() != on && m->isOn()) m->setState(false);
}

// Members that no longer exist are left out of the result, though their expired entries stay in
// the list. The strong pointers returned keep the switches alive while the caller walks them.
std::vector<std::shared_ptr<Switch>> SwitchGroup::members() const {
    std::vector<std::shared_ptr<Switch>> out;
    for (auto& m : members_)
        if (auto s = m.lock()) out.push_back(s);
    return out;
}

std::shared_ptr<Switch> Switch::create(const SwitchOptions& options) {
    double w, h;
    // An on/off switch takes the size as its height and is 1.65 times as wide: a size of 40 gives
    // 66 x 40. The other styles are square.
    if (options.style == SwitchStyle::OnOff) {
        h = options.size > 0 ? options.size : 62;
        w = h * 1.65;
    } else {
        w = h = options.size > 0 ? options.size : 44;
    }
    std::shared_ptr<Switch> s(new Switch(options, w, h));
    s->build();
    return s;
}

Switch::Switch(const SwitchOptions& options, double w, double h)
    : Container(w, h), options_(options), on_(options.initialSwitchState) {
    clip = false;
}

void Switch::build() {
    auto self = std::static_pointer_cast<Switch>(shared_from_this());
    // The switch must join the group before select() runs. When several radio buttons of one group
    // are created on, the last one created stays on, because each turns off those that came before
    // it.
    if (options_.group) {
        options_.group->add(self);
        if (on_ && options_.style == SwitchStyle::Radio) options_.group->select(this);
    }
    redraw();

    std::weak_ptr<Switch> weak = self;
    auto tracking = std::make_shared<int>(-1);
    addTouchListener([weak, tracking](const TouchEvent& e) {
        auto s = weak.lock();
        if (!s) return false;
        switch (e.phase) {
            case TouchPhase::Began:
                if (insideMovingScroller(*s)) return false;
                *tracking = e.id;
                takeFocus(s.get(), e.id);
                return true;
            // The touch is claimed but the look does not change while the finger moves; where it
            // is lifted decides the outcome.
            case TouchPhase::Moved:
                return *tracking == e.id;
            case TouchPhase::Cancelled:
                if (*tracking != e.id) return false;
                *tracking = -1;
                return true;
            case TouchPhase::Ended: {
                if (*tracking != e.id) return false;
                *tracking = -1;
                // Lifted outside: the touch still counts as handled, but neither the state changes
                // nor the callback runs.
                if (!insideBox(*s, e.x, e.y)) return true;
                // A radio button that is on stays on; the others toggle.
                if (s->options_.style == SwitchStyle::Radio)
                    s->setState(true);
                else
                    s->setState(!s->on_);
                // Called after the state, the group and the drawing are up to date. It also runs
                // for a tap on a radio button that was already on. Changes made through
                // setState(), including those that select() makes to other members, do not call
                // it.
                if (auto cb = s->options_.onPress) cb(*s);
                return true;
            }
        }
        return false;
    });
}

// on_ is set before the group is told. select() skips this switch by its pointer and turns the
// others off with setState(false), which stops at the test for `on` and so does not reach select()
// again.
void Switch::setState(bool on) {
    on_ = on;
    if (on && options_.style == SwitchStyle::Radio && options_.group) options_.group->select(this);
    redraw();
}

// Throws away the marks and draws them anew from on_. The touch listener sits on the switch itself
// and not on these children, so a redraw in the middle of a touch does not lose it.
void Switch::redraw() {
    removeAll();
    const double w = width(), h = height();
    switch (options_.style) {
        case SwitchStyle::Radio: {
            // A ring, blue with a blue dot when on.
            auto ring = makeRect(0, 0, w, h, kWhite);
            ring->cornerRadius = w / 2;
            ring->stroke = on_ ? kBlue : kMarkGrey;
            ring->strokeWidth = std::max(1.5, w * 0.06);
            insert(ring);
            if (on_) {
                // The dot is half the ring's width and centred: in a switch of 44 it is 22 wide
                // and starts at 11.
                const double d = w * 0.5;
                auto dot = makeRect((w - d) / 2, (h - d) / 2, d, d, kBlue);
                dot->cornerRadius = d / 2;
                insert(dot);
            }
            break;
        }
        case SwitchStyle::Checkbox: {
            // A rounded square, filled blue with a white tick when on.
            auto box = makeRect(0, 0, w, h, on_ ? kBlue : kWhite);
            box->cornerRadius = w * 0.2;
            if (!on_) {
                box->stroke = kMarkGrey;
                box->strokeWidth = std::max(1.5, w * 0.06);
            }
            insert(box);
            if (on_) {
                const double t = w * 0.1;
                // Draws one stroke of the tick between two points given as fractions of the box.
                // The bar lies on their midpoint and is turned to their direction. Half a
                // thickness is added to its length so that the two strokes meet at the corner: at
                // w = 44 the first covers about 11.2 units, is 13.4 long and turned by 45 degrees.
                auto arm = [&](Point a, Point b) {
                    const double dx = (b.x - a.x) * w, dy = (b.y - a.y) * h;
                    const double len = std::hypot(dx, dy) + t * 0.5;
                    auto r = Rectangle::create(0, 0, len, t);
                    r->fill = kWhite;
                    r->cornerRadius = t / 2;
                    r->x = (a.x + b.x) / 2 * w;
                    r->y = (a.y + b.y) / 2 * h;
                    r->rotation = std::atan2(dy, dx) * 180 / std::numbers::pi;
                    insert(r);
                };
                arm({0.24, 0.52}, {0.42, 0.70});
                arm({0.42, 0.70}, {0.78, 0.30});
            }
            break;
        }
        case SwitchStyle::OnOff: {
            auto track = makeRect(0, 0, w, h, on_ ? kGreen : kWhite);
            track->cornerRadius = h / 2;
            if (!on_) {
                track->stroke = kMarkGrey;
                track->strokeWidth = 2;
            }
            insert(track);
            // The knob leaves 2 units on each side. With a height of 62 it is 58 wide and starts
            // at 2 when off; when on, in a width of 102.3, it starts at 42.3.
            const double d = h - 4;
            auto knob = makeRect(on_ ? w - d - 2 : 2, 2, d, d, kWhite);
            knob->cornerRadius = d / 2;
            knob->stroke = Color::grey(0.85);
            knob->strokeWidth = 1;
            insert(knob);
            break;
        }
    }
}

void Switch::describe(Json& node) const {
    Container::describe(node);
    node["style"] = styleName(options_.style);
    node["on"] = on_;
    if (!options_.id.empty()) node["id"] = options_.id;
}

// =======================================================================================
// ScrollView

struct ScrollView::State {
    ScrollView* view = nullptr;  // the owner; the state lives exactly as long as it

    int touchId = -1;       // the touch being followed, -1: none
    bool dragging = false;  // past the threshold: the content follows the finger
    Point fingerStart{};    // where the touch began, in the view's local frame
    Point contentStart{};   // content offset when the drag began
    VelocityTracker tracker;

    TimerPtr momentum;
    // This and lastTick have a meaning only while the momentum timer runs; startMomentum() sets
    // both before it adds the timer.
    Point velocity{};
    Millis lastTick = 0;
    TweenPtr tween;                    // a scroll-to, a spring-back or a wheel's glide
    std::optional<Point> wheelTarget;  // where the wheel's glide (the tween) is going
    Size fixedSize;                    // an axis set to more than 0 overrides the content's extent

    bool canX() const { return !view->options_.horizontalScrollDisabled; }
    bool canY() const { return !view->options_.verticalScrollDisabled; }
    bool bounce() const { return view->options_.isBounceEnabled; }
    Point position() const { return {view->content_->x, view->content_->y}; }

    Size size() const {
        // The extent runs from 0 to the far edge of the children, so one that is 100 wide and
        // placed at x = 20 gives 120. It is measured on each call, so newly inserted children
        // count at once.
        const Bounds b = view->content_->localChildBounds();
        return {fixedSize.width > 0 ? fixedSize.width : std::max(0.0, b.right),
                fixedSize.height > 0 ? fixedSize.height : std::max(0.0, b.bottom)};
    }
    // The lowest offsets on each axis; the highest is 0.
    Point minimum() const {
        // Content of height 1000 in a view of 300 gives -700; content that fits gives 0. The
        // result is never above 0, which std::clamp needs in clamped(), as its lower bound must
        // not exceed the upper one.
        const Size s = size();
        return {std::min(0.0, view->width() - s.width), std::min(0.0, view->height() - s.height)};
    }
    Point clamped(Point p) const {
        const Point lo = minimum();
        return {std::clamp(p.x, lo.x, 0.0), std::clamp(p.y, lo.y, 0.0)};
    }
    bool outOfRange() const {
        // An exact comparison works here because std::clamp returns a value inside the range
        // unchanged. An axis that may not scroll is not tested, so its offset alone does not start
        // a spring-back.
        const Point p = position(), c = clamped(p);
        return (canX() && p.x != c.x) || (canY() && p.y != c.y);
    }

    // Leaves the content where it is, even beyond an edge; settle() has to bring it back later.
    // The wheel target goes too, so that the next notch starts from the real position and not from
    // a glide that was cut short.
    void stopAnimations() {
        if (momentum) momentum->cancel();
        momentum.reset();
        if (tween) tween->cancel();
        tween.reset();
        wheelTarget.reset();
    }

    Point local(double cx, double cy) const { return view->contentToLocal({cx, cy}); }

    void notify(ScrollEvent::Phase phase, const TouchEvent& e) {
        if (auto cb = view->options_.listener) cb(ScrollEvent{phase, e.x, e.y});
    }

    // Follows the finger: the content keeps the offset it had under the finger at the start.
    void drag(const TouchEvent& e) {
        // The offset is worked out from the start of the drag and not added up step by step: with
        // a content start of -100 and a finger that went from 200 to 170 the raw offset is -130.
        // Pulling back from beyond an edge therefore retraces the same path. Local coordinates
        // keep the content under the finger when the view is scaled.
        const Point f = local(e.x, e.y);
        const Point lo = minimum();
        if (canX()) view->content_->x = rubberBand(contentStart.x + f.x - fingerStart.x, lo.x, 0, bounce());
        if (canY()) view->content_->y = rubberBand(contentStart.y + f.y - fingerStart.y, lo.y, 0, bounce());
        tracker.add(e.time, f);
    }

    bool beyondThreshold(const TouchEvent& e) const {
        // Measured from where the touch began, and only along axes that may scroll: 10 units are
        // not enough, 11 are. A vertical drag over a view that scrolls sideways does not pass, so
        // interceptTouch() leaves it to others.
        return (canX() && std::abs(e.x - e.xStart) > kDragThreshold) ||
               (canY() && std::abs(e.y - e.yStart) > kDragThreshold);
    }

    void startDrag(const TouchEvent& e) {
        dragging = true;
        // A dragged touch is a scroll, not a tap on the content under it.
        if (hasPlatform() && platform().stage) platform().stage->suppressTap(e.id);
        // Uses the start of the touch and not the present point, so the distance covered before
        // the threshold is made up by the first call of drag().
        fingerStart = local(e.xStart, e.yStart);
        contentStart = position();
    }

    void release(const TouchEvent& e) {
        const bool wasDragging = dragging;
        dragging = false;
        touchId = -1;
        // Even a touch that did not drag must settle: its Began may have stopped a spring-back
        // halfway and left the content beyond an edge.
        if (!wasDragging) {
            settle();
            return;
        }
        tracker.add(e.time, local(e.x, e.y));
        Point v = tracker.velocity();
        // A speed on an axis that may not scroll has to be cleared. tick() slows down only the
        // axes that scroll and stops when both speeds are 0, so a leftover would keep the timer
        // running.
        if (!canX()) v.x = 0;
        if (!canY()) v.y = 0;
        // Content let go beyond an edge springs back at once, however fast the finger was. A fling
        // starts only from inside the range.
        if (!outOfRange() && (std::abs(v.x) >= kStopSpeed || std::abs(v.y) >= kStopSpeed))
            startMomentum(v);
        else
            settle();
    }

    void startMomentum(Point v) {
        EventLoop* loop = currentLoop();
        if (!loop) return;
        velocity = v;
        lastTick = loop->now();
        std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(view->shared_from_this());
        // The timer repeats until tick() or stopAnimations() cancels it. It belongs to the view
        // and its callback holds the view weakly.
        momentum = loop->addTimer(
            kMomentumPeriod, 0,
            [weak](Timer&) {
                if (auto self = weak.lock()) self->state_->tick();
            },
            std::weak_ptr<void>(weak.lock()));
    }

    void tick() {
        EventLoop* loop = currentLoop();
        if (!loop) return;
        const Millis now = loop->now();
        // The step uses the time really elapsed, so a late tick moves the content further instead
        // of slowing the fling.
        const double dt = static_cast<double>(now - lastTick);
        lastTick = now;
        if (dt <= 0) return;
        const Point lo = minimum();
        // Moves one axis, then slows it. At 2 units per ms and dt = 10 the content moves 20; the
        // speed then drops to about 1.96 inside the range or 1.20 beyond an edge. Without bounce
        // the axis stops dead at the edge.
        auto step = [&](double& pos, double& v, double min) {
            pos += v * dt;
            if (pos > 0 || pos < min) {
                if (!bounce()) {
                    pos = std::clamp(pos, min, 0.0);
                    v = 0;
                } else {
                    v *= std::pow(kOvershootDeceleration, dt);
                }
            } else {
                v *= std::pow(kDeceleration, dt);
            }
            if (std::abs(v) < kStopSpeed) v = 0;
        };
        if (canX()) step(view->content_->x, velocity.x, lo.x);
        if (canY()) step(view->content_->y, velocity.y, lo.y);
        if (velocity.x == 0 && velocity.y == 0) {
            // The timer has to be cancelled before settle() starts its tween, or both would move
            // the content at the same time.
            if (momentum) momentum->cancel();
            momentum.reset();
            settle();
        }
    }

    // Springs back to the nearest edge when the content is beyond one.
    void settle() {
        if (!outOfRange()) return;
        const Point target = clamped(position());
        animateTo(target, kSpringBackMs, {});
    }

    void animateTo(Point target, Millis ms, std::function<void()> onComplete) {
        EventLoop* loop = currentLoop();
        // Without a duration or a loop the content jumps, and onComplete runs before this function
        // returns. Callers must be ready for that.
        if (ms <= 0 || !loop) {
            view->content_->x = target.x;
            view->content_->y = target.y;
            if (onComplete) onComplete();
            return;
        }
        // Both axes run from the position held now to the target. An animation already under way
        // is not cancelled here, so callers stop it beforehand.
        const Point from = position();
        std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(view->shared_from_this());
        tween = loop->tween(
            ms, Easing::OutExpo,
            [weak, from, target](double k) {
                auto self = weak.lock();
                if (!self) return;
                self->content_->x = from.x + (target.x - from.x) * k;
                self->content_->y = from.y + (target.y - from.y) * k;
            },
            std::move(onComplete), std::weak_ptr<void>(weak.lock()));
    }
};

std::shared_ptr<ScrollView> ScrollView::create(const ScrollViewOptions& options) {
    std::shared_ptr<ScrollView> v(new ScrollView(options));
    v->build();
    return v;
}

ScrollView::ScrollView(const ScrollViewOptions& options)
    : Container(options.width, options.height), options_(options), state_(std::make_shared<State>()) {
    // State's methods all reach the view through this pointer, so it is set before any of them can
    // run.
    state_->view = this;
    background = options.backgroundColor;
    clip = true;
    state_->fixedSize = Size{options.scrollWidth, options.scrollHeight};
}

void ScrollView::build() {
    content_ = Group::create();
    content_->x = 0;
    content_->y = 0;
    // Container::insert is named outright because the scroll view's own insert() puts children
    // into content_, which would mean inserting the group into itself.
    Container::insert(content_);

    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    addTouchListener([weak](const TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        State& s = *self->state_;
        switch (e.phase) {
            case TouchPhase::Began:
                // A touch catches moving content where it is. If that is beyond an edge, the
                // content stays there until release() or the Cancelled case settles it.
                s.stopAnimations();
                s.touchId = e.id;
                s.dragging = false;
                s.tracker.reset(e.time, s.local(e.x, e.y));
                takeFocus(self.get(), e.id);
                s.notify(ScrollEvent::Phase::Began, e);
                return true;
            case TouchPhase::Moved:
                if (s.touchId != e.id) return false;
                // The event that crosses the threshold both starts the drag and moves the content,
                // so no movement is lost.
                if (!s.dragging && s.beyondThreshold(e)) s.startDrag(e);
                if (s.dragging) s.drag(e);
                s.notify(ScrollEvent::Phase::Moved, e);
                return true;
            case TouchPhase::Ended:
                if (s.touchId != e.id) return false;
                // The fling or spring-back is started before the listener is told, so a listener
                // that asks isMoving() gets the answer for what follows the touch.
                s.release(e);
                s.notify(ScrollEvent::Phase::Ended, e);
                return true;
            case TouchPhase::Cancelled:
                // The system took the touch away: no momentum and no `ended` event.
                if (s.touchId != e.id) return false;
                s.touchId = -1;
                s.dragging = false;
                s.settle();
                return true;
        }
        return false;
    });
}

bool ScrollView::interceptTouch(const TouchEvent& e) {
    State& s = *state_;
    // Returns true only when the view takes the touch over. A different finger already followed,
    // or a movement within the threshold, leaves the touch where it is.
    if (e.phase != TouchPhase::Moved) return false;
    if (s.touchId >= 0 && s.touchId != e.id) return false;
    if (!s.beyondThreshold(e)) return false;
    // The finger has dragged the content: take the touch over from the object it began on.
    auto keep = shared_from_this();
    // Sets up the same state as a Began would, then reports Began and Moved, so the listener sees
    // the usual order although the touch started on another object. `keep` holds the view in case
    // a listener removes it between the two calls.
    s.stopAnimations();
    s.touchId = e.id;
    s.tracker.reset(e.time, s.local(e.x, e.y));
    s.startDrag(e);
    s.notify(ScrollEvent::Phase::Began, e);
    s.drag(e);
    s.notify(ScrollEvent::Phase::Moved, e);
    return true;
}

bool ScrollView::wheel(const WheelEvent& e) {
    State& s = *state_;
    if (s.touchId >= 0) return true;  // a finger holds the content: it alone moves it
    // The movement in the view's own frame, along the axes that scroll and have room to.
    const Point a = s.local(e.x, e.y), b = s.local(e.x + e.dx, e.y + e.dy);
    // Taking the difference of two converted points cancels the view's position and leaves its
    // scale: at a scale of 2, a movement of 30 on the stage is 15 here. An axis whose content fits
    // gives 0, and with both at 0 the event is passed on.
    const Point lo = s.minimum();
    const double dx = s.canX() && lo.x < 0 ? b.x - a.x : 0;
    const double dy = s.canY() && lo.y < 0 ? b.y - a.y : 0;
    if (dx == 0 && dy == 0) return false;
    // Notches in quick succession add up: each glides on from where the last one is going.
    const bool gliding = s.wheelTarget && s.tween && !s.tween->isFinished();
    // If the content is at -130 on its way to -160, another notch of -60 aims at -220 and not at
    // -190. Without this, quick notches would lose part of their travel.
    const Point from = gliding ? *s.wheelTarget : s.clamped(s.position());
    const Point target = s.clamped({from.x + dx, from.y + dy});
    // At the end of its range the view leaves the event to the one behind it.
    if (target.x == from.x && target.y == from.y) return gliding;
    // Must come after `from` is read and before the new target is stored, because it clears
    // wheelTarget.
    s.stopAnimations();
    if (e.stepped) {
        s.wheelTarget = target;
        s.animateTo(target, kWheelScrollMs, {});
    } else {
        // Events without steps are applied directly, with no glide.
        content_->x = target.x;
        content_->y = target.y;
    }
    return true;
}

void ScrollView::insert(DisplayObjectPtr child) { content_->insert(std::move(child)); }

// A value of 0 on an axis goes back to measuring the children. The content is not moved by this,
// even when the new range no longer covers its position.
void ScrollView::setScrollSize(double width, double height) { state_->fixedSize = Size{width, height}; }

Size ScrollView::scrollSize() const { return state_->size(); }

Point ScrollView::contentPosition() const { return state_->position(); }

void ScrollView::scrollToPosition(std::optional<double> x, std::optional<double> y, Millis timeMs,
                                  std::function<void()> onComplete) {
    // Animations are stopped before the position is read, so a missing coordinate keeps the place
    // where the content came to rest. Offsets run from 0 downwards: y = -200 shows what lies 200
    // below the top. The target is used as given and not clamped to the range.
    state_->stopAnimations();
    const Point now = contentPosition();
    state_->animateTo({x.value_or(now.x), y.value_or(now.y)}, timeMs, std::move(onComplete));
}

void ScrollView::scrollToTop(Millis timeMs, std::function<void()> onComplete) {
    scrollToPosition(std::nullopt, 0.0, timeMs, std::move(onComplete));
}

// A finger that drags counts as movement too, as does the glide after a wheel notch, which is a
// tween like the others. insideMovingScroller() relies on this to decide whether a touch only
// stops the scrolling.
bool ScrollView::isMoving() const {
    return state_->dragging || (state_->momentum && state_->momentum->isActive()) ||
           (state_->tween && !state_->tween->isFinished());
}

void ScrollView::describe(Json& node) const {
    Container::describe(node);
    const Point p = contentPosition();
    const Size s = scrollSize();
    node["contentX"] = p.x;
    node["contentY"] = p.y;
    node["scrollWidth"] = s.width;
    node["scrollHeight"] = s.height;
}

// =======================================================================================
// TableView

struct TableView::RowData {
    TableRow row;
    RowOptions options;
    GroupPtr group;     // at the row's top-left in the list's content
    RectanglePtr face;  // the row's colour
    int touchId = -1;   // the touch that pressed the row, -1: none
};

std::shared_ptr<TableView> TableView::create(const TableViewOptions& options) {
    std::shared_ptr<TableView> t(new TableView(options));
    t->build();
    return t;
}

TableView::TableView(const TableViewOptions& options)
    : Container(options.width, options.height), options_(options) {}

void TableView::build() {
    ScrollViewOptions so;
    so.width = options_.width;
    so.height = options_.height;
    so.horizontalScrollDisabled = true;
    // A locked table does not scroll, but its rows still receive touches.
    so.verticalScrollDisabled = options_.isLocked;
    so.backgroundColor = options_.backgroundColor;
    scroll_ = ScrollView::create(so);
    scroll_->anchorX = 0;
    scroll_->anchorY = 0;
    scroll_->x = 0;
    scroll_->y = 0;
    scroll_->setScrollSize(options_.width, 0);
    Container::insert(scroll_);
}

void TableView::insertRow(const RowOptions& options) {
    double top = 0;
    // Rows may differ in height, so the top is the sum of those before: after rows of 40 and 60
    // the next one starts at 100.
    for (auto& r : rows_) top += r->options.rowHeight;
    const double w = options_.width, h = options.rowHeight;

    auto data = std::make_shared<RowData>();
    data->options = options;
    data->group = Group::create();
    data->group->x = 0;
    data->group->y = top;
    data->face = makeRect(0, 0, w, h, options.rowColor);
    data->group->insert(data->face);
    // Row indices count from 1. This must run before the row is added to rows_, otherwise the
    // index would be one too high.
    data->row.index = static_cast<int>(rows_.size()) + 1;
    data->row.view = Group::create();
    data->row.contentWidth = w;
    data->row.contentHeight = h;
    data->row.params = options.params;
    data->group->insert(data->row.view);
    // The line takes the last unit of the row's height and is inserted after the row's view, so it
    // is drawn over whatever the render callback puts there.
    if (!options_.noLines) data->group->insert(makeRect(0, h - 1, w, 1, options.lineColor));
    scroll_->insert(data->group);
    rows_.push_back(data);
    // The height is set from the rows and not measured, so content that reaches past a row's edge
    // does not lengthen the scroll range.
    scroll_->setScrollSize(w, top + h);

    std::weak_ptr<RowData> weakRow = data;
    std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(shared_from_this());
    data->group->addTouchListener([weakRow, weakTable](const TouchEvent& e) {
        auto rowData = weakRow.lock();
        auto table = weakTable.lock();
        if (!rowData || !table) return false;
        auto emit = [&](RowTouchEvent::Phase phase) {
            // The callback may delete the rows: rowData keeps this one alive meanwhile.
            if (auto cb = table->options_.onRowTouch) cb(RowTouchEvent{phase, &rowData->row});
        };
        auto unpress = [&] {
            rowData->touchId = -1;
            rowData->face->fill = rowData->options.rowColor;
        };
        switch (e.phase) {
            case TouchPhase::Began:
                if (insideMovingScroller(*rowData->group)) return false;
                rowData->touchId = e.id;
                rowData->face->fill = rowData->options.rowOverColor;
                takeFocus(rowData->group.get(), e.id);
                emit(RowTouchEvent::Phase::Press);
                return true;
            case TouchPhase::Moved:
                if (rowData->touchId != e.id) return false;
                // Both boxes are tested because a row can be partly scrolled out of the table.
                // Leaving either one ends the press: unpress() clears the touch id, so Cancelled
                // is reported once, and sliding back does not press the row again.
                if (!insideBox(*rowData->face, e.x, e.y) || !insideBox(*table, e.x, e.y)) {
                    unpress();
                    emit(RowTouchEvent::Phase::Cancelled);
                }
                return true;
            case TouchPhase::Ended:
                if (rowData->touchId != e.id) return false;
                // No test of the position is needed: a finger seen outside by Moved has already
                // cleared the touch id. The id and colour are reset before the callback, which may
                // delete the row.
                unpress();
                emit(RowTouchEvent::Phase::Release);
                return true;
            case TouchPhase::Cancelled:
                if (rowData->touchId != e.id) return false;
                unpress();
                emit(RowTouchEvent::Phase::Cancelled);
                return true;
        }
        return false;
    });

    // Runs last, when the row is stored and placed, so the callback can already find it through
    // numRows() and row().
    if (auto render = options_.onRowRender) render(data->row);
}

void TableView::deleteAllRows() {
    // The rows leave the display before the list drops them. The jump to 0 with no duration also
    // stops a fling, which would otherwise carry on over the emptied content.
    for (auto& r : rows_) r->group->removeSelf();
    rows_.clear();
    scroll_->setScrollSize(options_.width, 0);
    scroll_->scrollToPosition(0.0, 0.0, 0);
}

std::size_t TableView::numRows() const { return rows_.size(); }

TableRow* TableView::row(int index) {
    // Indices count from 1, and others give null. The pointer leads into the row's own allocation,
    // so it stays valid while further rows are inserted, but not beyond deleteAllRows() unless
    // something else holds the row.
    if (index < 1 || static_cast<std::size_t>(index) > rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(index) - 1]->row;
}

void TableView::describe(Json& node) const {
    Container::describe(node);
    node["numRows"] = rows_.size();
    node["locked"] = options_.isLocked;
}

// =======================================================================================
// PickerWheel

struct PickerWheel::Column {
    PickerColumn spec;
    double left = 0, width = 0;
    ContainerPtr box;  // clips the strip to the wheel
    GroupPtr strip;    // the labels, one row each
    std::vector<TextPtr> labels;
    int selected = 0;  // 1-based; 0 when the column has no labels
    int reported = 0;  // the pick that the caller last heard of (or set)

    int touchId = -1;
    double fingerStartY = 0, stripStartY = 0;
    bool dragged = false;
    VelocityTracker tracker;
    TweenPtr tween;
    TimerPtr wheelSettle;                 // snaps the column once a touchpad scroll pauses
    std::function<void()> shade;          // fades the labels by their distance from the band
    std::function<void(int, bool)> snap;  // (index, notify): turns a row to the band
};

namespace {

// The top of the middle band, in the wheel's (and each column's) local frame.
double bandTop(const PickerWheelOptions& o) { return std::floor(o.visibleRows / 2.0) * o.rowHeight; }

}  // namespace

std::shared_ptr<PickerWheel> PickerWheel::create(const PickerWheelOptions& options) {
    std::shared_ptr<PickerWheel> p(new PickerWheel(options));
    p->build();
    return p;
}

PickerWheel::PickerWheel(const PickerWheelOptions& options) : Container(0, 0), options_(options) {
    // Corrects the stored copy of the options, which build() and the other methods read, so they
    // can divide by rowHeight and count on at least one row.
    if (options_.visibleRows < 1) options_.visibleRows = 1;
    if (options_.rowHeight <= 0) options_.rowHeight = 64;
    double fixed = 0;
    int shared = 0;
    // Columns without a width share what the others leave: in a wheel of 300, one column of 100
    // and two without a width get 100 each. If the fixed widths exceed the wheel, the share is 0
    // and the wheel grows to hold them.
    for (auto& c : options_.columns) {
        if (c.width > 0)
            fixed += c.width;
        else
            ++shared;
    }
    const double share = shared > 0 ? std::max(0.0, options_.width - fixed) / shared : 0;
    const double total = fixed + share * shared;
    setSize(std::max(options_.width, total), options_.rowHeight * options_.visibleRows);
    background = Color::grey(0.97);
}

void PickerWheel::build() {
    const PickerWheelOptions& o = options_;
    // With 5 visible rows of 64 the band starts at floor(2.5) * 64 = 128. With 4 rows it also
    // starts at 128, so an even count leaves one row fewer below the band than above it.
    const double h = height(), top = bandTop(o);

    // The selection band behind the labels, with thin lines above and below it.
    auto band = makeRect(8, top, width() - 16, o.rowHeight, Color{0.46, 0.46, 0.5, 0.12});
    band->cornerRadius = 8;
    band->name = "selectionBand";
    insert(band);

    double total = 0;
    for (auto& c : o.columns) total += c.width;
    int shared = 0;
    for (auto& c : o.columns)
        if (c.width <= 0) ++shared;
    double fixed = total;
    const double share = shared > 0 ? std::max(0.0, o.width - fixed) / shared : 0;
    total = fixed + share * shared;
    // Centres the columns: a single column of 200 in a wheel of 300 starts at 50.
    double left = (width() - total) / 2;

    std::weak_ptr<PickerWheel> weak = std::static_pointer_cast<PickerWheel>(shared_from_this());
    for (std::size_t ci = 0; ci < o.columns.size(); ++ci) {
        auto col = std::make_shared<Column>();
        col->spec = o.columns[ci];
        col->width = col->spec.width > 0 ? col->spec.width : share;
        col->left = left;
        left += col->width;
        col->box = Container::create(col->width, h);
        col->box->anchorX = 0;
        col->box->anchorY = 0;
        col->box->x = col->left;
        col->box->y = 0;
        col->strip = Group::create();
        col->box->insert(col->strip);
        for (std::size_t i = 0; i < col->spec.labels.size(); ++i) {
            TextOptions t;
            t.text = col->spec.labels[i];
            t.font = o.font;
            t.fontSize = o.fontSize;
            auto text = Text::create(t);
            text->fill = Color::grey(0);
            text->anchorY = 0.5;
            // The label is anchored at its middle, so this is the centre of its row: 32 for the
            // first row at a height of 64, then 96.
            text->y = (static_cast<double>(i) + 0.5) * o.rowHeight;
            switch (col->spec.align) {
                case TextAlign::Left:
                    text->anchorX = 0;
                    text->x = 8;
                    break;
                case TextAlign::Right:
                    text->anchorX = 1;
                    text->x = col->width - 8;
                    break;
                case TextAlign::Center:
                    text->anchorX = 0.5;
                    text->x = col->width / 2;
                    break;
            }
            col->strip->insert(text);
            col->labels.push_back(text);
        }
        const int n = static_cast<int>(col->labels.size());
        // An empty column is handled apart because std::clamp must not be given an upper bound
        // below the lower one.
        col->selected = n == 0 ? 0 : std::clamp(col->spec.startIndex, 1, n);
        // The starting pick counts as known to the caller, so onValueSelected does not announce
        // it.
        col->reported = col->selected;
        insert(col->box);
        columns_.push_back(col);

        std::weak_ptr<Column> weakCol = col;
        // The strip offset that puts a row in the band. With top = 128 and rows of 64, index 1
        // gives 128 and index 3 gives 0.
        auto stripY = [top, rh = o.rowHeight](int index) { return top - (index - 1) * rh; };
        // Labels fade with their distance from the band.
        auto shade = [weakCol, top, rh = o.rowHeight] {
            auto c = weakCol.lock();
            if (!c) return;
            for (std::size_t i = 0; i < c->labels.size(); ++i) {
                const double centre = c->strip->y + (static_cast<double>(i) + 0.5) * rh;
                // The distance is counted in rows: a label in the band has an alpha of 1, one row
                // away 0.75, two rows away 0.5, and from three rows on the floor of 0.3 applies.
                const double rows = std::abs(centre - (top + rh / 2)) / rh;
                c->labels[i]->alpha = std::max(0.3, 1 - 0.25 * rows);
            }
        };
        col->strip->y = col->selected > 0 ? stripY(col->selected) : top;
        shade();

        // Snaps the column to row `index`. With `notify` the caller hears of the pick once the
        // column is at rest, when it differs from the last pick it heard of.
        auto snapTo = [weak, weakCol, stripY, shade](int index, bool notify) {
            auto self = weak.lock();
            auto c = weakCol.lock();
            if (!self || !c || c->labels.empty()) return;
            const int n = static_cast<int>(c->labels.size());
            // Callers may pass a computed index beyond the ends, such as 0 for a tap above the
            // first row. Clamping here spares each of them the check.
            index = std::clamp(index, 1, n);
            // Changed at once and not at the end of the glide, so getValues() already gives the
            // new pick and a further wheel notch counts on from it.
            c->selected = index;
            if (!notify) c->reported = index;
            if (c->tween) c->tween->cancel();
            const double from = c->strip->y, to = stripY(index);
            EventLoop* loop = currentLoop();
            std::function<void()> done;
            if (notify) {
                // The comparison waits until the column rests. Going from row 3 to 5 and back to 3
                // before it does reports nothing. `reported` is updated before the callback, so
                // the same pick is not announced twice.
                done = [weak, weakCol] {
                    auto s = weak.lock();
                    auto cc = weakCol.lock();
                    if (!s || !cc || cc->selected == cc->reported) return;
                    cc->reported = cc->selected;
                    if (auto cb = s->options_.onValueSelected) cb();
                };
            }
            if (!loop) {
                c->strip->y = to;
                shade();
                if (done) done();
                return;
            }
            c->tween = loop->tween(
                300, Easing::OutExpo,
                [weakCol, from, to, shade](double k) {
                    if (auto cc = weakCol.lock()) {
                        cc->strip->y = from + (to - from) * k;
                        shade();
                    }
                },
                done, std::weak_ptr<void>(c));
        };
        col->box->addTouchListener(
            [weak, weakCol, stripY, shade, snapTo, top, rh = o.rowHeight](const TouchEvent& e) {
                auto self = weak.lock();
                auto c = weakCol.lock();
                if (!self || !c) return false;
                switch (e.phase) {
                    case TouchPhase::Began: {
                        if (c->labels.empty()) return false;
                        // Both the glide and the waiting snap must stop, or they would move the
                        // strip under the finger.
                        if (c->tween) c->tween->cancel();
                        if (c->wheelSettle) c->wheelSettle->cancel();
                        c->touchId = e.id;
                        c->dragged = false;
                        // Measured in the box, which stays still, and not in the strip, which the
                        // drag itself moves.
                        c->fingerStartY = c->box->contentToLocal({e.x, e.y}).y;
                        c->stripStartY = c->strip->y;
                        c->tracker.reset(e.time, {0, c->fingerStartY});
                        takeFocus(c->box.get(), e.id);
                        return true;
                    }
                    case TouchPhase::Moved: {
                        if (c->touchId != e.id) return false;
                        const double fy = c->box->contentToLocal({e.x, e.y}).y;
                        // Once set, this stays set for the rest of the touch, so a finger that
                        // returns to its starting point is not taken for a tap.
                        if (std::abs(e.y - e.yStart) > kDragThreshold) c->dragged = true;
                        if (c->dragged) {
                            // The strip is lowest in value at the last row: five labels of 64 with
                            // top = 128 allow -128 to 128. Beyond that it follows the finger at
                            // half the distance.
                            const int n = static_cast<int>(c->labels.size());
                            c->strip->y =
                                rubberBand(c->stripStartY + fy - c->fingerStartY, stripY(n), stripY(1), true);
                            shade();
                        }
                        c->tracker.add(e.time, {0, fy});
                        return true;
                    }
                    case TouchPhase::Ended: {
                        if (c->touchId != e.id) return false;
                        c->touchId = -1;
                        const double fy = c->box->contentToLocal({e.x, e.y}).y;
                        if (!c->dragged) {
                            // A tap on a row above or below the band turns that row to the band.
                            const int offset = static_cast<int>(std::floor((fy - top) / rh));
                            snapTo(c->selected + offset, true);
                            return true;
                        }
                        c->tracker.add(e.time, {0, fy});
                        // A fling carries the wheel on for a while before it snaps.
                        const double projected = c->strip->y + c->tracker.velocity().y * 250;
                        // The reverse of stripY, rounded to the nearest row. A strip at 0 with a
                        // speed of -0.5 units per ms is projected to -125; (128 + 125) / 64 rounds
                        // to 4, which is row 5.
                        snapTo(static_cast<int>(std::lround((top - projected) / rh)) + 1, true);
                        return true;
                    }
                    case TouchPhase::Cancelled: {
                        if (c->touchId != e.id) return false;
                        c->touchId = -1;
                        // Goes back to the last pick. It still notifies, because the touch may
                        // have stopped a glide whose pick the caller had not yet heard of.
                        snapTo(c->selected, true);
                        return true;
                    }
                }
                return false;
            });
        // Kept on the column so that selectValue() and wheel(), which lie outside build(), can use
        // the same shading and snapping.
        col->shade = shade;
        col->snap = snapTo;
    }
}

std::vector<PickerValue> PickerWheel::getValues() const {
    std::vector<PickerValue> out;
    // Adds one entry per column, empty ones included, so a position in the result matches the
    // position of the column.
    for (auto& c : columns_) {
        PickerValue v;
        if (c->selected > 0) {
            v.index = c->selected;
            v.value = c->spec.labels[static_cast<std::size_t>(c->selected) - 1];
        }
        out.push_back(v);
    }
    return out;
}

void PickerWheel::selectValue(std::size_t column, int index, bool animate) {
    if (column >= columns_.size()) return;
    Column& c = *columns_[column];
    // An index out of range is ignored here and not clamped as in snap. Neither path below calls
    // onValueSelected, since the pick comes from the caller.
    if (index < 1 || index > static_cast<int>(c.labels.size())) return;
    if (animate) {
        c.snap(index, false);
        return;
    }
    // The tween has to go first, or its next step would overwrite the offset set below.
    if (c.tween) c.tween->cancel();
    c.selected = index;
    c.reported = index;
    c.strip->y = bandTop(options_) - (index - 1) * options_.rowHeight;
    c.shade();
}

bool PickerWheel::wheel(const WheelEvent& e) {
    const Point at = contentToLocal({e.x, e.y});
    for (auto& c : columns_) {
        // A point on the edge shared by two columns goes to the first of them. Outside every
        // column the event is not used.
        if (at.x < c->left || at.x > c->left + c->width) continue;
        // The vertical movement in the column's frame; a sideways scroll is not the wheel's.
        const double dy = c->box->contentToLocal({e.x, e.y + e.dy}).y - c->box->contentToLocal({e.x, e.y}).y;
        if (dy == 0 || c->labels.empty()) return false;
        if (c->touchId >= 0) return true;  // a finger holds the column
        const int n = static_cast<int>(c->labels.size());
        const double rh = options_.rowHeight, top = bandTop(options_);
        // Each event cancels the waiting snap and a touchpad scroll sets it anew, so the column
        // snaps only after the scroll pauses.
        if (c->wheelSettle) c->wheelSettle->cancel();
        c->wheelSettle.reset();
        if (e.stepped) {
            // One row a notch, on from the row the column is turning to. Content moving down
            // brings the rows above into the band.
            const int rows = std::max(1, static_cast<int>(std::lround(std::abs(e.dy) / kWheelNotch)));
            // With row 4 picked, one notch that moves the content down picks row 3. snap clamps at
            // the ends, and the event still counts as used there, unlike in ScrollView.
            c->snap(c->selected + (dy > 0 ? -rows : rows), true);
            return true;
        }
        if (c->tween) c->tween->cancel();
        // The clamp stops the strip at the first and last row, without the give that a finger drag
        // has. The glide is cancelled beforehand so that it does not undo this movement.
        c->strip->y = std::clamp(c->strip->y + dy, top - (n - 1) * rh, top);
        c->shade();
        EventLoop* loop = currentLoop();
        std::weak_ptr<Column> weakCol = c;
        // Picks the row nearest to the band: with top = 128, rows of 64 and the strip at 30, 98 /
        // 64 rounds to 2, which is row 3. It holds the column weakly because the column keeps the
        // timer that runs it.
        auto settle = [weakCol, top, rh] {
            if (auto cc = weakCol.lock())
                cc->snap(static_cast<int>(std::lround((top - cc->strip->y) / rh)) + 1, true);
        };
        if (!loop) {
            settle();
            return true;
        }
        c->wheelSettle = loop->addTimer(
            kWheelSettleMs, 1, [settle](Timer&) { settle(); }, std::weak_ptr<void>(c));
        return true;
    }
    return false;
}

void PickerWheel::describe(Json& node) const {
    Container::describe(node);
    Json values = Json::array();
    for (auto& v : getValues()) values.push_back({{"value", v.value}, {"index", v.index}});
    node["values"] = values;
}

}  // namespace sw
