/*
 * Runs the app without a window, under the control of a script or of direct calls. runScript feeds
 * lines to runCommand, which parses the arguments and calls the matching Driver method; that
 * method acts on the HeadlessPlatform held in Impl, and where the act can cause work it lets the
 * event loop run what is due before it returns. Time moves forward by wait, which tap and drag
 * also use, so a run does not depend on real time. Folders must be chosen before start, and
 * touches, wheel and back need start first. A command that cannot be carried out throws
 * DriverError, whereas an exception from the app's own start or stop hook goes to the loop's
 * guard. dump and shot then read the resulting state as JSON or as a picture.
 */
#include "platform/headless/driver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "platform/headless/headless_platform.hpp"
#include "platform/tree_dump.hpp"

namespace sw {

namespace {

// Read in binary so that the bytes arrive unchanged, line ends included. A file that cannot be
// opened is an error for the script, not an empty text.
std::string readWholeFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DriverError("cannot read file " + file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Visits the objects of a tree front to back: for each group its children from the last to
// the first, depth first, each object after its descendants (the order of touch dispatch).
bool visitFrontToBack(DisplayObject& object, const std::function<bool(DisplayObject&)>& visit) {
    // A true from visit ends the whole walk and is passed up through each level; false lets it go
    // on. visit must not add or remove children, because the index runs over the live child list.
    if (Group* group = object.asGroup()) {
        // The index is unsigned, so it is tested before it is lowered: three children give 2, 1,
        // 0, and an empty group gives no pass at all.
        for (std::size_t i = group->numChildren(); i-- > 0;)
            if (visitFrontToBack(*group->child(i), visit)) return true;
    }
    return visit(object);
}

// The number must fill the whole text, so "12px" and an empty argument are refused. from_chars
// also reads "inf" and "nan", which is why the finite check is needed; it ignores the locale, so
// the decimal sign is always a point.
double parseNumber(const std::string& text, const char* what) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        throw DriverError(std::string("bad ") + what + ": '" + text + "'");
    return value;
}

// Used by the tap command to tell a point from a selector, so it answers instead of throwing. It
// lets "inf" through; parseNumber then refuses that with a proper message.
bool isNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Int is chosen by the caller: int by default, std::int64_t for the byte counts of the offline
// store. A value too large for Int is an error and does not wrap, and "3.5" is refused because
// reading stops at the point.
template <class Int = int>
Int parseInt(const std::string& text, const char* what) {
    Int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw DriverError(std::string("bad ") + what + ": '" + text + "'");
    return value;
}

bool parseYesNo(const std::string& text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    throw DriverError("expected yes or no, got '" + text + "'");
}

// The carriage return is in the set so that a script with CRLF line ends reads like one with LF,
// since getline leaves the return on the line.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits a line into at most `count` arguments; the last one runs to the end of the line.
std::vector<std::string> splitArgs(const std::string& rest, std::size_t count) {
    // The loop stops one short of count, which leaves the rest of the line for the final argument:
    // "a b c d" with count 2 gives "a" and "b c d". With a count beyond the number of words, it
    // simply splits at blanks.
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < rest.size() && out.size() + 1 < count) {
        while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\t')) ++pos;
        if (pos >= rest.size()) break;
        std::size_t end = pos;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
        out.push_back(rest.substr(pos, end - pos));
        pos = end;
    }
    // The tail keeps its inner blanks but loses those at its ends. A blank tail adds nothing, so
    // the result may hold fewer than count entries and callers have to check its size.
    std::string last = trim(pos < rest.size() ? rest.substr(pos) : std::string());
    if (!last.empty()) out.push_back(last);
    return out;
}

// Drops a trailing " # comment" from a command whose arguments never hold free text.
std::string stripTrailingComment(const std::string& line) {
    // A # inside a word is kept, as in name:row#3; it opens a comment only after a blank. "100 200
    // # middle" leaves "100 200".
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t')) return trim(line.substr(0, i));
    return line;
}

}  // namespace

// The state behind the driver. headless owns the platform that is installed globally while the
// driver lives, so it has to outlast the app's screens and display objects; the destructor takes
// care of that order.
struct Driver::Impl {
    AppHooks hooks;
    DriverOptions options;
    std::unique_ptr<HeadlessPlatform> headless;
    // Set once by start and not cleared again: one driver runs the app once.
    bool started = false;
    std::map<std::string, std::string> configured;  // config() values, in force over any file
    std::set<int> touchesDown;                      // touch ids the stage has seen begin

