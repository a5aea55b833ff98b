/*
 * Keeps timed work in one queue and runs it when advanceTo moves the clock: timer ticks, tween
 * ends and posted tasks come out by due time, then by order of scheduling. The clock stands at
 * each unit's due time while that unit runs and ends at the requested time, after which tweens
 * still in progress get one intermediate step. Cancelling or pausing takes nothing out of the
 * queue; outdated entries are recognised by isLive when they are reached. Callbacks run in the
 * scope that was current when the work was created, under a guard that turns exceptions into an
 * error line.
 */
#include "platform/event_loop.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <stdexcept>
#include <variant>

#include "platform/display.hpp"

namespace sw {

// Maps linear progress to eased progress, with t held to 0..1. OutExpo needs its own case at the
// end, as the formula gives only 1 - 2^-10, about 0.999, at t = 1. The two halves of InOutQuad
// meet at 0.5; t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
double ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::OutExpo:
            return t >= 1 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    }
    return t;
}

namespace {
// One queued tick. It shares ownership of the timer, so a timer whose handle nobody kept still
// fires. The generation is the timer's value at scheduling time; once the timer's own has moved
// on, this tick is stale.
struct TimerTick {
    TimerPtr timer;
    std::uint64_t generation;
};
// The end of a tween is a unit of its own, so completion runs in time order among timers and
// tasks, however far one advance jumps.
struct TweenEnd {
    TweenPtr tween;
};
struct Task {
    std::function<void()> fn;
    std::string scope;
};
using Unit = std::variant<TimerTick, TweenEnd, Task>;

// True when the weak reference was made from an object (even one that is gone by now), false
// for a default-constructed one: "no owner".
bool hasControlBlock(const std::weak_ptr<void>& w) {
    // expired() could not tell the two cases apart, being true for both. Under owner_before, only
    // a reference without a control block is equivalent to an empty one.
    const std::weak_ptr<void> empty;
    return w.owner_before(empty) || empty.owner_before(w);
}
}  // namespace

struct EventLoop::Impl {
    // Scheduled units by (due time, sequence): equal times run in the order scheduled.
    std::map<std::pair<Millis, std::uint64_t>, Unit> queue;
    // Grows with each push, so keys are unique and emplace never rejects a unit: two ticks due at
    // 100 might be (100, 4) and (100, 5).
    std::uint64_t sequence = 0;
    std::vector<TweenPtr> tweens;             // running tweens in start order
    std::map<const Timer*, TimerPtr> paused;  // paused timers are kept here until resumed
    // Ties a tween to the object it moves, for cancelTransitions. The object pointer is only
    // compared, never dereferenced, so the object may be gone.
    struct Transition {
        const DisplayObject* object;
        std::weak_ptr<Tween> tween;
    };
    std::vector<Transition> transitions;
    std::function<void(const std::string&)> errorSink;
    bool advancing = false;
    std::vector<std::string> scopes;
    std::function<std::string()> defaultScope;

    // Runs fn with scope as the current one.
    template <class Fn>
    void inScope(const std::string& scope, Fn&& fn) {
        scopes.push_back(scope);
        // Popping in a destructor restores the previous scope even when fn throws.
        struct Pop {
            std::vector<std::string>& s;
            ~Pop() { s.pop_back(); }
        } pop{scopes};
        fn();
    }

    void push(Millis due, Unit unit) { queue.emplace(std::make_pair(due, sequence++), std::move(unit)); }

    // Decides whether a unit taken from the queue still counts. Posted tasks have no handle to
    // cancel them by, so they are live until run.
    static bool isLive(const Unit& u) {
        if (auto* t = std::get_if<TimerTick>(&u))
            return t->timer->isActive() && t->generation == t->timer->generation_;
        if (auto* e = std::get_if<TweenEnd>(&u)) return !e->tween->isFinished();
        return true;
    }
};

// ---------------------------------------------------------------------------------------
// Timer

void Timer::pause() {
    if (paused_ || cancelled_ || !loop_) return;
    // The scheduled tick holds the only handle the loop has; keep it while paused.
    auto& impl = *loop_->impl_;
    for (auto& [key, unit] : impl.queue)
        if (auto* t = std::get_if<TimerTick>(&unit);
            t && t->timer.get() == this && t->generation == generation_) {
            impl.paused[this] = t->timer;
            break;
        }
    // Must be read before paused_ is set, as due_ loses its meaning then. A timer due at 500 and
    // paused at 380 keeps 120; resumed at 1000, it is due at 1120.
    remainingWhenPaused_ = std::max<Millis>(0, due_ - loop_->now());
    paused_ = true;
    ++generation_;  // the queued tick is stale now
}

