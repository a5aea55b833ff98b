/*
 * Moves the app from screen to screen. Requests are queued, and a task posted to the event loop
 * applies them one after another, pausing while a transition runs. An entry per name holds the
 * screen object and its view; the view can be dropped while the object stays, and is then built
 * again on the next visit. Lifecycle callbacks run as guarded steps under the view's scope, and
 * releases asked for during a step wait until the outermost one has returned. The current and the
 * incoming screen are exempt from release.
 */
#include "platform/screen_manager.hpp"

#include <deque>
#include <iostream>
#include <map>
#include <stdexcept>

#include "platform/event_loop.hpp"
#include "platform/stage.hpp"

namespace sw {

namespace {

struct Request {
    enum class Kind { Goto, Reload } kind = Kind::Goto;
    std::string name;
    TransitionOptions options;
};

// Hidden drops view and state of the screens that are neither current nor incoming; View drops
// only the view of the named one.
struct Release {
    enum class Kind { Hidden, View } kind = Kind::Hidden;
    std::string name;
};

// Undoes what a transition leaves on a view: offset, scale and alpha.
void resetView(Group& view) {
    view.x = 0;
    view.y = 0;
    view.xScale = 1;
    view.yScale = 1;
    view.alpha = 1;
}

// A screen view is a clipping container of the screen's size at the origin, so that what a
// screen parks beyond the screen's edges (a side panel waiting to slide in) stays out of sight
// when a transition scales the view down. It follows every change of the screen's size.
GroupPtr newView(const Stage& stage) {
    auto view = Container::create(stage.contentWidth(), stage.contentHeight());
    view->anchorX = 0;
    view->anchorY = 0;
    return view;
}

void fitToStage(Group& view, const Stage& stage) {
    if (auto* box = dynamic_cast<Container*>(&view))
        box->setSize(stage.contentWidth(), stage.contentHeight());
}

// Scales a screen view (at the origin) by (sx, sy) about the point (cx, cy).
void scaleAbout(Group& view, double sx, double sy, double cx, double cy) {
    // The offset keeps the point (cx, cy) in place: with sx = 0.5 and cx = 160, x becomes 80, and
    // the centre lands at 80 + 160 * 0.5 = 160 again.
    view.xScale = sx;
    view.yScale = sy;
    view.x = cx * (1 - sx);
    view.y = cy * (1 - sy);
}

}  // namespace

struct ScreenManager::Impl {
    Impl(EventLoop& l, Stage& s) : loop(l), stage(s) {}
    EventLoop& loop;
    Stage& stage;

    struct Entry {
        std::unique_ptr<Screen> screen;
        GroupPtr view;
        Params params = Json::object();
        std::string scope;  // the view's label, "NAME#N"
    };
    // Counts views across all names and is never reset, so a rebuilt view gets a new label: A#1,
    // B#2, then A#3.
    std::uint64_t viewCount = 0;
    std::function<void(const std::string&, const std::string&, const GroupPtr&)> releaseObserver;

    // Empty also when the entry exists but its view was dropped, because the entry still carries
    // the label of the old view.
    std::string scopeOf(const std::string& name) const {
        auto it = entries.find(name);
        return it == entries.end() || !it->second.view ? std::string() : it->second.scope;
    }
    std::map<std::string, Factory> factories;
    std::map<std::string, Entry> entries;
    std::string current;
    std::string incoming;  // the target of the navigation being applied, "" otherwise

    std::deque<Request> pending;
    // Keeps at most one pump task in the event loop, however many requests arrive before it runs.
    bool pumpPosted = false;
    bool transitionRunning = false;
    TweenPtr transition;

    int stepDepth = 0;
    std::deque<Release> deferred;
    bool releasing = false;

    std::function<void(const std::string&)> console;
    Connection resized;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // posted tasks check it

    void print(const std::string& line) {
        if (console)
            console(line);
        else
            std::cerr << line << '\n';
    }

