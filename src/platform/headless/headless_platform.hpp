#pragma once
// The headless platform: the event loop on a virtual clock, the stage, the screen manager,
// the Qt graphics (offscreen) and scriptable services that record what the app asks and
// answer what a test or a script has set. Everything runs on the calling thread; replies
// (HTTP, connectivity, location, Facebook, alert buttons, text-input events, web-view errors)
// arrive as posted tasks, never inside the call that asked.

#include <map>
#include <optional>
#include <random>
#include <set>

#include "platform/folder_files.hpp"
#include "platform/platform.hpp"
#include "platform/qt/qt_graphics.hpp"

namespace sw {

struct HeadlessOptions {
    std::string resourcesDir;  // empty: the built-in assets folder
    std::string fontsDir;      // empty: the built-in fonts folder
    std::string documentsDir;  // empty: a new temporary folder, deleted with the platform
    double width = 720, height = 1280;
    bool echoConsole = false;       // also print console lines to standard error
    std::vector<Setting> settings;  // the app's service settings (AppHooks::settings)
};

// --- files: a read-only resources folder and a writable documents folder
using HeadlessFiles = FolderFiles;

// --- clock: monotonic = loop time; wall clock = a base time + loop time; local time is UTC
class HeadlessClock : public Clock {
public:
    explicit HeadlessClock(const EventLoop& loop);
    Millis monotonicMs() const override;
    std::int64_t unixSeconds() const override;
    LocalDateTime localTime() const override;
    // Makes the wall clock show unixMs at the loop's current time.
    void setNow(std::int64_t unixMs);
    std::int64_t unixMs() const;

private:
    const EventLoop& loop_;
    std::int64_t baseMs_;  // wall-clock ms at loop time 0
};

// "YYYY-MM-DDTHH:MM:SS" as UTC Unix seconds; nullopt when malformed or out of range.
std::optional<std::int64_t> parseIsoLocal(const std::string& text);
// Broken-down UTC time of Unix seconds.
LocalDateTime utcDateTime(std::int64_t unixSeconds);

class HeadlessRandom : public Random {
public:
    static constexpr std::uint64_t kSeed = 20240601;
    HeadlessRandom();
    void seed(std::uint64_t seed) override;
    int uniform(int low, int high) override;
    double uniform01() override;

private:
    std::mt19937_64 engine_;
};

class HeadlessSystem : public System {
public:
    std::string platformName() const override { return name; }
    bool isSimulator() const override { return simulator; }
    // Android's back key, and the desktop's ("Linux"), whose Escape key is the back key.
    bool hasBackKey() const override { return name == "Android" || name == "Linux"; }
    void exitApp() override { ++exitRequests; }  // the app is asked to end: counted
    void hideStatusBar() override { statusBarHidden = true; }
    std::vector<std::string> preferredLanguages() const override { return languages; }
    bool prefersReducedMotion() const override { return reducedMotion; }

    std::string name = "Android";
    bool simulator = false;
    std::vector<std::string> languages = {"pl"};  // a Polish phone unless the script says
    bool reducedMotion = false;
    int exitRequests = 0;
    bool statusBarHidden = false;
};

class HeadlessConsole : public Console {
public:
    void print(const std::string& line) override;
    std::vector<std::string> lines;
    bool echo = false;
};

class HeadlessAlerts : public Alerts {
public:
    explicit HeadlessAlerts(EventLoop& loop) : loop_(loop) {}
    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(int)> onComplete) override;
    void cancel(int id) override;

    struct Shown {
        int id = 0;
        std::string title, message;
        std::vector<std::string> buttons;
        std::function<void(int)> onComplete;
    };
    const std::vector<Shown>& open() const { return open_; }  // back to front
    const std::vector<Shown>& log() const { return log_; }    // every alert shown (no callbacks)
    // Presses button (from 1) of the front alert: the alert closes and its callback is
    // posted. False when no alert is open or the button does not exist.
    bool press(int button);

private:
    EventLoop& loop_;
    std::vector<Shown> open_, log_;
    int nextId_ = 1;
};

class HeadlessTextInput : public TextInput {
public:
    HeadlessTextInput(EventLoop& loop, TextInputKind kind, Bounds frame, std::size_t maxLength)
        : kind(kind), frame(frame), maxLength(maxLength), loop_(loop) {}
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    void setFrame(Bounds f) override { frame = f; }
    void setPlaceholder(const std::string& text) override { placeholder = text; }
    void setFontSize(double size) override { fontSize = size; }
    void setListener(std::function<void(const TextInputEvent&)> listener) override {
        listener_ = std::move(listener);
    }
    void focus() override { focused = true; }
    void remove() override;

