/*
 * Runs the app inside a web page. The page first calls sw_web_start(), which builds one WebApp
 * from the hooks stored by runWebApp(); WebApp creates the services, installs them as the platform
 * and calls the start hook. After that the page drives everything: input and service replies enter
 * through the sw_web_ functions and pass through Impl::run(), which brings the loop's time up to
 * date before the work. sw_web_frame() advances the loop, paints if the picture changed and tells
 * the page when to call again. Entry points do nothing, or return a neutral value, while no app
 * exists.
 */
#include "platform/web/web_platform.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/entry.hpp"
#include "platform/tree_dump.hpp"
#include "platform/web/web_js.hpp"
#include "platform/web/web_services.hpp"

namespace sw {

namespace {

// Copies a malloc'd string from the JavaScript side and frees it, so the pointer must not be used
// afterwards. The copy ends at the first zero byte; null gives an empty string.
std::string takeString(char* text) {
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

// Does not own the app: the constructor sets it as its last step and the destructor clears it.
// Ownership lies with gApp.
WebApp* gInstance = nullptr;

}  // namespace

// --- files

std::optional<std::string> WebFiles::read(Folder folder, const std::string& path) const {
    if (!isSafeRelativePath(path)) return std::nullopt;
    if (folder == Folder::Resources) {
        char* text = swjs_resource_text(path.c_str());
        // Tested before takeString(), which would turn a missing file into an empty one.
        if (!text) return std::nullopt;
        return takeString(text);
    }
    // The length tells an absent document (-1) from an empty one (0), which is returned as an
    // empty string. It also lets a document hold zero bytes, since the copy below does not stop at
    // them.
    int length = -1;
    char* data = swjs_document_read(path.c_str(), &length);
    if (length < 0) {
        std::free(data);
        return std::nullopt;
    }
    std::string out(data ? data : "", data ? std::size_t(length) : 0);
    std::free(data);
    return out;
}

bool WebFiles::exists(Folder folder, const std::string& path) const {
    if (!isSafeRelativePath(path)) return false;
    return folder == Folder::Resources ? swjs_resource_exists(path.c_str()) != 0
                                       : swjs_document_exists(path.c_str()) != 0;
}

bool WebFiles::write(const std::string& documentPath, const std::string& content) {
    if (!isSafeRelativePath(documentPath)) return false;
    return swjs_document_write(documentPath.c_str(), content.data(), int(content.size())) != 0;
}

bool WebFiles::remove(const std::string& documentPath) {
    if (!isSafeRelativePath(documentPath)) return false;
    return swjs_document_remove(documentPath.c_str()) != 0;
}

// Gives a path such as "documents/a.json", relative in spite of the name, or an empty string when
// the path is refused.
std::string WebFiles::absolutePath(Folder folder, const std::string& path) const {
    if (!isSafeRelativePath(path)) return {};
    return folderPath(folder) + "/" + path;
}

std::string WebFiles::folderPath(Folder folder) const {
    return folder == Folder::Resources ? "assets" : "documents";
}

// --- the app on the page

struct WebApp::Impl {
    AppHooks hooks;
    // Members are destroyed in reverse order of declaration, so the loop, the stage and the files
    // must stay above the services that are constructed with references to them, such as screens,
    // facebook and http.
    std::unique_ptr<EventLoop> loop;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Config> config;
    std::unique_ptr<WebFiles> files;
    std::unique_ptr<WebClock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<WebSystem> system;
    std::unique_ptr<WebConsole> console;
    std::unique_ptr<WebGraphics> graphics;
    std::unique_ptr<ScreenManager> screens;
    std::unique_ptr<WebAlerts> alerts;
    std::unique_ptr<WebTextInputs> textInputs;
    std::unique_ptr<WebWebView> webView;
    std::unique_ptr<WebMail> mail;
    std::unique_ptr<WebFacebook> facebook;
    std::unique_ptr<WebLocation> location;
    std::unique_ptr<WebBridge> bridge;
    std::unique_ptr<WebHttp> http;
    std::unique_ptr<WebConnectivity> connectivity;
    // Stays null when the page has no offline store; the dump then shows null and offlineStatus()
    // ignores reports.
    std::unique_ptr<WebOfflineStore> offline;
    // Holds plain pointers to the objects above, which this struct owns.
    Platform platform;
    bool dirty = true;  // paint at the next frame whatever the digest (the first, a resize)
    // The digest taken just before the last paint. frame() compares the next one with it.
    std::uint64_t paintedDigest = 0;
    long framesPainted = 0;
    std::string pageLanguage;  // the page's lang as last set
    std::map<int, TouchPhase> downPointers;  // pointer id -> last phase, while down