    // One lifecycle step inside the guard. Releases asked for while a step runs are carried
    // out once the outermost step has returned.
    void step(const std::string& scope, const std::function<void()>& fn) {
        ++stepDepth;
        loop.pushScope(scope);
        loop.runGuarded(fn);
        loop.popScope();
        --stepDepth;
        if (stepDepth == 0) carryOutReleases();
    }

    void carryOutReleases() {
        // A destroy step ends at depth 0 and so arrives here again. It returns at once, and the
        // loop already running picks up whatever that step queued.
        if (releasing) return;
        releasing = true;
        while (!deferred.empty()) {
            // Taken off the queue first, since carrying it out can append further releases.
            Release r = std::move(deferred.front());
            deferred.pop_front();
            if (r.kind == Release::Kind::Hidden)
                releaseHidden();
            else
                releaseView(r.name, false);
        }
        releasing = false;
    }

    bool isProtected(const std::string& name) const { return name == current || name == incoming; }

    void releaseHidden() {
        // Names are collected before anything is released, because releaseView erases entries from
        // the map being walked.
        std::vector<std::string> names;
        for (const auto& [name, entry] : entries)
            if (!isProtected(name)) names.push_back(name);
        for (const auto& name : names) releaseView(name, true);
    }

    // Destroys a screen's view (destroy step, view dropped) and, with dropState, its module
    // state as well.
    void releaseView(const std::string& name, bool dropState) {
        // A release of a screen in use is dropped, not postponed until that screen is hidden.
        if (isProtected(name)) return;
        auto it = entries.find(name);
        if (it == entries.end()) return;
        // This local reference keeps the view alive through the observer and the destroy step,
        // even if the entry goes meanwhile.
        if (GroupPtr view = it->second.view) {
            Screen* screen = it->second.screen.get();
            const std::string scope = it->second.scope;
            if (releaseObserver) releaseObserver(name, scope, view);
            if (screen) step(scope, [&] { screen->destroy(*view); });
            view->removeSelf();
            // The destroy step may have released screens itself: look the entry up again.
            it = entries.find(name);
            if (it != entries.end() && it->second.view == view) it->second.view.reset();
        }
        // Without dropState the entry stays with its screen object and no view, so the next visit
        // skips the factory but runs create again.
        if (dropState) {
            it = entries.find(name);
            if (it != entries.end()) {
                auto screen = std::move(it->second.screen);
                auto view = std::move(it->second.view);
                entries.erase(it);
                // Dropped after the map is consistent: a destructor may reach the manager.
                view.reset();
                screen.reset();
            }
        }
    }

    void schedulePump() {
        // Nothing is posted during a transition; its completion callback calls this method again
        // for the requests that piled up.
        if (pumpPosted || transitionRunning) return;
        pumpPosted = true;
        // The token dies with Impl, so a task still queued after the manager is destroyed returns
        // before touching this.
        loop.post([this, weak = std::weak_ptr<int>(alive)] {
            if (weak.expired()) return;
            // Cleared before the work, so that requests made by a screen's step can post again. If
            // the loop in pump has already taken them, that later task finds nothing to do.
            pumpPosted = false;
            pump();
        });
    }

    void pump() {
        // Checked again after each request: with A at time 0, then B at 300, then C, one pump
        // applies A and starts B, while C waits for B's transition to end.
        while (!transitionRunning && !pending.empty()) {
            Request r = std::move(pending.front());
            pending.pop_front();
            if (r.kind == Request::Kind::Reload)
                applyReload();
            else
                applyGoto(r.name, std::move(r.options));
        }
    }

    // Shows the current screen again with its last parameters, keeping its object and view:
    // neither create nor destroy runs, and neither does didHide. The screen is protected as the
    // current one, so the pointer stays valid through the three steps.
    void applyReload() {
        auto it = entries.find(current);
        if (current.empty() || it == entries.end() || !it->second.view) return;
        Screen* screen = it->second.screen.get();
        GroupPtr view = it->second.view;
        const Params params = it->second.params;
        const std::string scope = it->second.scope;
        step(scope, [&] { screen->willHide(*view); });
        step(scope, [&] { screen->willShow(*view, params); });
        step(scope, [&] { screen->didShow(*view, params); });
    }