void Timer::resume() {
    if (!paused_ || cancelled_ || !loop_) return;
    paused_ = false;
    auto& impl = *loop_->impl_;
    auto it = impl.paused.find(this);
    if (it == impl.paused.end()) return;
    // The paused map may hold the last handle to this timer. Taking it over before the erase keeps
    // the timer alive until schedule has queued a new tick.
    TimerPtr self = std::move(it->second);
    impl.paused.erase(it);
    due_ = addMillis(loop_->now(), remainingWhenPaused_);
    loop_->schedule(self);
}

void Timer::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    paused_ = false;
    // The captures are destroyed when fn goes out of scope, after the last use of a member here,
    // because they may hold the last handle to this timer.
    auto fn = std::move(onTick_);  // drops what the callback captured (often the handle itself)
    onTick_ = nullptr;
    if (loop_) loop_->impl_->paused.erase(this);
}

Millis Timer::remaining() const {
    if (paused_) return remainingWhenPaused_;
    if (cancelled_ || !loop_) return 0;
    return std::max<Millis>(0, due_ - loop_->now());
}

// ---------------------------------------------------------------------------------------
// Tween

void Tween::cancel() {
    if (finished_) return;
    // Cancelled and completed tweens share this flag. The completion callback is dropped without
    // being called, and the queued end is skipped as no longer live.
    finished_ = true;
    apply_ = nullptr;
    onComplete_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// EventLoop

EventLoop::EventLoop() : impl_(std::make_unique<Impl>()) {}

EventLoop::~EventLoop() {
    // Cancelled timers drop their callbacks, which breaks handle cycles.
    auto queue = std::move(impl_->queue);
    for (auto& [key, unit] : queue)
        if (auto* t = std::get_if<TimerTick>(&unit)) {
            t->timer->cancel();
            // Handles kept elsewhere can outlive the loop. With a null loop_, pause and resume do
            // nothing and remaining gives 0.
            t->timer->loop_ = nullptr;
        }
    // Moved out first because cancel erases the timer from impl_->paused, which would invalidate
    // an iteration over that map.
    auto paused = std::move(impl_->paused);
    for (auto& [ptr, timer] : paused) {
        timer->cancel();
        timer->loop_ = nullptr;
    }
    for (auto& tw : impl_->tweens) tw->cancel();
}

// Queues a tick at due_, which the caller has to set beforehand. Raising the generation first
// outdates any earlier tick, so a timer has at most one live tick.
void EventLoop::schedule(const TimerPtr& timer) {
    ++timer->generation_;
    impl_->push(timer->due_, TimerTick{timer, timer->generation_});
}

// The first tick comes one period from now: at 1000, a period of 250 with 2 iterations ticks at
// 1250 and 1500. Zero or negative iterations repeat until cancelled; a negative period counts as
// 0.
TimerPtr EventLoop::addTimer(Millis periodMs, int iterations, std::function<void(Timer&)> onTick,
                             std::weak_ptr<void> owner) {
    auto timer = std::make_shared<Timer>();
    timer->loop_ = this;
    timer->period_ = std::max<Millis>(0, periodMs);
    timer->iterations_ = std::max(0, iterations);
    timer->onTick_ = std::move(onTick);
    // Has to come before the move below, which leaves owner empty.
    timer->hasOwner_ = hasControlBlock(owner);
    timer->owner_ = std::move(owner);
    timer->due_ = addMillis(now_, timer->period_);
    // Inside a callback this is the callback's own scope, so work started by work inherits it.
    timer->scope_ = scope();
    schedule(timer);
    return timer;
}

TweenPtr EventLoop::tween(Millis duration, Easing easing, std::function<void(double)> apply,
                          std::function<void()> onComplete, std::weak_ptr<void> owner) {
    auto tw = std::make_shared<Tween>();
    tw->start_ = now_;
    tw->duration_ = std::max<Millis>(0, duration);
    tw->easing_ = easing;
    tw->apply_ = std::move(apply);
    tw->onComplete_ = std::move(onComplete);
    tw->hasOwner_ = hasControlBlock(owner);
    tw->owner_ = std::move(owner);
    tw->scope_ = scope();
    impl_->tweens.push_back(tw);
    // The list entry above serves the intermediate steps, this unit the final one. A duration of 0
    // is due at once but still waits for the queue; apply is not called here.
    impl_->push(addMillis(tw->start_, tw->duration_), TweenEnd{tw});
    return tw;
}

// Animates only the properties set in to, from the values object has now; object must not be null.
// The closure holds a weak reference, so a running transition does not keep a removed object
// alive. Fading alpha from 1 to 0 gives 0.5 at e = 0.5.
TweenPtr EventLoop::transitionTo(const std::shared_ptr<DisplayObject>& object, TweenTo to, Millis duration,
                                 Easing easing, std::function<void()> onComplete) {
    std::weak_ptr<DisplayObject> weak = object;
    const double a0 = object->alpha, x0 = object->x, y0 = object->y;
    auto apply = [weak, to, a0, x0, y0](double e) {
        auto o = weak.lock();
        if (!o) return;
        if (to.alpha) o->alpha = a0 + (*to.alpha - a0) * e;
        if (to.x) o->x = x0 + (*to.x - x0) * e;
        if (to.y) o->y = y0 + (*to.y - y0) * e;
    };
    auto tw = tween(duration, easing, std::move(apply), std::move(onComplete), std::weak_ptr<void>(object));
    // Finished entries are dropped at each new transition, which keeps the list from growing over
    // a long run.
    std::erase_if(impl_->transitions, [](const Impl::Transition& t) {
        auto p = t.tween.lock();
        return !p || p->isFinished();
    });
    impl_->transitions.push_back({object.get(), tw});
    return tw;
}

// Stops the object's transitions where they are: properties keep their current values and
// completion callbacks are not called.
void EventLoop::cancelTransitions(const DisplayObject* object) {
    for (auto& t : impl_->transitions)
        if (t.object == object)
            if (auto p = t.tween.lock()) p->cancel();
    std::erase_if(impl_->transitions, [object](const Impl::Transition& t) { return t.object == object; });
}

// Runs after everything already queued for the current time. When posted from a unit that runs at
// 300, the task still runs in the same advance, before anything due at 301.
void EventLoop::post(std::function<void()> task) { impl_->push(now_, Task{std::move(task), scope()}); }

void EventLoop::postDelayed(Millis delayMs, std::function<void()> task) {
    impl_->push(addMillis(now_, std::max<Millis>(0, delayMs)), Task{std::move(task), scope()});
}

void EventLoop::pushScope(std::string scope) { impl_->scopes.push_back(std::move(scope)); }

void EventLoop::popScope() {
    if (!impl_->scopes.empty()) impl_->scopes.pop_back();
}

std::string EventLoop::scope() const {
    if (!impl_->scopes.empty()) return impl_->scopes.back();
    return impl_->defaultScope ? impl_->defaultScope() : std::string();
}

void EventLoop::setDefaultScope(std::function<std::string()> scope) {
    impl_->defaultScope = std::move(scope);
}

// A paused timer's queued tick is stale, so it is counted once, from the paused map. Posted tasks
// are not counted.
std::map<std::string, EventLoop::ScopeCounts> EventLoop::countsByScope() const {
    std::map<std::string, ScopeCounts> out;
    // Work whose owner is gone never runs again: it is not counted.
    auto gone = [](bool hasOwner, const std::weak_ptr<void>& owner) { return hasOwner && owner.expired(); };
    for (const auto& [key, unit] : impl_->queue)
        if (auto* t = std::get_if<TimerTick>(&unit);
            t && Impl::isLive(unit) && !gone(t->timer->hasOwner_, t->timer->owner_))
            ++out[t->timer->scope_].timers;
    for (const auto& [ptr, timer] : impl_->paused)
        if (!timer->isCancelled() && !gone(timer->hasOwner_, timer->owner_)) ++out[timer->scope_].timers;
    for (const auto& tw : impl_->tweens)
        if (!tw->isFinished() && !gone(tw->hasOwner_, tw->owner_)) ++out[tw->scope_].tweens;
    return out;
}

// Returns false when fn threw. The exception ends here, so one failing callback does not keep
// later units from running.
bool EventLoop::runGuarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        const std::string line = std::string("Error: ") + e.what();
        if (impl_->errorSink)
            impl_->errorSink(line);
        else
            std::cerr << line << '\n';
    } catch (...) {
        const std::string line = "Error: unknown exception";
        if (impl_->errorSink)
            impl_->errorSink(line);
        else
            std::cerr << line << '\n';
    }
    return false;
}