    // Runs a unit of work from the page at the loop's current real time.
    void run(const std::function<void()>& work) {
        // The time moves first, so that the work sees the present time in the loop and not that of
        // the last frame. Work that is due by then runs straight after, without waiting for the
        // next frame, and the language is checked last because any of this may have changed it.
        advance();
        loop->runGuarded(work);
        loop->runDue();
        followLanguage();
    }
    // The page's lang follows the app's language (which a start or the settings set).
    void followLanguage() {
        if (!hooks.state) return;
        const Json state = hooks.state();
        const auto it = state.find("language");
        // Comparing with the last value sent keeps the page from being called after every unit of
        // work. A missing or non-string language leaves the page's attribute as it is.
        if (it == state.end() || !it->is_string() || *it == pageLanguage) return;
        pageLanguage = it->get<std::string>();
        swjs_set_language(pageLanguage.c_str());
    }
    // The max keeps the loop's time from going back: with the clock at 995 and the loop at 1000,
    // it stays at 1000.
    void advance() { loop->advanceTo(std::max(clock->monotonicMs(), loop->now())); }
};

// Creates the services in order of need: the loop before the stage, the files and console before
// config.json is read, and the stage before the screens. The platform is installed only when all
// its pointers are filled in. Throws std::logic_error if a platform is installed already, as there
// can be one at a time.
WebApp::WebApp(AppHooks hooks, double cssWidth, double cssHeight) : impl_(std::make_unique<Impl>()) {
    if (hasPlatform()) throw std::logic_error("WebApp: another platform is installed already");
    Impl& d = *impl_;
    d.hooks = std::move(hooks);
    d.loop = std::make_unique<EventLoop>();
    d.clock = std::make_unique<WebClock>();
    const Size logical = logicalSizeFor(cssWidth, cssHeight);
    d.stage = std::make_unique<Stage>(*d.loop, logical.width, logical.height);
    d.console = std::make_unique<WebConsole>();
    d.files = std::make_unique<WebFiles>();
    d.config = std::make_unique<Config>(d.hooks.settings);
    // A missing config.json is no error: the config then keeps what it was built with from the
    // hooks' settings.
    if (auto text = d.files->read(Folder::Resources, "config.json")) {
        if (!d.config->loadJson(*text)) d.console->print("config.json is not a JSON object: ignored");
    }
    d.random = makeStandardRandom(static_cast<std::uint64_t>(swjs_random_seed()));
    d.system = std::make_unique<WebSystem>();
    d.graphics = std::make_unique<WebGraphics>();
    d.screens = std::make_unique<ScreenManager>(*d.loop, *d.stage);
    // Both sinks capture the plain pointer, so the console has to exist for as long as the loop or
    // the screens may report a line.
    WebConsole* console = d.console.get();
    d.loop->setErrorSink([console](const std::string& line) { console->print(line); });
    d.screens->setConsole([console](const std::string& line) { console->print(line); });
    d.alerts = std::make_unique<WebAlerts>();
    d.textInputs = std::make_unique<WebTextInputs>();
    d.webView = std::make_unique<WebWebView>();
    d.mail = std::make_unique<WebMail>();
    d.facebook = std::make_unique<WebFacebook>(*d.loop);
    d.location = std::make_unique<WebLocation>();
    d.bridge = std::make_unique<WebBridge>();
    d.http = std::make_unique<WebHttp>(*d.files);
    d.connectivity = std::make_unique<WebConnectivity>();
    if (swjs_offline_available()) d.offline = std::make_unique<WebOfflineStore>();
    // resize() sends the size only when it changes, so the first one has to be sent here.
    swjs_content_size(logical.width, logical.height);

    Platform& p = d.platform;
    p.loop = d.loop.get();
    p.stage = d.stage.get();
    p.screens = d.screens.get();
    p.graphics = d.graphics.get();
    p.alerts = d.alerts.get();
    p.textInputs = d.textInputs.get();
    p.webView = d.webView.get();
    p.mail = d.mail.get();
    p.facebook = d.facebook.get();
    p.location = d.location.get();
    p.bluetooth = d.bridge.get();
    p.http = d.http.get();
    p.connectivity = d.connectivity.get();
    p.files = d.files.get();
    p.clock = d.clock.get();
    p.random = d.random.get();
    p.system = d.system.get();
    p.console = d.console.get();
    p.config = d.config.get();
    p.offline = d.offline.get();
    setPlatform(&p);
    gInstance = this;
}

// The order matters: the stop hook runs while the platform is still installed and complete, then
// the screens go, then whatever is left on the stage. The platform is withdrawn only after that,
// so code run by these removals can still reach the other services. The remaining services are
// destroyed with impl_ after this body.
WebApp::~WebApp() {
    Impl& d = *impl_;
    if (d.hooks.stop) d.loop->runGuarded([&] { d.hooks.stop(); });
    d.screens.reset();
    // Cleared at once, since the platform is still installed and would otherwise hand out a
    // pointer to the destroyed screens.
    d.platform.screens = nullptr;
    d.stage->root().removeAll();
    setPlatform(nullptr);
    if (gInstance == this) gInstance = nullptr;
}

WebApp* WebApp::instance() { return gInstance; }

// Picks one of two fixed content sizes by orientation alone: 800 by 600 gives 1280 by 720, while
// 600 by 800 and also a square give 720 by 1280.
Size WebApp::logicalSizeFor(double cssWidth, double cssHeight) {
    return cssWidth > cssHeight ? Size{1280, 720} : Size{720, 1280};
}

void WebApp::start() {
    Impl& d = *impl_;
    d.run([&] {
        if (d.hooks.start) d.hooks.start(d.platform);
    });
}

// Returns when the page should call again: 0 for the next animation frame, a positive number for a
// wait in milliseconds, -1 when nothing is scheduled. The argument is ignored because the loop
// takes its time from the clock service.
double WebApp::frame(double) {
    Impl& d = *impl_;
    d.advance();
    // A frame is painted when what it would draw changed, or something outside the graph
    // did (a picture decoded, the canvas resized): an idle screen is not painted again.
    const bool outside = swjs_take_dirty() != 0;
    // Taken after advance(), so it covers what timers and tweens have just changed.
    const std::uint64_t digest = d.graphics->digest(*d.stage);
    // Reading the page's dirty flag also clears it, so it is read above on every frame. Called
    // inside this condition it could be skipped when d.dirty is set, and the flag left over would
    // paint the same picture again.
    if (d.dirty || outside || digest != d.paintedDigest) {
        d.dirty = false;
        d.paintedDigest = digest;
        // The result can be ignored: a picture still decoding raises the page's dirty flag when it
        // is done, and that brings another paint.
        d.graphics->paint(*d.stage);
        ++d.framesPainted;
    }
    const bool moving = d.loop->hasActiveTweens() ||
                        (d.screens && (d.screens->inTransition() || d.screens->hasPendingChange()));
    // Tweens and screen changes need every frame, whatever the next timer says.
    if (moving) return 0;
    const auto due = d.loop->nextDue();
    if (!due) return -1;
    // Work due within two frames is met by animation frames (a 10 ms timer of a fling runs
    // at the display's pace); later work by a timer of the page.
    const double wait = double(*due - d.loop->now());
    // Work due in 20 ms gives 0, and so does overdue work with its negative wait; work due in 500
    // ms gives 500.
    return wait <= 34 ? 0 : wait;
}

// Takes positions as fractions of the canvas and scales them to content units: fx 0.5 on a stage
// 720 wide is x 360. A pointer counts as down from Began to Ended or Cancelled, and other phases
// of an unknown pointer are dropped.
void WebApp::pointer(int id, TouchPhase phase, double fx, double fy) {
    Impl& d = *impl_;
    // While an alert is open nothing reaches the screen; a touch that was down when it
    // opened is cancelled.
    if (d.alerts->anyOpen() && phase != TouchPhase::Cancelled) {
        // Erasing the pointer makes the cancel go out once; its later moves and its end are then
        // dropped, even after the alert has closed.
        if (d.downPointers.count(id)) {
            d.downPointers.erase(id);
            d.run([&] {
                d.stage->touch(id, TouchPhase::Cancelled, fx * d.stage->contentWidth(),
                               fy * d.stage->contentHeight());
            });
        }
        return;
    }
    if (phase == TouchPhase::Began)
        d.downPointers[id] = phase;
    else if (!d.downPointers.count(id))
        return;  // moves of a pointer that is not down
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) d.downPointers.erase(id);
    d.run([&] { d.stage->touch(id, phase, fx * d.stage->contentWidth(), fy * d.stage->contentHeight()); });
}

void WebApp::key(const std::string& name, bool down) {
    Impl& d = *impl_;
    if (d.alerts->anyOpen()) return;
    d.run([&] { d.stage->key(KeyEvent{name, down ? KeyEvent::Phase::Down : KeyEvent::Phase::Up}); });
}

void WebApp::resize(double cssWidth, double cssHeight) {
    Impl& d = *impl_;
    const Size logical = logicalSizeFor(cssWidth, cssHeight);
    // The stage is laid out again only when the orientation flips. Other changes of the window
    // alter just the scale of the canvas, for which the repaint requested below is enough.
    if (logical.width != d.stage->contentWidth() || logical.height != d.stage->contentHeight()) {
        swjs_content_size(logical.width, logical.height);
        d.run([&] { d.stage->resize(logical.width, logical.height); });
    }
    d.dirty = true;
}

Json WebApp::dump() const {
    const Impl& d = *impl_;
    Json out = Json::object();
    out["screen"] = d.screens ? d.screens->currentName() : "";
    out["params"] = d.screens ? d.screens->currentParams() : Json::object();
    // Readers of the dump can rely on "params" being an object.
    if (!out["params"].is_object()) out["params"] = Json::object();
    out["content"] = {{"width", d.stage->contentWidth()}, {"height", d.stage->contentHeight()}};
    Json state = d.hooks.state ? d.hooks.state() : Json::object();
    out["language"] = state.contains("language") ? state["language"] : Json();
    Json settings =
        state.contains("settings") && state["settings"].is_object() ? state["settings"] : Json::object();
    // Copies three named settings and no others; one that is not set appears as null.
    out["settings"] = {{"language", settings.value("language", Json())},
                       {"AnimationTime", settings.value("AnimationTime", Json())},
                       {"AnimationType", settings.value("AnimationType", Json())}};
    out["time"] = d.loop->now();
    out["exit"] = d.system->exitRequested;
    out["webViews"] = d.webView->liveCount();
    out["alerts"] = d.alerts->openJson();
    out["inputs"] = d.textInputs->liveJson();
    out["inTransition"] = d.screens ? d.screens->inTransition() || d.screens->hasPendingChange() : false;
    out["offline"] = dumpOfflineStore(d.platform.offline);
    out["framesPainted"] = d.framesPainted;
    // Console lines with the values of secret settings hidden (the dump is printed).
    std::vector<std::string> secrets;
    for (const auto& key : d.config->keys())
        if (d.config->isSecret(key))
            if (std::string value = d.config->get(key); !value.empty()) secrets.push_back(value);
    Json console = Json::array();
    // Works on a copy of each line, so the console keeps its own text.
    for (std::string line : d.console->lines) {
        for (const auto& value : secrets)
            for (std::size_t at = line.find(value); at != std::string::npos; at = line.find(value, at + 5))
                line.replace(at, value.size(), "*****");
        console.push_back(line);
    }
    out["log"] = {{"console", console}};
    out["tree"] = dumpTree(d.stage->root());
    return out;
}

// This and the following callbacks hand a page event to the service that issued the id, inside
// run(). Their lambdas capture the arguments by reference, so the work has to finish before run()
// returns.
void WebApp::alertAnswer(int id, int button) {
    impl_->run([&] { impl_->alerts->answer(id, button); });
}

void WebApp::inputEvent(int id, int phase, const std::string& text) {
    impl_->run([&] { impl_->textInputs->event(id, phase, text); });
}

void WebApp::httpReply(int id, bool isError, int status, std::string body, const std::string& error) {
    impl_->run([&] { impl_->http->reply(id, isError, status, std::move(body), error); });
}

void WebApp::locationUpdate(const LocationEvent& event) {
    impl_->run([&] { impl_->location->update(event); });
}

void WebApp::pageError(int id, const std::string& message) {
    impl_->run([&] { impl_->webView->error(id, message); });
}

void WebApp::probeResult(int id, bool connected) {
    impl_->run([&] { impl_->connectivity->result(id, connected); });
}

void WebApp::offlineStatus(const OfflineStore::Status& status) {
    if (!impl_->offline) return;
    impl_->run([&] { impl_->offline->report(status); });
}

// --- the page's entry points

namespace {
// Kept from main() until the page starts the app, and copied into it then.
AppHooks gHooks;
std::unique_ptr<WebApp> gApp;
}  // namespace

int runWebApp(const AppHooks& hooks) {
    // main() only hands the hooks over: the page calls sw_web_start() once its fonts, files
    // and documents are in.
    gHooks = hooks;
    return 0;
}

}  // namespace sw