    void applyGoto(const std::string& name, TransitionOptions options) {
        // Compared when the request is applied, not when it was made: with A showing, the queue B,
        // A goes to B and back. A request for the current screen is dropped along with its
        // parameters.
        if (name == current) return;
        auto factory = factories.find(name);
        if (factory == factories.end()) {
            print("Screen not found: " + name);
            return;
        }
        Params params = options.params.is_object() ? options.params : Json::object();

        // Inserts an empty entry for a first visit; it is erased again below if no screen object
        // comes of it. Other insertions in the map leave this reference valid.
        Entry& entry = entries[name];
        if (!entry.screen) {
            bool made =
                loop.runGuarded([&] { entry.screen = factory->second ? factory->second() : nullptr; });
            if (!entry.screen) {
                // Printed only when the guarded call reported success yet gave no screen, as with
                // an empty factory or one returning null.
                if (made) print("Screen not found: " + name);
                entries.erase(name);
                return;
            }
        }
        // From here on the entry cannot be released, even if create asks for removeHidden. The
        // screen pointer used in the later steps relies on this.
        incoming = name;
        entry.params = params;
        Screen* screen = entry.screen.get();
        if (!entry.view) {
            entry.view = newView(stage);
            entry.scope = name + "#" + std::to_string(++viewCount);
            GroupPtr view = entry.view;
            step(entry.scope, [&] { screen->create(*view, params); });
        }
        GroupPtr view = entries[name].view;
        const std::string scope = entries[name].scope;

        const std::string oldName = current;
        GroupPtr oldView;
        Screen* oldScreen = nullptr;
        const std::string oldScope = scopeOf(oldName);
        if (auto old = entries.find(oldName); old != entries.end()) {
            oldView = old->second.view;
            oldScreen = old->second.screen.get();
        }

        // The new view goes just in front of the old one; the first one to the back of the
        // stage, behind anything placed on the stage directly.
        resetView(*view);
        fitToStage(*view, stage);
        std::size_t index = 0;
        // With the old view at index 2 the new one goes in at 3; without an old view on the stage
        // it goes in at 0.
        if (oldView && oldView->parent() == &stage.root()) index = stage.root().indexOf(oldView.get()) + 1;
        stage.root().insert(index, view);

        // The old screen hears of the change first. Both views are on the stage during these two
        // steps, and current still names the old screen.
        if (oldScreen && oldView) step(oldScope, [&] { oldScreen->willHide(*oldView); });
        step(scope, [&] { screen->willShow(*view, params); });

        // Without a transition the whole change completes within this call, and the loop in pump
        // goes on to the next request.
        if (options.time <= 0) {
            finishGoto(name, oldName);
            return;
        }
        // The transition is the manager's own work, of neither screen.
        loop.pushScope({});
        // The callback keeps names rather than views or screen pointers; finishGoto looks the
        // entries up again.
        startTransition(options.effect, options.time, view, oldView, [this, name, oldName] {
            finishGoto(name, oldName);
            schedulePump();
        });
        loop.popScope();
    }

