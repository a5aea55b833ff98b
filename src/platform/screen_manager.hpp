#pragma once
// Named screens, their lifecycle and the transitions between them.
//
// Lifecycle. A screen's steps map to: create (built, once per view), willShow (about to be
// shown), didShow (shown), willHide (hidden), didHide (after hidden), destroy (destroyed).
//
// gotoScreen(name, options) is queued and applied after the current unit of work returns.
// Applying it, with old = the shown screen and new = the named one:
//   1. the new screen is made from its factory when it has no module state, and its view is
//      created (create(view, params)) when it has no view; the view is put on the stage;
//   2. old.willHide(); new.willShow(view, params);
//   3. the transition runs for options.time ms with input blocked ("zoomInOutFade",
//      "flipFadeOutIn", anything else a cross-fade; time 0 switches at once);
//   4. old's view is taken off the stage (kept); new becomes current;
//      old.didHide(); new.didShow(view, params).
// A request for a name that is not registered writes "Screen not found: NAME" to the
// console and changes nothing. A request made while a transition runs is applied after it.
// A request for the screen that is already current is ignored.
//
// Releasing. removeHidden() releases every screen but the current one: view destroyed
// (destroy(view), view dropped) and module state (the Screen object) dropped. removeView(name)
// destroys only the view and keeps the module state; the next visit calls create again.
// Releases asked for from inside a lifecycle step (every didHide does) are carried out when
// that step returns, so a screen may release itself safely.
//
// reloadScreen() runs willHide, willShow and didShow of the current screen in place, without
// a transition and without create; it is queued like gotoScreen.

#include "platform/display.hpp"

namespace sw {

class EventLoop;
class Stage;

struct TransitionOptions {
    std::string effect = "crossFade";
    Millis time = 0;
    Params params = Json::object();
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual void create(Group& view, const Params& params) { (void)view, (void)params; }
    virtual void willShow(Group& view, const Params& params) { (void)view, (void)params; }
    virtual void didShow(Group& view, const Params& params) { (void)view, (void)params; }
    virtual void willHide(Group& view) { (void)view; }
    virtual void didHide(Group& view) { (void)view; }
    virtual void destroy(Group& view) { (void)view; }
};

class ScreenManager {
public:
    using Factory = std::function<std::unique_ptr<Screen>()>;

    ScreenManager(EventLoop& loop, Stage& stage);
    ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    void registerScreen(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredNames() const;

    void gotoScreen(const std::string& name, TransitionOptions options = {});
    void reloadScreen();
    void removeHidden();
    void removeView(const std::string& name);

    std::string currentName() const;  // "" before the first screen
    Params currentParams() const;     // the last parameters given to the current screen
    Screen* current() const;
    bool inTransition() const;
    bool hasPendingChange() const;  // a queued goto or reload not yet applied
    // Whether a screen holds module state / a view now (for tests of releasing).
    bool hasState(const std::string& name) const;
    bool hasView(const std::string& name) const;

    // Checking hooks (the random driver and the soak). Each view a screen gets is labelled with
    // a scope of its own, "NAME#N": its lifecycle steps run in it, the loop's default scope is
    // the shown screen's, so what a view's screen starts carries its label (EventLoop scopes).
    std::string viewScope(const std::string& name) const;  // "" without a view
    GroupPtr view(const std::string& name) const;          // null without one
    // Called with a view's name, scope and the view itself just before the view is destroyed.
    void setReleaseObserver(
        std::function<void(const std::string&, const std::string&, const GroupPtr&)> observer);

    // Where "Screen not found" lines go (the console); default: standard error.
    void setConsole(std::function<void(const std::string&)> console);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