    bool alertOpen() const { return !headless->alerts().open().empty(); }

    void requireStarted(const char* command) const {
        if (!started)
            throw DriverError(std::string(command) + ": the app has not been started (use start first)");
    }
    // Runs tasks posted at the current time without moving the clock. Commands call it after
    // acting, so the next command or dump sees the outcome. It must not be called from inside a
    // unit of work, where the loop throws std::logic_error.
    void runDue() { headless->loop().runDue(); }
    Stage& stage() { return headless->stage(); }

    // The body of a command argument: TEXT, or the contents of FILE for "@FILE".
    static std::string textOrFile(const std::string& arg) {
        // A lone "@" is plain text, because a file name has to follow the sign.
        if (arg.size() > 1 && arg[0] == '@') return readWholeFile(arg.substr(1));
        return arg;
    }
};

// Makes the headless platform from the options and installs it for the whole process. Only one
// platform can be installed at a time, so a second driver has to wait until the first is
// destroyed.
Driver::Driver(AppHooks hooks, DriverOptions options) : impl_(std::make_unique<Impl>()) {
    // Checked before anything is built. When a constructor throws, its destructor does not run, so
    // the platform that is already installed stays in place.
    if (hasPlatform()) throw std::logic_error("Driver: another platform is installed already");
    impl_->hooks = std::move(hooks);
    impl_->options = options;
    HeadlessOptions h;
    h.resourcesDir = options.resourcesDir;
    h.fontsDir = options.fontsDir;
    h.documentsDir = options.documentsDir;
    h.width = options.width;
    h.height = options.height;
    // Taken from impl_->hooks, because the parameter was moved from above.
    h.settings = impl_->hooks.settings;
    impl_->headless = std::make_unique<HeadlessPlatform>(h);
    setPlatform(&impl_->headless->platform());
}

// Takes things down in the reverse of their dependence: the app's stop hook, the screens, the
// objects left on the stage, the global pointer, and last the platform itself. Code run by the
// earlier steps can therefore still reach an installed platform.
Driver::~Driver() {
    auto& p = *impl_->headless;
    // The guard matters here, since an exception that left a destructor would end the process. The
    // hook is skipped when the app was never started.
    if (impl_->started && impl_->hooks.stop) p.loop().runGuarded([&] { impl_->hooks.stop(); });
    p.shutDownScreens();
    p.stage().root().removeAll();
    // Cleared before the platform is destroyed, so the global pointer never refers to a dead
    // object.
    setPlatform(nullptr);
    impl_->headless.reset();
}

HeadlessPlatform& Driver::headless() { return *impl_->headless; }
Platform& Driver::platform() { return impl_->headless->platform(); }

// --- set-up

void Driver::size(double width, double height) {
    // Written as a negated test so that NaN is refused too: each comparison with NaN is false.
    if (!(width > 0 && height > 0)) throw DriverError("size: width and height must be positive");
    impl_->stage().resize(width, height);
    impl_->runDue();
}

// Swaps the two sides, so a 320 by 480 stage becomes 480 by 320. It goes through size and so lets
// the app react in the same way.
void Driver::rotate() { size(impl_->stage().contentHeight(), impl_->stage().contentWidth()); }

void Driver::setPlatformName(const std::string& name) {
    if (name.empty()) throw DriverError("platform: a name is needed");
    impl_->headless->system().name = name;
}

void Driver::setSimulator(bool on) { impl_->headless->system().simulator = on; }

void Driver::setDeviceLanguage(const std::string& tag) {
    if (tag.empty()) throw DriverError("device-language: expected a language tag or none");
    // The word none stands for a device that reports no language, which gives an empty list;
    // another tag becomes the sole entry.
    impl_->headless->system().languages = tag == "none" ? std::vector<std::string>{} : std::vector{tag};
}

void Driver::setReducedMotion(bool on) { impl_->headless->system().reducedMotion = on; }

void Driver::setNow(const std::string& isoLocal) {
    auto seconds = parseIsoLocal(isoLocal);
    if (!seconds) throw DriverError("now: expected YYYY-MM-DDTHH:MM:SS, got '" + isoLocal + "'");
    // The parsed value is in seconds and the clock takes milliseconds. This sets the calendar time
    // and does not advance the loop, so no timer fires because of it.
    impl_->headless->clock().setNow(*seconds * 1000);
}

