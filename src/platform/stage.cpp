#include "platform/stage.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/event_loop.hpp"

namespace sw {

namespace {

constexpr double kTapSlop = 20;  // content units between a tap's start and end

bool visibleForHits(const DisplayObject& o) { return o.isVisible && o.alpha > 0; }

// Every hit-testable object under a point, front to back: for each group its children from
// the last to the first, depth first, each object after its descendants. Clipping
// containers pass over their children when the point is outside their box. Returns whether
// the object itself is under the point (for a group: one of its descendants is).
bool collectHits(const DisplayObjectPtr& o, double x, double y, std::vector<DisplayObjectPtr>& out) {
    if (!visibleForHits(*o)) return false;
    Group* g = o->asGroup();
    if (!g) {
        if (!o->hitTest(x, y)) return false;
        out.push_back(o);
        return true;
    }
    const auto* container = dynamic_cast<const Container*>(g);
    const bool insideBox = container && container->DisplayObject::hitTest(x, y);
    if (container && container->clip && !insideBox) return false;
    bool childHit = false;
    const auto kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) childHit = collectHits(*it, x, y, out) || childHit;
    const bool hit = container ? insideBox || childHit : childHit;
    if (hit) out.push_back(o);
    return hit;
}

bool isDescendantOf(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace

struct Stage::Impl {
    struct TouchState {
        double xStart = 0, yStart = 0;
        bool ignored = false;  // began while another touch was down (multi-touch off)
        bool noTap = false;    // cancelled or taken over
        std::vector<std::weak_ptr<DisplayObject>> startHits;
        // The object that consumed the touch's last phase while it had no focus: a scroll
        // view around it may take the touch over all the same.
        std::weak_ptr<DisplayObject> consumer;
    };
    std::map<int, TouchState> touches;
    std::map<int, std::weak_ptr<DisplayObject>> focus;

    Signal<bool(const KeyEvent&)> keys;
    Signal<void(const OrientationEvent&)> orientation;
};

Stage::Stage(EventLoop& loop, double width, double height)
    : impl_(std::make_unique<Impl>()), loop_(loop), root_(Group::create()), width_(width), height_(height) {
    root_->name = "stage";
}

Stage::~Stage() = default;

void Stage::setFocus(const std::shared_ptr<DisplayObject>& object, int touchId) {
    if (object)
        impl_->focus[touchId] = object;
    else
        impl_->focus.erase(touchId);
}

void Stage::setFocus(DisplayObject* object, int touchId) {
    if (!object) {
        impl_->focus.erase(touchId);
        return;
    }
    auto weak = object->weak_from_this();
    if (weak.expired())
        impl_->focus.erase(touchId);
    else
        impl_->focus[touchId] = weak;
}

DisplayObject* Stage::focus(int touchId) const {
    auto it = impl_->focus.find(touchId);
    if (it == impl_->focus.end()) return nullptr;
    return it->second.lock().get();
}

void Stage::suppressTap(int touchId) {
    auto it = impl_->touches.find(touchId);
    if (it != impl_->touches.end()) it->second.noTap = true;
}

Connection Stage::addKeyListener(std::function<bool(const KeyEvent&)> listener) {
    return impl_->keys.connect(std::move(listener), loop_.scope());
}

Connection Stage::addOrientationListener(std::function<void(const OrientationEvent&)> listener) {
    return impl_->orientation.connect(std::move(listener), loop_.scope());
}

std::map<std::string, std::size_t> Stage::listenerCountsByScope() const {
    std::map<std::string, std::size_t> out;
    for (const auto& scope : impl_->keys.scopes()) ++out[scope];
    for (const auto& scope : impl_->orientation.scopes()) ++out[scope];
    return out;
}

DisplayObject* Stage::objectAt(double x, double y, const std::function<bool(DisplayObject&)>& pred) const {
    std::vector<DisplayObjectPtr> hits;
    collectHits(root_, x, y, hits);
    for (const auto& o : hits)
        if (!pred || pred(*o)) return o.get();
    return nullptr;
}

void Stage::touch(int id, TouchPhase phase, double x, double y) {
    loop_.runGuarded([&] {
        auto& touches = impl_->touches;
        const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
        auto stateIt = touches.find(id);

        if (phase == TouchPhase::Began || stateIt == touches.end()) {
            if (stateIt != touches.end()) {
                // A second "began" for a touch still down: the backend lost its end.
                touches.erase(stateIt);
                impl_->focus.erase(id);
            }
            const bool otherDown = std::any_of(touches.begin(), touches.end(),
                                               [](const auto& kv) { return !kv.second.ignored; });
            Impl::TouchState state;
            state.xStart = x;
            state.yStart = y;
            state.ignored = inputBlocked_ || (!multiTouch_ && otherDown);
            state.noTap = phase != TouchPhase::Began;  // a touch whose beginning we never saw
            if (phase == TouchPhase::Began) impl_->focus.erase(id);
            if (!state.ignored) {
                std::vector<DisplayObjectPtr> hits;
                collectHits(root_, x, y, hits);
                for (auto& h : hits) state.startHits.push_back(h);
            }
            stateIt = touches.emplace(id, std::move(state)).first;
        }

        Impl::TouchState& state = stateIt->second;
        if (state.ignored || inputBlocked_) {
            if (ends) {
                touches.erase(stateIt);
                impl_->focus.erase(id);
            }
            return;
        }

        TouchEvent event;
        event.id = id;
        event.phase = phase;
        event.x = x;
        event.y = y;
        event.xStart = state.xStart;
        event.yStart = state.yStart;
        event.time = loop_.now();
        if (phase == TouchPhase::Cancelled) state.noTap = true;

        DisplayObjectPtr focused;
        if (auto f = impl_->focus.find(id); f != impl_->focus.end()) {
            focused = f->second.lock();
            // Focus ends by itself with the object: gone, or no longer on the stage.
            if (!focused || !isDescendantOf(focused.get(), root_.get())) {
                focused.reset();
                impl_->focus.erase(f);
            }
        }

        // Offers a Moved phase to the ancestors of the object that has the touch (outermost
        // first); one that accepts takes the focus and the object receives Cancelled.
        auto offerToAncestors = [&](const DisplayObjectPtr& holder) {
            if (phase != TouchPhase::Moved) return false;
            std::vector<DisplayObjectPtr> ancestors;  // outermost first
            for (Group* p = holder->parent(); p; p = p->parent())
                ancestors.insert(ancestors.begin(), p->shared_from_this());
            for (const auto& a : ancestors) {
                if (!a->interceptTouch(event)) continue;
                // Looked up again: the interceptor's listener may have fed the stage a touch.
                if (auto again = touches.find(id); again != touches.end()) {
                    again->second.noTap = true;
                    again->second.consumer.reset();
                }
                impl_->focus[id] = a;
                TouchEvent cancel = event;
                cancel.phase = TouchPhase::Cancelled;
                holder->notifyTouch(cancel);
                return true;
            }
            return false;
        };

        if (focused) {
            // The interceptor saw the phase that made it take over; later phases reach it
            // through its listeners.
            if (!offerToAncestors(focused)) focused->notifyTouch(event);
        } else {
            DisplayObjectPtr consumer = state.consumer.lock();
            if (consumer && !isDescendantOf(consumer.get(), root_.get())) consumer.reset();
            if (!consumer || !offerToAncestors(consumer)) {
                std::vector<DisplayObjectPtr> hits;
                collectHits(root_, x, y, hits);
                for (const auto& h : hits) {
                    // A listener may have taken later objects off the stage: they get nothing.
                    if (!isDescendantOf(h.get(), root_.get())) continue;
                    if (h->notifyTouch(event)) {
                        // The state is looked up again: a listener may have fed the stage a
                        // new touch of this id.
                        if (auto again = touches.find(id); again != touches.end()) again->second.consumer = h;
                        break;
                    }
                }
            }
        }

        if (!ends) return;
        // The state may have been replaced by a listener that fed the stage a new touch.
        stateIt = touches.find(id);
        if (stateIt == touches.end()) return;
        Impl::TouchState ended = std::move(stateIt->second);
        touches.erase(stateIt);
        impl_->focus.erase(id);

        if (phase != TouchPhase::Ended || ended.noTap) return;
        if (std::hypot(x - ended.xStart, y - ended.yStart) > kTapSlop) return;
        std::vector<DisplayObjectPtr> hits;
        collectHits(root_, x, y, hits);
        TapEvent tap;
        tap.x = x;
        tap.y = y;
        tap.time = loop_.now();
        for (const auto& h : hits) {
            const bool atStart = std::any_of(ended.startHits.begin(), ended.startHits.end(),
                                             [&](const auto& w) { return w.lock() == h; });
            if (!atStart || !isDescendantOf(h.get(), root_.get())) continue;
            if (h->notifyTap(tap)) break;
        }
    });
}

bool Stage::key(const KeyEvent& event) {
    bool consumed = false;
    loop_.runGuarded([&] {
        if (inputBlocked_) return;
        consumed = impl_->keys.notifyUntilConsumed(NotifyOrder::NewestFirst, event);
    });
    return consumed;
}

bool Stage::wheel(WheelEvent event) {
    bool taken = false;
    loop_.runGuarded([&] {
        if (inputBlocked_) return;
        event.time = loop_.now();
        std::vector<DisplayObjectPtr> hits;
        collectHits(root_, event.x, event.y, hits);
        for (const auto& h : hits) {
            if (!isDescendantOf(h.get(), root_.get())) continue;
            if (h->wheel(event)) {
                taken = true;
                return;
            }
        }
    });
    return taken;
}

void Stage::resize(double width, double height) {
    loop_.runGuarded([&] {
        if (width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        OrientationEvent event{height >= width ? "portrait" : "landscapeRight", width, height};
        impl_->orientation.notify(event);
    });
}

}  // namespace sw