    void startTransition(const std::string& effect, Millis time, const GroupPtr& view,
                         const GroupPtr& oldView, std::function<void()> done) {
        transitionRunning = true;
        // Input stays blocked until the tween completes; the destructor lifts the block if the
        // manager goes first.
        stage.setInputBlocked(true);
        const double cx = stage.contentWidth() / 2, cy = stage.contentHeight() / 2;
        // Weak references, so the animation does not keep a view alive; a view that is gone is
        // skipped.
        std::weak_ptr<Group> newWeak = view, oldWeak = oldView;
        std::function<void(double)> apply;
        if (effect == "zoomInOutFade" || effect == "flipFadeOutIn") {
            const bool flip = effect == "flipFadeOutIn";
            apply = [=](double p) {
                auto n = newWeak.lock();
                auto o = oldWeak.lock();
                // The old view leaves over the first half, the new one arrives over the second.
                const double out = std::min(1.0, p * 2), in = std::max(0.0, p * 2 - 1);
                if (o) {
                    // At p = 0.25 the old view is at half scale and half alpha and the new one is
                    // still invisible; at p = 0.75 the old one is gone and the new one is halfway
                    // in.
                    const double s = 1 - out;
                    // The flip narrows the view horizontally only and leaves its height alone; the
                    // zoom shrinks both axes.
                    scaleAbout(*o, s, flip ? 1 : s, cx, cy);
                    o->alpha = 1 - out;
                }
                if (n) {
                    scaleAbout(*n, in, flip ? 1 : in, cx, cy);
                    n->alpha = in;
                }
            };
        } else {
            // Any other effect name gives a cross-fade: at p = 0.25 the old view has alpha 0.75
            // and the new one 0.25.
            apply = [=](double p) {
                if (auto o = oldWeak.lock()) o->alpha = 1 - p;
                if (auto n = newWeak.lock()) n->alpha = p;
            };
        }
        // Sets the starting state right away; otherwise the new view, in front and opaque, could
        // be seen in full before the first tween update.
        apply(0);
        transition = loop.tween(time, Easing::Linear, apply, [this, done = std::move(done)] {
            transition.reset();
            // Cleared before done runs, because schedulePump, which done calls, returns early
            // while this is set.
            transitionRunning = false;
            stage.setInputBlocked(false);
            done();
        });
    }

    // Ends a change, with or without a transition: takes the old view off the stage, makes the new
    // screen current and runs didHide, then didShow.
    void finishGoto(const std::string& name, const std::string& oldName) {
        GroupPtr oldView;
        Screen* oldScreen = nullptr;
        if (auto old = entries.find(oldName); old != entries.end()) {
            oldView = old->second.view;
            oldScreen = old->second.screen.get();
        }
        auto it = entries.find(name);
        if (it == entries.end()) {  // cannot happen: the incoming screen is never released
            incoming.clear();
            return;
        }
        GroupPtr view = it->second.view;
        Screen* screen = it->second.screen.get();
        const Params params = it->second.params;
        const std::string scope = it->second.scope;
        const std::string oldScope = scopeOf(oldName);
        if (oldView) {
            // The view leaves the stage but stays in its entry, so a later visit can reuse it
            // without create, unless it is released before then. The reset keeps a finished zoom
            // from leaving it at scale 0.
            oldView->removeSelf();
            resetView(*oldView);
        }
        resetView(*view);
        // Must come before didHide: this swap ends the old screen's protection, so a release asked
        // for there can take it, while the new screen is now protected as current.
        current = name;
        incoming.clear();
        // didHide usually releases every other screen, the old one too: it is carried out
        // when the step returns, and the old screen is not touched after that.
        if (oldScreen && oldView) step(oldScope, [&] { oldScreen->didHide(*oldView); });
        step(scope, [&] { screen->didShow(*view, params); });
    }
};

ScreenManager::ScreenManager(EventLoop& loop, Stage& stage) : impl_(std::make_unique<Impl>(loop, stage)) {
    // Registered first, so that views have the new size before any screen lays itself out.
    impl_->resized = stage.addOrientationListener([impl = impl_.get()](const OrientationEvent&) {
        // Hidden views are resized too, so that a kept view has the right size when it is shown
        // again.
        for (auto& [name, entry] : impl->entries)
            if (entry.view) fitToStage(*entry.view, impl->stage);
    });
    // The scope is looked up on each call, so it follows the current screen; it is empty while
    // there is none.
    loop.setDefaultScope([impl = impl_.get()] { return impl->scopeOf(impl->current); });
}

// Detaches the callbacks that hold a raw pointer to Impl before Impl goes, and takes the views off
// the stage, which outlives the manager. No lifecycle steps run here, so screens get neither
// didHide nor destroy.
ScreenManager::~ScreenManager() {
    impl_->resized.disconnect();
    impl_->loop.setDefaultScope(nullptr);
    if (impl_->transition) impl_->transition->cancel();
    if (impl_->transitionRunning) impl_->stage.setInputBlocked(false);
    for (auto& [name, entry] : impl_->entries)
        if (entry.view) entry.view->removeSelf();
}

void ScreenManager::registerScreen(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory, but a screen object already made stays in use
    // until its state is dropped.
    impl_->factories[name] = std::move(factory);
}

bool ScreenManager::isRegistered(const std::string& name) const { return impl_->factories.count(name) > 0; }

std::vector<std::string> ScreenManager::registeredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, f] : impl_->factories) names.push_back(name);
    return names;
}