void Driver::setDocuments(const std::string& dir) {
    if (impl_->started) throw DriverError("documents: only before start");
    if (dir.empty()) throw DriverError("documents: a folder is needed");
    // Made absolute at once, so that a later change of the working directory does not move the
    // folder.
    impl_->headless->setDocumentsDir(std::filesystem::absolute(dir).string());
}

void Driver::setResources(const std::string& dir) {
    if (impl_->started) throw DriverError("resources: only before start");
    if (dir.empty()) throw DriverError("resources: a folder is needed");
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined is reported like a
    // missing folder.
    if (!std::filesystem::is_directory(dir, ec)) throw DriverError("resources: no such folder '" + dir + "'");
    auto& h = *impl_->headless;
    h.setResourcesDir(std::filesystem::absolute(dir).string());
    // Values given by the config command are set again after the folder changes, so they hold
    // whichever of the two commands the script gives first.
    for (const auto& [key, value] : impl_->configured) h.config().set(key, value);
}

void Driver::put(const std::string& documentPath, const std::string& text) {
    // Tested ahead of the write, so that a refused path and a failed write give different
    // messages.
    if (!isSafeRelativePath(documentPath)) throw DriverError("put: unsafe path '" + documentPath + "'");
    if (!impl_->headless->files().write(documentPath, text))
        throw DriverError("put: cannot write '" + documentPath + "'");
}

// sourceFile is an ordinary path of the machine that runs the script, not one inside the documents
// folder. It is read first, so nothing is written when it cannot be opened.
void Driver::putFile(const std::string& documentPath, const std::string& sourceFile) {
    put(documentPath, readWholeFile(sourceFile));
}

void Driver::rm(const std::string& documentPath) {
    if (!isSafeRelativePath(documentPath)) throw DriverError("rm: unsafe path '" + documentPath + "'");
    auto& files = impl_->headless->files();
    // A missing document is an error, so a mistyped name stops the script instead of passing
    // unnoticed.
    if (!files.exists(Folder::Documents, documentPath))
        throw DriverError("rm: no such document '" + documentPath + "'");
    files.remove(documentPath);
}

void Driver::config(const std::string& key, const std::string& value) {
    if (key.empty()) throw DriverError("config: a key is needed");
    // Remembered as well as set, because setResources needs the value again.
    impl_->configured[key] = value;
    impl_->headless->config().set(key, value);
}

void Driver::start() {
    if (impl_->started) throw DriverError("start: the app is running already");
    // Set before the hook runs. If the hook throws, the guard catches it and the app still counts
    // as started: a second start is refused and the destructor calls the stop hook.
    impl_->started = true;
    auto& p = *impl_->headless;
    if (impl_->hooks.start) p.loop().runGuarded([&] { impl_->hooks.start(p.platform()); });
    // Runs what the start hook posted, so the app has taken its first steps when the command
    // returns.
    impl_->runDue();
}

// --- time and input

void Driver::wait(Millis ms) {
    if (ms < 0) throw DriverError("wait: negative time");
    // A wait of 0 is allowed: it runs what is due now and steps the tweens without moving the
    // clock.
    impl_->headless->loop().advanceBy(ms);
}

// Turns a selector into a point and taps there. No match and no match in sight are separate
// errors, so a script can tell a wrong name from an object that is scrolled away.
void Driver::tap(const std::string& selector) {
    const auto matches = findAll(selector);
    if (matches.empty()) throw DriverError("tap: nothing matches '" + selector + "'");
    // A finger reaches only what is in sight: the front-most match whose centre is on the
    // screen and inside every clipping container around it (a list row scrolled away, a
    // picture parked off the screen are passed over).
    const Stage& stage = impl_->stage();
    // findAll returns the matches front to back, so the first one in sight is the front-most.
    for (DisplayObject* object : matches) {
        const Bounds b = object->contentBounds();
        const double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
        // Points on the edge count as on the screen: on a stage 320 wide, a centre at x = 320
        // passes and one at 321 does not.
        bool inSight = x >= 0 && y >= 0 && x <= stage.contentWidth() && y <= stage.contentHeight();
        // Each clipping ancestor must contain the centre, not just the nearest, since an outer
        // list can hide an inner one. The qualified call takes DisplayObject's own hitTest and
        // passes by any override in Container.
        for (const Group* p = object->parent(); p && inSight; p = p->parent())
            if (auto* box = dynamic_cast<const Container*>(p); box && box->clip)
                inSight = box->DisplayObject::hitTest(x, y);
        if (inSight) {
            // Only the point is passed on, not the object. The return follows at once because the
            // tap may change the tree, after which the pointers in matches may no longer be valid.
            tapAt(x, y);
            return;
        }
    }
    throw DriverError("tap: '" + selector + "' is out of sight (off the screen or clipped)");
}

