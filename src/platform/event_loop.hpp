#pragma once
// The one event loop of the app: its clock, timers, tweens and posted tasks.
//
// Time is injected: the loop never reads a clock. The desktop backend calls advanceTo() with
// real time once per frame; tests and the script driver advance virtual time. Everything runs
// on one thread.
//
// Order. advanceTo(t) runs every unit of work that falls due up to t in order of due time
// (equal times in the order they were scheduled); during a unit now() is its due time. A
// timer of period p that fires at time d is next due at d + p, so no tick is ever skipped
// (a 10 ms timer fires 1.6 times per 60 Hz frame on average). Posted tasks are due at the
// time they were posted. Tweens are stepped at the end of every advanceTo() and end exactly on
// their target at their due time.
//
// The guard. Every unit of work (a timer tick, a tween step or completion, a posted task, and
// each input event or lifecycle step that a backend or the screen manager runs through
// runGuarded) runs inside one guard that catches any exception, writes it to the error sink
// ("Error: " + what) and goes on with the next unit: this is the app's handler for errors
// that no code catches.

#include <limits>
#include <map>
#include <optional>

#include "platform/types.hpp"

namespace sw {

// a + b, held at the clock's limits instead of overflowing. Every sum of a time and a duration
// on the loop goes through it, so that a duration from outside (a settings file, a script) can
// at worst put a unit of work so far ahead that it never falls due.
constexpr Millis addMillis(Millis a, Millis b) {
    constexpr Millis kMax = std::numeric_limits<Millis>::max(), kMin = std::numeric_limits<Millis>::min();
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < kMin - b) return kMin;
    return a + b;
}

class DisplayObject;

enum class Easing { Linear, OutExpo, InOutQuad };
// progress 0..1 -> eased 0..1 (OutExpo: 1 - 2^(-10 t), exactly 1 at t = 1).
double ease(Easing easing, double t);

class EventLoop;

// A timer. Handles are shared: the loop keeps the timer while it is scheduled; callers keep
// the handle to pause, resume or cancel it.
class Timer {
public:
    void pause();   // keeps the time remaining to the next tick; no-op when paused or cancelled
    void resume();  // the next tick falls due after the remaining time; no-op unless paused
    void cancel();  // no further ticks; pause/resume do nothing afterwards
    bool isPaused() const { return paused_; }
    bool isCancelled() const { return cancelled_; }
    bool isActive() const { return !paused_ && !cancelled_; }
    Millis period() const { return period_; }
    int count() const { return count_; }  // ticks so far
    Millis remaining() const;             // to the next tick (while paused: as kept)

private:
    friend class EventLoop;
    EventLoop* loop_ = nullptr;
    Millis period_ = 0;
    int iterations_ = 0;  // 0: repeat for ever
    int count_ = 0;
    Millis due_ = 0;
    Millis remainingWhenPaused_ = 0;
    bool paused_ = false;
    bool cancelled_ = false;
    std::uint64_t generation_ = 0;  // bumped when rescheduled
    std::function<void(Timer&)> onTick_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    std::string scope_;
};

using TimerPtr = std::shared_ptr<Timer>;

// A tween: progress from 0 to 1 over a duration, an easing, and a setter.
class Tween {
public:
    void cancel();  // stops where it is; onComplete is not called
    bool isFinished() const { return finished_; }

private:
    friend class EventLoop;
    Millis start_ = 0, duration_ = 0;
    Easing easing_ = Easing::OutExpo;
    std::function<void(double eased)> apply_;
    std::function<void()> onComplete_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    bool finished_ = false;
    std::uint64_t id_ = 0;
    std::string scope_;
};

using TweenPtr = std::shared_ptr<Tween>;

// Target values of transitionTo: the properties that are set are tweened.
struct TweenTo {
    std::optional<double> alpha, x, y;
};

class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Millis now() const { return now_; }

    // A timer whose first tick is periodMs after now; iterations 0 repeats for ever. With an
    // owner the timer dies with it (no tick after the owner is destroyed).
    TimerPtr addTimer(Millis periodMs, int iterations, std::function<void(Timer&)> onTick,
                      std::weak_ptr<void> owner = {});

    // A tween calling apply(eased progress) at each step and apply(1) at the end, then
    // onComplete. Duration 0 completes in the next unit of work. With an owner it stops
    // silently once the owner is destroyed.
    TweenPtr tween(Millis duration, Easing easing, std::function<void(double eased)> apply,
                   std::function<void()> onComplete = {}, std::weak_ptr<void> owner = {});
    // Tweens alpha, x and y of a display object from their current values; holds the object
    // weakly. Exponential ease-out unless told otherwise.
    TweenPtr transitionTo(const std::shared_ptr<DisplayObject>& object, TweenTo to, Millis duration,
                          Easing easing = Easing::OutExpo, std::function<void()> onComplete = {});
    // Cancels every tween of that object started by transitionTo.
    void cancelTransitions(const DisplayObject* object);

    // Runs task after the current unit of work, at the current time, in FIFO order.
    void post(std::function<void()> task);
    void postDelayed(Millis delayMs, std::function<void()> task);

    // Runs fn inside the guard (see above). Returns false when it threw.
    bool runGuarded(const std::function<void()>& fn);
    // Where guarded errors are written (the console); default: standard error.
    void setErrorSink(std::function<void(const std::string&)> sink);

    // Scopes: a label naming whose work a unit is (the screen manager labels each screen view
    // it makes). A timer, tween or posted task carries the scope current when it was made, and
    // runs in it; outside every unit the default scope holds (the shown screen's). They let a
    // checker find work left behind by a screen that is gone; they change nothing else.
    void pushScope(std::string scope);
    void popScope();
    std::string scope() const;
    void setDefaultScope(std::function<std::string()> scope);
    struct ScopeCounts {
        std::size_t timers = 0;  // scheduled or paused, not cancelled
        std::size_t tweens = 0;  // running
    };
    std::map<std::string, ScopeCounts> countsByScope() const;

    // Runs everything due up to t (t >= now), then steps the tweens; now() == t afterwards.
    // Throws std::logic_error when called from inside a unit of work (a nested advance).
    void advanceTo(Millis t);
    void advanceBy(Millis dt) { advanceTo(addMillis(now_, dt)); }
    // Runs what is due at the current time (posted tasks and zero-delay work).
    void runDue() { advanceTo(now_); }
    // Due time of the earliest scheduled unit, if any (active tweens count as due now).
    std::optional<Millis> nextDue() const;
    bool hasActiveTweens() const;

private:
    friend class Timer;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Millis now_ = 0;
    void schedule(const TimerPtr& timer);
};

}  // namespace sw