// An unknown name is reported at once and not queued. Otherwise the change happens later from the
// event loop, so the current screen is still the old one when this returns.
void ScreenManager::gotoScreen(const std::string& name, TransitionOptions options) {
    if (!isRegistered(name)) {
        impl_->print("Screen not found: " + name);
        return;
    }
    impl_->pending.push_back({Request::Kind::Goto, name, std::move(options)});
    impl_->schedulePump();
}

// Applies to whichever screen is current when its turn comes: after gotoScreen(B) it reloads B.
void ScreenManager::reloadScreen() {
    impl_->pending.push_back({Request::Kind::Reload, {}, {}});
    impl_->schedulePump();
}

void ScreenManager::removeHidden() {
    impl_->deferred.push_back({Release::Kind::Hidden, {}});
    // Outside a step the release is carried out before this returns; inside one, the outermost
    // step does it on its way out.
    if (impl_->stepDepth == 0) impl_->carryOutReleases();
}

void ScreenManager::removeView(const std::string& name) {
    impl_->deferred.push_back({Release::Kind::View, name});
    if (impl_->stepDepth == 0) impl_->carryOutReleases();
}

// Still the old screen while a transition runs; it changes in finishGoto.
std::string ScreenManager::currentName() const { return impl_->current; }

Params ScreenManager::currentParams() const {
    auto it = impl_->entries.find(impl_->current);
    return it == impl_->entries.end() ? Params(Json::object()) : it->second.params;
}

Screen* ScreenManager::current() const {
    auto it = impl_->entries.find(impl_->current);
    return it == impl_->entries.end() ? nullptr : it->second.screen.get();
}

bool ScreenManager::inTransition() const { return impl_->transitionRunning; }

// Counts only requests still waiting. The one being applied has left the queue, so this can be
// false in the middle of a transition.
bool ScreenManager::hasPendingChange() const { return !impl_->pending.empty(); }

// Can be true while hasView is false, after removeView.
bool ScreenManager::hasState(const std::string& name) const {
    auto it = impl_->entries.find(name);
    return it != impl_->entries.end() && it->second.screen != nullptr;
}

bool ScreenManager::hasView(const std::string& name) const {
    auto it = impl_->entries.find(name);
    return it != impl_->entries.end() && it->second.view != nullptr;
}

std::string ScreenManager::viewScope(const std::string& name) const { return impl_->scopeOf(name); }

GroupPtr ScreenManager::view(const std::string& name) const {
    auto it = impl_->entries.find(name);
    return it == impl_->entries.end() ? nullptr : it->second.view;
}

// The observer is called just before a view's destroy step, or in its place if there is no screen;
// the destructor does not call it.
void ScreenManager::setReleaseObserver(
    std::function<void(const std::string&, const std::string&, const GroupPtr&)> observer) {
    impl_->releaseObserver = std::move(observer);
}

void ScreenManager::setConsole(std::function<void(const std::string&)> console) {
    impl_->console = std::move(console);
}

}  // namespace sw