// A finger goes down, 50 ms of loop time pass, and it is lifted at the same point. Timers due in
// that time fire while the finger is down; if one of them opens an alert, touch turns the lift
// into a cancel.
void Driver::tapAt(double x, double y) {
    impl_->requireStarted("tap");
    touch(0, TouchPhase::Began, x, y);
    wait(50);
    touch(0, TouchPhase::Ended, x, y);
}

// Passes one touch step to the stage and keeps touchesDown in step with it. That set lets an alert
// that opens in mid-gesture end the gesture properly for the object that was following it.
void Driver::touch(int id, TouchPhase phase, double x, double y) {
    impl_->requireStarted("touch");
    auto& down = impl_->touchesDown;
    // erase returns 1 only while the id is still in the set, which is what makes the cancel happen
    // once. With an alert open, a Began is dropped and not recorded, so the Ended that follows it
    // is dropped too.
    if (impl_->alertOpen()) {
        // The alert holds the screen: a touch that was down when it opened is cancelled
        // (once), any other touch goes nowhere.
        if (down.erase(id) > 0) impl_->stage().touch(id, TouchPhase::Cancelled, x, y);
        impl_->runDue();
        return;
    }
    // A Moved leaves the set alone, as the finger stays down. The set is updated before the stage
    // is told.
    if (phase == TouchPhase::Began)
        down.insert(id);
    else if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        down.erase(id);
    impl_->stage().touch(id, phase, x, y);
    impl_->runDue();
}