extern "C" {

EMSCRIPTEN_KEEPALIVE void sw_web_start(double cssWidth, double cssHeight) {
    // A repeated start is ignored, so the running app and its state are kept.
    if (sw::gApp) return;
    sw::gApp = std::make_unique<sw::WebApp>(sw::gHooks, cssWidth, cssHeight);
    sw::gApp->start();
}

// Without an app it answers -1, the same as when nothing is scheduled.
EMSCRIPTEN_KEEPALIVE double sw_web_frame(double nowMs) { return sw::gApp ? sw::gApp->frame(nowMs) : -1; }

// phase: 0 began, 1 moved, 2 ended, 3 cancelled
EMSCRIPTEN_KEEPALIVE void sw_web_pointer(int id, int phase, double fx, double fy) {
    // The clamp keeps the cast within the four phases: 7 becomes 3, cancelled.
    if (sw::gApp) sw::gApp->pointer(id, static_cast<sw::TouchPhase>(std::clamp(phase, 0, 3)), fx, fy);
}

EMSCRIPTEN_KEEPALIVE void sw_web_key(const char* name, int down) {
    if (sw::gApp) sw::gApp->key(name ? name : "", down != 0);
}

EMSCRIPTEN_KEEPALIVE void sw_web_resize(double cssWidth, double cssHeight) {
    if (sw::gApp) sw::gApp->resize(cssWidth, cssHeight);
}

// The dump as JSON text, made with malloc (the page frees it).
EMSCRIPTEN_KEEPALIVE char* sw_web_dump() {
    const std::string text = sw::gApp ? sw::gApp->dump().dump() : std::string("null");
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    // Copies size + 1 characters to include the terminating zero. The result is null if the
    // allocation fails.
    if (out) std::copy(text.c_str(), text.c_str() + text.size() + 1, out);
    return out;
}

EMSCRIPTEN_KEEPALIVE void sw_web_alert_answer(int id, int button) {
    if (sw::gApp) sw::gApp->alertAnswer(id, button);
}

EMSCRIPTEN_KEEPALIVE void sw_web_input_event(int id, int phase, const char* text) {
    if (sw::gApp) sw::gApp->inputEvent(id, phase, text ? text : "");
}

EMSCRIPTEN_KEEPALIVE void sw_web_http_reply(int id, int isError, int status, const char* body, int length,
                                            const char* error) {
    if (sw::gApp)
        sw::gApp->httpReply(id, isError != 0, status,
                            std::string(body ? body : "", body ? std::size_t(std::max(0, length)) : 0),
                            error ? error : "");
}

// NaN stands for a value the browser did not give; ok 0 is an error update (code, message).
EMSCRIPTEN_KEEPALIVE void sw_web_location(int ok, double latitude, double longitude, double altitude,
                                          double accuracy, double speed, double heading, double timeSeconds,
                                          int code, const char* message) {
    if (!sw::gApp) return;
    sw::LocationEvent event;
    // Turns NaN into an empty optional, so that a missing altitude or speed is not taken for a
    // number.
    auto value = [](double v) { return std::isnan(v) ? std::optional<double>() : std::optional<double>(v); };
    if (ok) {
        event.latitude = value(latitude);
        event.longitude = value(longitude);
        event.altitude = value(altitude);
        event.accuracy = value(accuracy);
        event.speed = value(speed);
        event.direction = value(heading);
        event.time = value(timeSeconds);
    } else {
        event.errorMessage = message ? message : "Location unavailable";
        event.errorCode = code;
    }
    sw::gApp->locationUpdate(event);
}

EMSCRIPTEN_KEEPALIVE void sw_web_page_error(int id, const char* message) {
    if (sw::gApp) sw::gApp->pageError(id, message ? message : "");
}

EMSCRIPTEN_KEEPALIVE void sw_web_probe_result(int id, int connected) {
    if (sw::gApp) sw::gApp->probeResult(id, connected != 0);
}

// Bytes as doubles (exact far beyond any site's size); error: empty when the last download
// did not fail.
EMSCRIPTEN_KEEPALIVE void sw_web_offline_status(double totalBytes, double storedBytes, int checking,
                                                int downloading, const char* error) {
    if (!sw::gApp) return;
    sw::OfflineStore::Status s;
    s.totalBytes = static_cast<std::int64_t>(totalBytes);
    s.storedBytes = static_cast<std::int64_t>(storedBytes);
    s.checking = checking != 0;
    s.downloading = downloading != 0;
    s.error = error ? error : "";
    sw::gApp->offlineStatus(s);
}

}  // extern "C"