    // What a visitor does: focus, type (or paste) the text, leave. Began, Editing and Ended
    // are posted. As a native input does, it keeps only the first maxLength characters.
    void type(const std::string& text);
    void postEvent(TextInputEvent::Phase phase);

    TextInputKind kind;
    Bounds frame;
    std::size_t maxLength;
    std::string placeholder;
    double fontSize = 0;
    bool focused = false;
    bool removed = false;
    std::weak_ptr<HeadlessTextInput> self_;  // set by HeadlessTextInputs::create

private:
    EventLoop& loop_;
    std::string text_;
    std::function<void(const TextInputEvent&)> listener_;
};

class HeadlessTextInputs : public TextInputs {
public:
    explicit HeadlessTextInputs(EventLoop& loop) : loop_(loop) {}
    std::shared_ptr<TextInput> create(TextInputKind kind, Bounds frame, std::size_t maxLength) override;
    void clearFocus() override;
    // The inputs on screen (not removed and still held by the app), oldest first.
    std::vector<std::shared_ptr<HeadlessTextInput>> live() const;

private:
    EventLoop& loop_;
    std::vector<std::weak_ptr<HeadlessTextInput>> inputs_;
};

class HeadlessWebView : public WebView {
public:
    HeadlessWebView(EventLoop& loop, const Files& files) : loop_(loop), files_(files) {}
    std::shared_ptr<WebPage> open(Bounds frame, const std::string& resourcePath,
                                  std::function<void(const std::string&)> onError) override;
    struct Page : WebPage {
        Bounds frame;
        std::string path;
        bool removed = false;
        void setFrame(Bounds f) override { frame = f; }
        void remove() override { removed = true; }
    };
    std::vector<std::string> log;  // every path opened
    std::vector<std::shared_ptr<Page>> live() const;

private:
    EventLoop& loop_;
    const Files& files_;
    std::vector<std::weak_ptr<Page>> pages_;
};

class HeadlessMail : public MailComposer {
public:
    bool compose(const MailMessage& message) override {
        log.push_back(message);
        return answer;
    }
    std::vector<MailMessage> log;
    bool answer = true;
};

class HeadlessFacebook : public Facebook {
public:
    explicit HeadlessFacebook(EventLoop& loop) : loop_(loop) {}
    void login(const std::string& appId, const std::vector<std::string>& permissions,
               std::function<void(const FacebookEvent&)> listener) override;
    void showDialog(const std::string& action, const std::vector<std::pair<std::string, std::string>>& params,
                    std::function<void(const FacebookEvent&)> listener) override;
    struct Call {
        std::string call;  // "login" or "dialog"
        Json args;         // login: [appId, [permissions]]; dialog: [action, {name: value}]
    };
    std::vector<Call> log;
    std::string loginAnswer = "login";  // "login", "loginFailed" or "loginCancelled"
    // The phase of the next log-in only (then loginAnswer again); empty: none set.
    std::optional<std::string> nextLoginAnswer;
    std::string dialogAnswer = "completed";

private:
    EventLoop& loop_;
};

class HeadlessLocation : public Location {
public:
    HeadlessLocation(EventLoop& loop, const Clock& clock) : loop_(loop), clock_(clock) {}
    // Starting delivers the last position set (a receiver that already has a fix answers
    // soon after it is switched on).
    void start(std::function<void(const LocationEvent&)> listener) override;
    void stop() override;
    bool isActive() const override { return active_; }

    // A position update / an error update; delivered (posted) only while started.
    void setPosition(double latitude, double longitude);
    void reportError(const std::string& message = "Location unavailable", int code = 1);
    int starts = 0;

private:
    void deliver(LocationEvent event);
    EventLoop& loop_;
    const Clock& clock_;
    bool active_ = false;
    std::uint64_t generation_ = 0;
    std::function<void(const LocationEvent&)> listener_;
    std::optional<std::pair<double, double>> position_;
};

class HeadlessBridge : public BluetoothBridge {
public:
    std::optional<std::string> report() override { return text; }
    std::optional<std::string> text;  // none: the platform has no bridge
};

class HeadlessHttp : public Http {
public:
    HeadlessHttp(EventLoop& loop, Files& files) : loop_(loop), files_(files) {}
    int request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) override;
    void cancel(int id) override;

    // Requests whose URL starts with prefix are answered so from now on (longest prefix
    // wins); fail() makes them fail at network level. Unmatched requests fail too.
    void reply(const std::string& prefix, int status, const std::string& body);
    void fail(const std::string& prefix);
    std::vector<HttpRequest> log;

    // With settings to watch, every request records the values that the secret settings
    // (Config::isSecret) had when it was sent, so that whoever prints the log can hide each
    // of them even after the setting has changed.
    void watchSecrets(const Config* config) { secretsOf_ = config; }
    std::set<std::string> secretsSent;