void Driver::drag(double x1, double y1, double x2, double y2, Millis ms) {
    impl_->requireStarted("drag");
    if (ms < 0) throw DriverError("drag: negative time");
    touch(0, TouchPhase::Began, x1, y1);
    // A move every 10 ms, the last one on the end point at ms.
    Millis done = 0;
    // The body runs at least once, so a drag of 0 ms still sends a move to the end point. With ms
    // = 25 the moves come at 10, 20 and 25 ms, with t = 0.4, 0.8 and 1.
    do {
        const Millis at = std::min(ms, done + 10);
        wait(at - done);
        done = at;
        // The test avoids dividing by zero when ms is 0. At the last step at equals ms, so t is
        // exactly 1.
        const double t = ms > 0 ? double(at) / double(ms) : 1.0;
        touch(0, TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    } while (done < ms);
    touch(0, TouchPhase::Ended, x2, y2);
}

void Driver::wheel(double x, double y, double dx, double dy) {
    impl_->requireStarted("wheel");
    WheelEvent event;
    event.x = x;
    event.y = y;
    event.dx = dx;
    event.dy = dy;
    impl_->stage().wheel(event);
    impl_->runDue();
}

// Sends a full press of the back key. Due work runs between Down and Up, so whatever Down posted
// is done before the key is released.
void Driver::back() {
    impl_->requireStarted("back");
    if (impl_->alertOpen()) return;  // the alert holds the screen
    impl_->stage().key(KeyEvent{"back", KeyEvent::Phase::Down});
    impl_->runDue();
    impl_->stage().key(KeyEvent{"back", KeyEvent::Phase::Up});
    impl_->runDue();
}

// --- services

void Driver::location(double latitude, double longitude) {
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        throw DriverError("location: latitude or longitude out of range");
    impl_->headless->location().setPosition(latitude, longitude);
    impl_->runDue();
}

void Driver::locationError() {
    impl_->headless->location().reportError();
    impl_->runDue();
}

// No value means that the bridge has no text, which is not the same as an empty text.
void Driver::bridge(std::optional<std::string> text) { impl_->headless->bridge().text = std::move(text); }

void Driver::http(const std::string& prefix, int status, const std::string& body) {
    if (prefix.empty()) throw DriverError("http: a URL prefix is needed");
    if (status < 100 || status > 599) throw DriverError("http: bad status " + std::to_string(status));
    impl_->headless->http().reply(prefix, status, body);
}

void Driver::httpFail(const std::string& prefix) {
    if (prefix.empty()) throw DriverError("http-fail: a URL prefix is needed");
    impl_->headless->http().fail(prefix);
}

void Driver::online(bool yes) { impl_->headless->connectivity().online = yes; }

// Presses a button of an open alert, then runs the work this made due. An unknown button is an
// error whose message gives the number of buttons on the last alert in the open list.
void Driver::alert(int button) {
    auto& alerts = impl_->headless->alerts();
    if (alerts.open().empty()) throw DriverError("alert: no alert is open");
    if (!alerts.press(button))
        throw DriverError("alert: the alert has no button " + std::to_string(button) + " (it has " +
                          std::to_string(alerts.open().back().buttons.size()) + ")");
    impl_->runDue();
}

void Driver::facebook(const std::string& outcome) {
    // Translates the script's words into the phase names that the login answer carries. The answer
    // is only stored here for the next login; nothing happens until the app asks for one.
    static const std::map<std::string, std::string> phases = {
        {"ok", "login"}, {"cancel", "loginCancelled"}, {"fail", "loginFailed"}};
    auto it = phases.find(outcome);
    if (it == phases.end()) throw DriverError("facebook: expected ok, cancel or fail, got '" + outcome + "'");
    impl_->headless->facebook().nextLoginAnswer = it->second;
}

void Driver::type(const std::string& selector, const std::string& text) {
    // The "name:" prefix may be left out, so name:email and email mean the same input. The other
    // selector kinds are not understood here and would be taken as part of a name.
    std::string name = selector.rfind("name:", 0) == 0 ? selector.substr(5) : selector;
    // The first live input with that name takes the text, and the rest are not looked at.
    for (auto& input : impl_->headless->textInputs().live()) {
        if (input->name != name) continue;
        input->type(text);
        impl_->runDue();
        return;
    }
    throw DriverError("type: no text input named '" + name + "'");
}

void Driver::offlineStore(std::int64_t totalBytes) {
    if (totalBytes <= 0) throw DriverError("offline-store: the size must be positive");
    impl_->headless->enableOfflineStore(totalBytes);
    impl_->runDue();
}

void Driver::offlineProgress(std::int64_t bytes) {
    // The platform's offline pointer is tested first, so status() is asked only once a store has
    // been enabled. The same two tests guard offlineFail.
    if (!impl_->headless->platform().offline) throw DriverError("offline-progress: no offline store");
    if (!impl_->headless->offline().status().downloading)
        throw DriverError("offline-progress: no download is running");
    impl_->headless->offline().arrive(bytes);
    impl_->runDue();
}

void Driver::offlineFail(const std::string& error) {
    if (!impl_->headless->platform().offline) throw DriverError("offline-fail: no offline store");
    if (!impl_->headless->offline().status().downloading)
        throw DriverError("offline-fail: no download is running");
    impl_->headless->offline().fail(error);
    impl_->runDue();
}

// --- reading

std::string Driver::screen() const {
    // A platform without a screen manager gives an empty name.
    auto* screens = impl_->headless->platform().screens;
    return screens ? screens->currentName() : std::string();
}

// Collects what a script can check into one JSON object: the current state at the top level, what
// has been recorded so far under "log", and the display tree under "tree". It runs no due work and
// so shows the app as the last command left it.
Json Driver::dump() const {
    auto& h = *impl_->headless;
    Json out = Json::object();
    out["screen"] = screen();
    out["params"] = h.platform().screens ? h.screens().currentParams() : Json::object();
    // Readers can rely on params being an object, even when the screen has none or gives another
    // kind of value.
    if (!out["params"].is_object()) out["params"] = Json::object();
    out["content"] = {{"width", h.stage().contentWidth()}, {"height", h.stage().contentHeight()}};
    // The state hook is optional. Without it, or when it leaves a field out, language and the
    // three settings appear as null, so the keys are present in each dump.
    Json state = impl_->hooks.state ? impl_->hooks.state() : Json::object();
    out["language"] = state.contains("language") ? state["language"] : Json();
    Json settings =
        state.contains("settings") && state["settings"].is_object() ? state["settings"] : Json::object();
    out["settings"] = {{"language", settings.value("language", Json())},
                       {"AnimationTime", settings.value("AnimationTime", Json())},
                       {"AnimationType", settings.value("AnimationType", Json())}};
    // The loop's own time in milliseconds, not the calendar time set by the now command.
    out["time"] = h.loop().now();
    out["exit"] = h.system().exitRequests > 0;
    out["webViews"] = h.webView().live().size();

    Json alerts = Json::array();
    // These are the alerts open at this moment; the list under "log" is taken from the alert
    // service's log.
    for (auto& a : h.alerts().open())
        alerts.push_back({{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
    out["alerts"] = std::move(alerts);

    Json inputs = Json::array();
    for (auto& input : h.textInputs().live())
        inputs.push_back({{"name", input->name}, {"text", input->text()}, {"maxLength", input->maxLength}});
    out["inputs"] = std::move(inputs);

    Json log = Json::object();
    Json alertLog = Json::array();
    for (auto& a : h.alerts().log())
        alertLog.push_back({{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
    log["alerts"] = std::move(alertLog);
    Json mail = Json::array();
    for (auto& m : h.mail().log) mail.push_back({{"to", m.to}, {"subject", m.subject}, {"body", m.body}});
    log["mail"] = std::move(mail);
    Json facebook = Json::array();
    for (auto& c : h.facebook().log) facebook.push_back({{"call", c.call}, {"args", c.args}});
    log["facebook"] = std::move(facebook);
    Json http = Json::array();
    // The weather key travels in the request's query; the dump is printed, so it shows the
    // requests with every secret value hidden: the current ones and every one that a request
    // carried (a key changed since then is still a key). Longer values first, so that a value
    // that contains another is hidden whole.
    std::vector<std::string> secrets(h.http().secretsSent.begin(), h.http().secretsSent.end());
    // Empty values are left out because an empty search text is found at every position.
    for (const auto& key : h.config().keys())
        if (h.config().isSecret(key))
            if (std::string value = h.config().get(key); !value.empty()) secrets.push_back(std::move(value));
    // With the values abc and abcdef, hiding abc first would turn abcdef into *****def and show
    // its tail.
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    auto hideSecrets = [&secrets](std::string text) {
        // The next search starts 5 characters on, just past the mask, so the mask is not searched
        // again for the same value. The mask has a fixed length and does not tell how long the
        // value was.
        for (const auto& value : secrets)
            for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 5))
                text.replace(at, value.size(), "*****");
        return text;
    };
    for (auto& r : h.http().log) http.push_back({{"method", r.method}, {"url", hideSecrets(r.url)}});
    log["http"] = std::move(http);
    Json web = Json::array();
    for (auto& path : h.webView().log) web.push_back({{"path", path}});
    log["web"] = std::move(web);
    Json console = Json::array();
    for (auto& line : h.console().lines) console.push_back(hideSecrets(line));
    log["console"] = std::move(console);
    log["offline"] = h.offline().log;
    out["log"] = std::move(log);
    out["offline"] = dumpOfflineStore(h.platform().offline);

    out["tree"] = dumpTree(h.stage().root());
    return out;
}

void Driver::dump(const std::string& file) const {
    const std::string text = dump().dump(2) + "\n";
    if (file == "-") {
        // Flushed at once so that the whole dump is out before the next command runs.
        std::cout << text << std::flush;
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush is part of the test: a full disk may show only when buffered text is really
    // written.
    if (!out || !(out << text) || !out.flush()) throw DriverError("dump: cannot write " + file);
}

void Driver::shot(const std::string& file) const {
    auto& h = *impl_->headless;
    // The picture has one pixel per content unit. lround rounds to the nearest whole number and
    // halves away from zero, so a width of 320.5 gives 321.
    const int w = int(std::lround(h.stage().contentWidth()));
    const int hgt = int(std::lround(h.stage().contentHeight()));
    if (!h.graphics().savePng(h.stage(), file, w, hgt)) throw DriverError("shot: cannot write " + file);
}

namespace {

// Compares the whole value, with case; there is no partial match. An object of the wrong type
// gives a null cast and so simply does not match.
bool matches(DisplayObject& object, const std::string& kind, const std::string& value) {
    if (kind == "name") return object.name == value;
    if (kind == "text") {
        auto* text = dynamic_cast<Text*>(&object);
        return text && text->text() == value;
    }
    if (kind == "image") {
        auto* image = dynamic_cast<Image*>(&object);
        return image && image->path() == value;
    }
    return false;
}

std::pair<std::string, std::string> parseSelector(const std::string& selector) {
    // Splits at the first colon only, so the value may hold more of them: "text:Time: 5" looks for
    // the text "Time: 5".
    const auto colon = selector.find(':');
    if (colon == std::string::npos)
        throw DriverError("bad selector '" + selector + "' (name:, text: or image:)");
    std::string kind = selector.substr(0, colon);
    if (kind != "name" && kind != "text" && kind != "image")
        throw DriverError("bad selector '" + selector + "' (name:, text: or image:)");
    return {kind, selector.substr(colon + 1)};
}

}  // namespace

// Lists the matches front to back, leaving out objects that cannot be hit. The pointers belong to
// the tree and hold only until it changes, so use them before running any more of the app.
std::vector<DisplayObject*> Driver::findAll(const std::string& selector) const {
    // Plain names rather than a structured binding, which clang 14 (the fuzz build) cannot capture.
    const auto selected = parseSelector(selector);
    const std::string &kind = selected.first, &value = selected.second;
    std::vector<DisplayObject*> out;
    visitFrontToBack(impl_->headless->stage().root(), [&](DisplayObject& object) {
        if (matches(object, kind, value) && object.isHitTestable()) out.push_back(&object);
        // Returning false keeps the walk going through the whole tree.
        return false;
    });
    return out;
}

// Gives the front-most match or null. Unlike tap, it does not ask whether the object is in sight.
DisplayObject* Driver::find(const std::string& selector) const {
    // Plain names rather than a structured binding, which clang 14 (the fuzz build) cannot capture.
    const auto selected = parseSelector(selector);
    const std::string &kind = selected.first, &value = selected.second;
    DisplayObject* found = nullptr;
    visitFrontToBack(impl_->headless->stage().root(), [&](DisplayObject& object) {
        if (matches(object, kind, value) && object.isHitTestable()) found = &object;
        // Returning true at the first match ends the walk, so no object further back can replace
        // it.
        return found != nullptr;
    });
    return found;
}

// --- scripts

void Driver::runCommand(const std::string& rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return;
    const std::string command = line.substr(0, line.find_first_of(" \t"));
    // Parsing and the call sit in one lambda, so a single handler below can put the command's name
    // on errors from either.
    auto run = [&] {
        const auto space = line.find_first_of(" \t");
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        // Arguments of commands that take no free text; a trailing "# ..." is a comment there.
        auto fixed = [&](std::size_t count) {
            // 1000 is far above what any command takes, so each word becomes an argument of its
            // own and a surplus word is reported, not joined to the last one.
            auto args = splitArgs(stripTrailingComment(rest), 1000);
            if (args.size() != count)
                throw DriverError(command + ": expected " + std::to_string(count) + " argument" +
                                  (count == 1 ? "" : "s") + ", got " + std::to_string(args.size()));
            return args;
        };
        // Arguments whose last one runs to the end of the line (and may be empty when allowed).
        auto free = [&](std::size_t count, bool lastMayBeEmpty = false) {
            auto args = splitArgs(rest, count);
            // "put notes.txt" yields one argument where two are expected; the missing text is
            // filled in as empty. Only the last argument can be missing in this way.
            if (lastMayBeEmpty && args.size() + 1 == count) args.emplace_back();
            if (args.size() != count)
                throw DriverError(command + ": expected " + std::to_string(count) + " arguments, got " +
                                  std::to_string(args.size()));
            return args;
        };

        if (command == "size") {
            auto a = fixed(2);
            size(parseNumber(a[0], "width"), parseNumber(a[1], "height"));
        } else if (command == "rotate") {
            fixed(0);
            rotate();
        } else if (command == "platform") {
            setPlatformName(free(1)[0]);
        } else if (command == "simulator") {
            setSimulator(parseYesNo(fixed(1)[0]));
        } else if (command == "device-language") {
            setDeviceLanguage(fixed(1)[0]);
        } else if (command == "reduced-motion") {
            setReducedMotion(parseYesNo(fixed(1)[0]));
        } else if (command == "now") {
            setNow(fixed(1)[0]);
        } else if (command == "documents") {
            setDocuments(free(1)[0]);
        } else if (command == "resources") {
            setResources(free(1)[0]);
        } else if (command == "put") {
            auto a = free(2, true);
            // An "@" with a name after it copies that file; a lone "@" is written as it stands.
            if (a[1].size() > 1 && a[1][0] == '@')
                putFile(a[0], a[1].substr(1));
            else
                put(a[0], a[1]);
        } else if (command == "rm") {
            rm(fixed(1)[0]);
        } else if (command == "config") {
            auto a = free(2, true);
            config(a[0], a[1]);
        } else if (command == "start") {
            fixed(0);
            start();
        } else if (command == "wait") {
            wait(Millis(parseInt(fixed(1)[0], "time")));
        } else if (command == "tap") {
            auto a = splitArgs(stripTrailingComment(rest), 1000);
            // Exactly two numbers make a point. Anything else is read as a selector, so "tap
            // text:Sign in" works although it also has two words.
            if (a.size() == 2 && isNumber(a[0]) && isNumber(a[1])) {
                tapAt(parseNumber(a[0], "x"), parseNumber(a[1], "y"));
            } else {
                // Taken from the line itself and not from the split words, so that blanks inside
                // the value are kept as written.
                const std::string selector = stripTrailingComment(trim(rest));
                if (selector.empty()) throw DriverError("tap: expected a selector or X Y");
                tap(selector);
            }
        } else if (command == "touch") {
            auto a = fixed(4);
            static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::Began},
                                                                     {"moved", TouchPhase::Moved},
                                                                     {"ended", TouchPhase::Ended},
                                                                     {"cancelled", TouchPhase::Cancelled}};
            auto phase = phases.find(a[1]);
            if (phase == phases.end())
                throw DriverError("touch: bad phase '" + a[1] + "' (began, moved, ended, cancelled)");
            touch(parseInt(a[0], "touch id"), phase->second, parseNumber(a[2], "x"), parseNumber(a[3], "y"));
        } else if (command == "drag") {
            auto a = fixed(5);
            drag(parseNumber(a[0], "x1"), parseNumber(a[1], "y1"), parseNumber(a[2], "x2"),
                 parseNumber(a[3], "y2"), Millis(parseInt(a[4], "time")));
        } else if (command == "wheel") {
            auto a = fixed(4);
            wheel(parseNumber(a[0], "x"), parseNumber(a[1], "y"), parseNumber(a[2], "dx"),
                  parseNumber(a[3], "dy"));
        } else if (command == "back") {
            fixed(0);
            back();
        } else if (command == "location") {
            auto a = fixed(2);
            location(parseNumber(a[0], "latitude"), parseNumber(a[1], "longitude"));
        } else if (command == "location-error") {
            fixed(0);
            locationError();
        } else if (command == "bridge") {
            const std::string text = trim(rest);
            if (text.empty()) throw DriverError("bridge: expected TEXT or none");
            // The word none is reserved for taking the text away, so it cannot be given as a text.
            if (text == "none")
                bridge(std::nullopt);
            else
                bridge(text);
        } else if (command == "http") {
            auto a = free(3, true);
            http(a[0], parseInt(a[1], "status"), Impl::textOrFile(a[2]));
        } else if (command == "http-fail") {
            httpFail(fixed(1)[0]);
        } else if (command == "online") {
            online(parseYesNo(fixed(1)[0]));
        } else if (command == "alert") {
            alert(parseInt(fixed(1)[0], "button"));
        } else if (command == "facebook") {
            facebook(fixed(1)[0]);
        } else if (command == "type") {
            auto a = free(2, true);
            type(a[0], a[1]);
        } else if (command == "offline-store") {
            // Read as 64 bits, because a store may be larger than an int can count.
            offlineStore(parseInt<std::int64_t>(fixed(1)[0], "size"));
        } else if (command == "offline-progress") {
            offlineProgress(parseInt<std::int64_t>(fixed(1)[0], "bytes"));
        } else if (command == "offline-fail") {
            offlineFail(free(1)[0]);
        } else if (command == "dump") {
            dump(free(1)[0]);
        } else if (command == "shot") {
            shot(free(1)[0]);
        } else {
            throw DriverError("unknown command '" + command + "'");
        }
    };
    try {
        run();
    } catch (const DriverError& e) {
        // Every message names its command.
        const std::string what = e.what();
        // rfind with position 0 tests whether the text starts this way. "tap: nothing matches ..."
        // passes unchanged, while "bad width: 'x'" from size becomes "size: bad width: 'x'".
        if (what.rfind(command + ":", 0) == 0 || what.rfind("unknown command", 0) == 0) throw;
        throw DriverError(command + ": " + what);
    }
}

// Runs the lines in order and stops at the first that fails. What the earlier lines did stays
// done, so the driver can still be dumped afterwards.
void Driver::runScript(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        ++number;
        try {
            runCommand(line);
        } catch (const DriverError& e) {
            // Other exceptions, such as those of the file system library, are turned into
            // DriverError below in the same way, so callers need to catch one type for a failed
            // line.
            throw DriverError("line " + std::to_string(number) + ": " + e.what());
        } catch (const std::exception& e) {
            throw DriverError("line " + std::to_string(number) + ": " + e.what());
        }
    }
}

}  // namespace sw