void EventLoop::setErrorSink(std::function<void(const std::string&)> sink) {
    impl_->errorSink = std::move(sink);
}

namespace {
bool ownerGone(bool hasOwner, const std::weak_ptr<void>& owner) { return hasOwner && owner.expired(); }
}  // namespace

void EventLoop::advanceTo(Millis t) {
    // A unit that advanced the loop itself (a nested advance) would run later units inside
    // it, out of order: it is a programming error, reported through the unit's guard.
    if (impl_->advancing)
        throw std::logic_error("EventLoop::advanceTo called from inside a unit of work (a nested advance)");
    impl_->advancing = true;
    // Set up after the nested check, so a refused inner call leaves the outer advance's flag
    // standing.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl_->advancing};
    // The clock never runs backwards; an earlier t still runs what is due now.
    if (t < now_) t = now_;

    while (!impl_->queue.empty()) {
        auto it = impl_->queue.begin();
        if (it->first.first > t) break;
        // Taken out and erased before it runs, since callbacks may add to the queue. The loop
        // looks at the front afresh each time, so new work due by t runs in this same call.
        Unit unit = std::move(it->second);
        const Millis due = it->first.first;
        impl_->queue.erase(it);
        if (!Impl::isLive(unit)) continue;
        // Work started by this unit counts from its due time, not from t: in an advance to 1000, a
        // 100 ms timer started by a tick at 300 fires at 400.
        now_ = std::max(now_, due);

        if (auto* tick = std::get_if<TimerTick>(&unit)) {
            TimerPtr timer = tick->timer;
            if (ownerGone(timer->hasOwner_, timer->owner_)) {
                timer->cancel();
                continue;
            }
            ++timer->count_;
            if (timer->iterations_ > 0 && timer->count_ >= timer->iterations_) {
                // The callback is taken out before cancel would drop it. On its last tick the
                // callback therefore sees a timer that is already cancelled.
                auto fn = std::move(timer->onTick_);
                timer->cancel();
                impl_->inScope(timer->scope_, [&] {
                    runGuarded([&] {
                        if (fn) fn(*timer);
                    });
                });
            } else {
                // A repeating timer of period 0 would never let time move on: 1 ms at least.
                timer->due_ = addMillis(due, std::max<Millis>(1, timer->period_));
                // At the end of the clock there is no later tick: rescheduling at the same time
                // would never let this advance end.
                if (timer->due_ > due) schedule(timer);
                // The next tick is queued by now, so the callback can pause or cancel it. It
                // counts from the previous due time, so ticks do not drift: advancing from 0 to
                // 1000 with a period of 250 ticks at 250, 500, 750 and 1000.
                auto fn = timer->onTick_;  // the tick may cancel the timer and drop the original
                impl_->inScope(timer->scope_, [&] {
                    runGuarded([&] {
                        if (fn) fn(*timer);
                    });
                });
            }
        } else if (auto* end = std::get_if<TweenEnd>(&unit)) {
            TweenPtr tw = end->tween;
            if (ownerGone(tw->hasOwner_, tw->owner_)) {
                tw->cancel();
                continue;
            }
            auto apply = std::move(tw->apply_);
            auto done = std::move(tw->onComplete_);
            // Marked finished before the callbacks run, so a cancel from inside them does nothing
            // and onComplete still follows.
            tw->finished_ = true;
            tw->apply_ = nullptr;
            tw->onComplete_ = nullptr;
            impl_->inScope(tw->scope_, [&] {
                runGuarded([&] {
                    if (apply) apply(1.0);
                });
                // A guard of its own: completion runs even when the final apply threw.
                runGuarded([&] {
                    if (done) done();
                });
            });
        } else if (auto* task = std::get_if<Task>(&unit)) {
            impl_->inScope(task->scope, [&] { runGuarded(task->fn); });
        }
    }
    now_ = t;

    // Intermediate steps of the tweens that are still running.
    std::erase_if(impl_->tweens, [](const TweenPtr& tw) { return tw->isFinished(); });
    // A copy, because apply may start tweens and so grow the list. Those get their first step in a
    // later advance.
    const auto running = impl_->tweens;
    for (const auto& tw : running) {
        if (tw->isFinished()) continue;
        if (ownerGone(tw->hasOwner_, tw->owner_)) {
            tw->cancel();
            continue;
        }
        // One step per advance, however far it jumped: 250 ms into 1000 gives 0.25, which
        // InOutQuad eases to 0.125.
        const double progress = tw->duration_ > 0 ? double(now_ - tw->start_) / double(tw->duration_) : 1.0;
        if (progress >= 1) continue;  // its end is a unit of its own, already queued
        // A copy, since the callback may cancel its own tween, which clears apply_ while it is
        // being called.
        auto apply = tw->apply_;
        impl_->inScope(tw->scope_, [&] {
            runGuarded([&] {
                if (apply) apply(ease(tw->easing_, progress));
            });
        });
    }
    std::erase_if(impl_->tweens, [](const TweenPtr& tw) { return tw->isFinished(); });
}

// A running tween wants a step at every advance, so the answer is then the current time. Otherwise
// it is the first live unit's due time, or nothing when no live work is queued; paused timers do
// not count.
std::optional<Millis> EventLoop::nextDue() const {
    if (hasActiveTweens()) return now_;
    for (const auto& [key, unit] : impl_->queue)
        if (Impl::isLive(unit)) return key.first;
    return std::nullopt;
}

// Tweens cancelled since the last advance are still in the list, so its size alone would not do.
bool EventLoop::hasActiveTweens() const {
    return std::any_of(impl_->tweens.begin(), impl_->tweens.end(),
                       [](const TweenPtr& tw) { return !tw->isFinished(); });
}

}  // namespace sw