private:
    const Config* secretsOf_ = nullptr;
    struct Rule {
        bool fails = false;
        int status = 0;
        std::string body;
    };
    EventLoop& loop_;
    Files& files_;
    std::map<std::string, Rule> rules_;
    std::map<int, bool> pending_;  // id -> still wanted
    int nextId_ = 1;
};

class HeadlessConnectivity : public Connectivity {
public:
    explicit HeadlessConnectivity(EventLoop& loop) : loop_(loop) {}
    void probe(const std::string& host, int port, Millis timeoutMs,
               std::function<void(bool)> onResult) override;
    bool online = true;
    std::vector<std::pair<std::string, int>> log;

private:
    EventLoop& loop_;
};

// A scriptable stand-in for the browser's offline store. Off (platform().offline is null, as
// on the desktop) until enable() gives the content's size; a download then goes as far as
// arrive() brings it, and fail() stops it as a lost network would.
class HeadlessOfflineStore : public OfflineStore {
public:
    explicit HeadlessOfflineStore(EventLoop& loop) : loop_(loop) {}
    Status status() const override { return status_; }
    void download() override;
    void cancel() override;

    void enable(std::int64_t totalBytes);
    // bytes more arrive and are stored (to the total at most); the download ends at the total.
    void arrive(std::int64_t bytes);
    void fail(const std::string& error);
    std::vector<std::string> log;  // "download" and "cancel", as the app asked

private:
    void notify();
    EventLoop& loop_;
    Status status_;
};

// Assembles the platform. The caller installs it (platform()) with setPlatform.
class HeadlessPlatform {
public:
    explicit HeadlessPlatform(const HeadlessOptions& options = {});
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Platform& platform() { return platform_; }
    EventLoop& loop() { return *loop_; }
    Stage& stage() { return *stage_; }
    ScreenManager& screens() { return *screens_; }
    QtGraphics& graphics() { return *graphics_; }
    Config& config() { return *config_; }

    HeadlessFiles& files() { return *files_; }
    HeadlessClock& clock() { return *clock_; }
    HeadlessRandom& random() { return *random_; }
    HeadlessSystem& system() { return *system_; }
    HeadlessConsole& console() { return *console_; }
    HeadlessAlerts& alerts() { return *alerts_; }
    HeadlessTextInputs& textInputs() { return *textInputs_; }
    HeadlessWebView& webView() { return *webView_; }
    HeadlessMail& mail() { return *mail_; }
    HeadlessFacebook& facebook() { return *facebook_; }
    HeadlessLocation& location() { return *location_; }
    HeadlessBridge& bridge() { return *bridge_; }
    HeadlessHttp& http() { return *http_; }
    HeadlessConnectivity& connectivity() { return *connectivity_; }
    HeadlessOfflineStore& offline() { return *offline_; }
    // The offline store on: platform().offline is set (see HeadlessOfflineStore::enable).
    void enableOfflineStore(std::int64_t totalBytes);

    const std::string& resourcesDir() const { return resourcesDir_; }
    const std::string& documentsDir() const { return documentsDir_; }
    // Uses dir (created when missing) as the documents folder; a temporary folder made
    // before is deleted.
    void setDocumentsDir(const std::string& dir);
    // Uses dir as the resources folder and builds the settings afresh from its config.json and
    // the environment (settings set before are dropped). Before the app starts.
    void setResourcesDir(const std::string& dir);
    // Destroys every screen (their destroy steps run) while the services still exist.
    void shutDownScreens();

private:
    // The shipped config.json of the resources folder, then the environment.
    void loadSettings();

    std::string resourcesDir_, documentsDir_;
    std::vector<Setting> settings_;
    bool ownsDocuments_ = false;
    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<HeadlessFiles> files_;
    std::unique_ptr<HeadlessClock> clock_;
    std::unique_ptr<HeadlessRandom> random_;
    std::unique_ptr<HeadlessSystem> system_;
    std::unique_ptr<HeadlessConsole> console_;
    std::unique_ptr<HeadlessAlerts> alerts_;
    std::unique_ptr<HeadlessTextInputs> textInputs_;
    std::unique_ptr<HeadlessWebView> webView_;
    std::unique_ptr<HeadlessMail> mail_;
    std::unique_ptr<HeadlessFacebook> facebook_;
    std::unique_ptr<HeadlessLocation> location_;
    std::unique_ptr<HeadlessBridge> bridge_;
    std::unique_ptr<HeadlessHttp> http_;
    std::unique_ptr<HeadlessConnectivity> connectivity_;
    std::unique_ptr<HeadlessOfflineStore> offline_;
    std::unique_ptr<QtGraphics> graphics_;
    std::unique_ptr<ScreenManager> screens_;
    Platform platform_;
};

}  // namespace sw
