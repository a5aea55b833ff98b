/*
 * Plays the device for the app without touching a real one: time comes from the event loop, and
 * replies from web, log-in, location and alerts are canned answers set beforehand. A service call
 * typically records itself in a log, works out its answer at once and posts the callback to the
 * shared loop, so app code is called back from the loop and not from inside its own call. What may
 * have changed by then (a removed input, a closed page, a cancelled request, a restarted location
 * service) is checked again when the posted call runs. The platform object at the end builds the
 * services in order of dependence, hands their addresses to the app and takes screens and stage
 * down before them.
 */
#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace sw {

// ---------------------------------------------------------------------------------------
// Clock

namespace {

// A field of fixed width made of digits only, or -1.
int digits(std::string_view text, std::size_t at, std::size_t width) {
    // The caller must make sure that at + width lies inside the text; there is no bounds check
    // here.
    int value = 0;
    const char* first = text.data() + at;
    const char* last = first + width;
    // Tested before the conversion because from_chars accepts a minus sign and stops quietly at
    // the first character that is no digit: "1x" would pass as 1.
    if (std::any_of(first, last, [](char c) { return c < '0' || c > '9'; })) return -1;
    std::from_chars(first, last, value);
    return value;
}

}  // namespace

// Splits the count into whole days and the rest of the day. Both steps round down, so times before
// 1970 work too: -1 gives 1969-12-31 23:59:59, weekday 3.
LocalDateTime utcDateTime(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds at{seconds(unixSeconds)};
    const sys_days midnight = floor<days>(at);
    const year_month_day date{midnight};
    const hh_mm_ss<seconds> time{at - midnight};
    LocalDateTime t;
    t.year = int(date.year());
    t.month = int(unsigned(date.month()));
    t.day = int(unsigned(date.day()));
    t.hour = int(time.hours().count());
    t.minute = int(time.minutes().count());
    t.second = int(time.seconds().count());
    t.weekday = int(weekday(midnight).c_encoding());  // 0 Sunday .. 6 Saturday
    return t;
}

// Returns Unix seconds, reading the text as UTC, or nullopt for anything malformed.
// "1970-01-02T00:00:01" gives 86400 + 1 = 86401.
std::optional<std::int64_t> parseIsoLocal(const std::string& text) {
    using namespace std::chrono;
    // The exact length keeps the fixed positions read below in range, and also refuses fractions
    // of a second and zone suffixes.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    // digits() reports a bad field as -1, hence the tests below zero. Month and day get their
    // upper limits from date.ok(); a leap second (60) is refused.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!date.ok()) return std::nullopt;  // 2023-02-29, month 13, day 0
    const sys_seconds at = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
    return at.time_since_epoch().count();
}

// Starts at the machine's real time; from then on time moves only as the loop's does. baseMs_ is
// the Unix time at which the loop's clock would read 0.
HeadlessClock::HeadlessClock(const EventLoop& loop) : loop_(loop) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    baseMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() - loop_.now();
}

Millis HeadlessClock::monotonicMs() const { return loop_.now(); }
std::int64_t HeadlessClock::unixMs() const { return baseMs_ + loop_.now(); }
std::int64_t HeadlessClock::unixSeconds() const {
    // Rounds down instead of towards zero, so -1 ms belongs to second -1, in step with
    // utcDateTime().
    return std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(unixMs())).count();
}
LocalDateTime HeadlessClock::localTime() const { return utcDateTime(unixSeconds()); }
// Shifts the base and leaves the loop alone, so monotonicMs() does not jump and timers are not
// disturbed. With the loop at 5000, setNow(1000000) stores 995000; 250 ms later unixMs() gives
// 1000250.
void HeadlessClock::setNow(std::int64_t unixMs) { baseMs_ = unixMs - loop_.now(); }

// ---------------------------------------------------------------------------------------
// Random

HeadlessRandom::HeadlessRandom() : engine_(kSeed) {}
// Restarts the sequence. Without this call the constructor's fixed seed makes runs draw the same
// numbers.
void HeadlessRandom::seed(std::uint64_t seed) { engine_.seed(seed); }
int HeadlessRandom::uniform(int low, int high) {
    // The distribution requires low <= high; swapped bounds would be undefined behaviour. Both
    // ends can be drawn.
    if (high < low) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(engine_);
}
double HeadlessRandom::uniform01() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

// ---------------------------------------------------------------------------------------
// Console, alerts, text inputs, web view

void HeadlessConsole::print(const std::string& line) {
    lines.push_back(line);
    if (echo) std::cerr << line << std::endl;
}

// Open alerts form a stack whose last element is the front one. The returned id is what cancel()
// takes.
int HeadlessAlerts::show(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, std::function<void(int)> onComplete) {
    Shown shown{nextId_++, title, message, buttons, std::move(onComplete)};
    // The log's copy carries no callback, so it can outlive the alert without keeping alive what
    // the callback captured.
    log_.push_back(Shown{shown.id, title, message, buttons, {}});
    open_.push_back(std::move(shown));
    return open_.back().id;
}

// Closes the alert without calling its callback; an unknown id does nothing. An answer already
// posted by press() still arrives, since the alert has left open_ by then.
void HeadlessAlerts::cancel(int id) {
    std::erase_if(open_, [id](const Shown& s) { return s.id == id; });
}

// Buttons count from 1: with two buttons, 0 and 3 are refused and the alert stays open. False
// means that nothing was pressed.
bool HeadlessAlerts::press(int button) {
    if (open_.empty()) return false;
    if (button < 1 || std::size_t(button) > open_.back().buttons.size()) return false;
    // Taken off the stack before its callback is posted, so a callback that shows another alert
    // finds this one gone.
    Shown front = std::move(open_.back());
    open_.pop_back();
    if (front.onComplete) loop_.post([callback = std::move(front.onComplete), button] { callback(button); });
    return true;
}

void HeadlessTextInput::remove() {
    removed = true;
    focused = false;
    listener_ = nullptr;
}

// Holds the input weakly, so a pending event does not keep alive an input its owner has dropped.
// The text is read when the event is delivered, not when it is posted.
void HeadlessTextInput::postEvent(TextInputEvent::Phase phase) {
    if (removed) return;
    std::weak_ptr<HeadlessTextInput> self = self_;
    loop_.post([self, phase] {
        auto input = self.lock();
        if (!input || input->removed || !input->listener_) return;
        auto listener = input->listener_;  // the listener may replace itself
        listener(TextInputEvent{phase, input->text_});
    });
}

// Plays a whole visit to the field: focus if it had none, the new text in place of the old, then
// loss of focus. An input that already had focus sends no second Began.
void HeadlessTextInput::type(const std::string& text) {
    if (removed) return;
    if (!focused) {
        focused = true;
        postEvent(TextInputEvent::Phase::Began);
    }
    text_ = firstCharacters(text, maxLength);
    postEvent(TextInputEvent::Phase::Editing);
    focused = false;
    postEvent(TextInputEvent::Phase::Ended);
}

std::shared_ptr<TextInput> HeadlessTextInputs::create(TextInputKind kind, Bounds frame, std::size_t maxLength) {
    auto input = std::make_shared<HeadlessTextInput>(loop_, kind, frame, maxLength);
    // postEvent() needs this weak reference to itself, and it can be set only once the shared
    // pointer exists.
    input->self_ = input;
    // The list holds weak references: the caller owns the input, and dead entries are cleared out
    // when a new one is made.
    std::erase_if(inputs_, [](const auto& w) { return w.expired(); });
    inputs_.push_back(input);
    return input;
}

void HeadlessTextInputs::clearFocus() {
    for (auto& input : live()) {
        if (!input->focused) continue;
        // Cleared before the event is posted, so a second clearFocus() does not send Ended again.
        input->focused = false;
        input->postEvent(TextInputEvent::Phase::Ended);
    }
}

// The returned shared pointers keep the inputs alive while the caller walks them. Inputs marked
// removed are left out even if someone still holds them.
std::vector<std::shared_ptr<HeadlessTextInput>> HeadlessTextInputs::live() const {
    std::vector<std::shared_ptr<HeadlessTextInput>> out;
    for (auto& w : inputs_)
        if (auto input = w.lock(); input && !input->removed) out.push_back(input);
    return out;
}

// Marks the download as running; bytes come in through arrive(). The call is logged even when it
// is ignored because a download is running or complete.
void HeadlessOfflineStore::download() {
    log.push_back("download");
    if (status_.downloading || status_.complete()) return;
    status_.downloading = true;
    status_.error.clear();
    notify();
}

// Keeps the bytes stored so far, so a later download() carries on from there.
void HeadlessOfflineStore::cancel() {
    log.push_back("cancel");
    if (!status_.downloading) return;
    status_.downloading = false;
    notify();
}

void HeadlessOfflineStore::enable(std::int64_t totalBytes) {
    status_.totalBytes = std::max<std::int64_t>(0, totalBytes);
    // A smaller total must not leave more stored than there is: 800 stored with a new total of 500
    // becomes 500.
    status_.storedBytes = std::min(status_.storedBytes, status_.totalBytes);
    notify();
}

void HeadlessOfflineStore::arrive(std::int64_t bytes) {
    if (!status_.downloading) return;
    // Surplus is cut off: 900 of 1000 stored plus 300 gives 1000. Bytes that come while no
    // download runs were already ignored above.
    status_.storedBytes = std::clamp<std::int64_t>(status_.storedBytes + bytes, 0, status_.totalBytes);
    if (status_.complete()) status_.downloading = false;
    notify();
}

void HeadlessOfflineStore::fail(const std::string& error) {
    if (!status_.downloading) return;
    status_.downloading = false;
    status_.error = error;
    notify();
}

void HeadlessOfflineStore::notify() {
    // Observers run from the loop, after the state change that caused the call is finished.
    loop_.post([this] { changed.notify(); });
}

// Returns a page even when the file is missing; the failure is reported later through onError. The
// caller owns the page, as pages_ holds it weakly.
std::shared_ptr<WebPage> HeadlessWebView::open(Bounds frame, const std::string& resourcePath,
                                               std::function<void(const std::string&)> onError) {
    auto page = std::make_shared<Page>();
    page->frame = frame;
    page->path = resourcePath;
    log.push_back(resourcePath);
    std::erase_if(pages_, [](const auto& w) { return w.expired(); });
    pages_.push_back(page);
    if (!files_.exists(Folder::Resources, resourcePath) && onError) {
        std::weak_ptr<Page> weak = page;
        loop_.post([weak, onError = std::move(onError), resourcePath] {
            auto p = weak.lock();
            if (!p || p->removed) return;  // a page taken down before its error says nothing
            onError("File not found: " + resourcePath);
        });
    }
    return page;
}

std::vector<std::shared_ptr<HeadlessWebView::Page>> HeadlessWebView::live() const {
    std::vector<std::shared_ptr<Page>> out;
    for (auto& w : pages_)
        if (auto p = w.lock(); p && !p->removed) out.push_back(p);
    return out;
}

// ---------------------------------------------------------------------------------------
// Facebook, location, HTTP, connectivity

void HeadlessFacebook::login(const std::string& appId, const std::vector<std::string>& permissions,
                             std::function<void(const FacebookEvent&)> listener) {
    log.push_back({"login", Json::array({appId, permissions})});
    const std::string answer = nextLoginAnswer.value_or(loginAnswer);
    // The one-time answer is used up by this log-in even if there is no listener; the next one
    // falls back to loginAnswer.
    nextLoginAnswer.reset();
    if (!listener) return;
    // The event is built now and captured by value, so changing the answers before delivery does
    // not affect this log-in.
    FacebookEvent event{"session", answer, answer == "loginFailed", ""};
    loop_.post([listener = std::move(listener), event] { listener(event); });
}

void HeadlessFacebook::showDialog(const std::string& action,
                                  const std::vector<std::pair<std::string, std::string>>& params,
                                  std::function<void(const FacebookEvent&)> listener) {
    Json args = Json::object();
    // A key given twice keeps its last value.
    for (auto& [k, v] : params) args[k] = v;
    log.push_back({"dialog", Json::array({action, args})});
    if (!listener) return;
    FacebookEvent event{"dialog", dialogAnswer, dialogAnswer == "failed", ""};
    loop_.post([listener = std::move(listener), event] { listener(event); });
}

void HeadlessLocation::start(std::function<void(const LocationEvent&)> listener) {
    listener_ = std::move(listener);
    active_ = true;
    // Raised before the known position is sent again, so that update belongs to the new run and is
    // not dropped as an old one.
    ++generation_;
    ++starts;
    if (position_) setPosition(position_->first, position_->second);
}

void HeadlessLocation::stop() {
    active_ = false;
    ++generation_;
    listener_ = nullptr;
}

void HeadlessLocation::deliver(LocationEvent event) {
    if (!active_ || !listener_) return;
    // The active flag alone would not do: an update posted under generation 3 would find the
    // service active again after a stop and a start, but the generation is then 5.
    const auto generation = generation_;
    loop_.post([this, generation, event] {
        // Updates posted before a stop or restart are dropped.
        if (!active_ || generation != generation_ || !listener_) return;
        // Called through a copy because the listener may call stop() or start(), which replace
        // listener_ while it is running.
        auto listener = listener_;
        listener(event);
    });
}

void HeadlessLocation::setPosition(double latitude, double longitude) {
    // Remembered even while the service is stopped; the next start() reports it with the time of
    // that start.
    position_ = {latitude, longitude};
    LocationEvent event;
    event.latitude = latitude;
    event.longitude = longitude;
    event.accuracy = 5;
    event.time = double(clock_.unixSeconds());
    deliver(event);
}

// Unlike a position, an error is not remembered: reported while the service is stopped, it is
// lost.
void HeadlessLocation::reportError(const std::string& message, int code) {
    LocationEvent event;
    event.errorMessage = message;
    event.errorCode = code;
    deliver(event);
}

// The reply is settled here, from the rules as they stand now; later calls of reply() or fail() do
// not change it. Cancelling and writing to a document are dealt with when the posted call runs.
int HeadlessHttp::request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) {
    const int id = nextId_++;
    log.push_back(request);
    // Gathers the non-empty secret settings as they are at this request, so a value replaced later
    // remains on record.
    if (secretsOf_)
        for (const auto& key : secretsOf_->keys())
            if (secretsOf_->isSecret(key))
                if (std::string value = secretsOf_->get(key); !value.empty())
                    secretsSent.insert(std::move(value));
    const Rule* rule = nullptr;
    std::size_t best = 0;
    for (auto& [prefix, r] : rules_) {
        // The longest matching prefix wins: of two matches with 10 and 14 characters, the second.
        // The null test lets an empty prefix, which matches every URL, serve as a fallback
        // although its length does not exceed 0.
        if (request.url.compare(0, prefix.size(), prefix) == 0 && (rule == nullptr || prefix.size() > best)) {
            rule = &r;
            best = prefix.size();
        }
    }
    HttpResponse response;
    // A URL that no rule covers fails like a broken network; nothing is fetched for real.
    if (!rule || rule->fails) {
        response.isError = true;
        response.errorMessage = "Network error: " + urlWithoutQuery(request.url);
    } else if (rule->body.size() > kMaxBodyBytes) {
        response.isError = true;
        response.errorMessage = "Reply too large: " + urlWithoutQuery(request.url);
    } else {
        response.status = rule->status;
        response.body = rule->body;
    }
    pending_[id] = true;
    const std::string saveTo = request.saveToDocument;
    loop_.post([this, id, response, saveTo, onReply = std::move(onReply)]() mutable {
        auto it = pending_.find(id);
        // True in pending_ means still wanted. A cancelled request reaches neither the file nor
        // the callback.
        const bool wanted = it != pending_.end() && it->second;
        if (it != pending_.end()) pending_.erase(it);
        if (!wanted) return;
        // A body saved to a document is not handed back. Only a successful body is written
        // (when the reply arrives); an error page never overwrites the file.
        if (!response.isError && !saveTo.empty()) {
            // A 404 for a document leaves the file alone and reaches the callback with its status
            // and an empty body, not as an error.
            const bool ok2xx = response.status >= 200 && response.status < 300;
            if (ok2xx && !files_.write(saveTo, response.body)) {
                response.isError = true;
                response.status = 0;
                response.errorMessage = "Could not write the downloaded file";
            }
            response.body.clear();
        }
        if (onReply) onReply(response);
    });
    return id;
}

void HeadlessHttp::cancel(int id) {
    if (auto it = pending_.find(id); it != pending_.end()) it->second = false;
}

void HeadlessHttp::reply(const std::string& prefix, int status, const std::string& body) {
    rules_[prefix] = Rule{false, status, body};
}

void HeadlessHttp::fail(const std::string& prefix) { rules_[prefix] = Rule{true, 0, {}}; }

void HeadlessConnectivity::probe(const std::string& host, int port, Millis,
                                 std::function<void(bool)> onResult) {
    log.emplace_back(host, port);
    if (!onResult) return;
    // The answer is the online state at the time of asking; host, port and timeout have no
    // influence on it.
    loop_.post([onResult = std::move(onResult), answer = online] { onResult(answer); });
}

// ---------------------------------------------------------------------------------------
// The platform

namespace {

std::string makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "stenwald-documents-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a modifiable
    // string; it then holds the folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary documents folder");
    return pattern;
}

}  // namespace

// The order matters: services take references to the loop, files and clock, so those come first,
// and loadSettings() needs files, config and console. The offline store is built but left out of
// platform_ until enableOfflineStore().
HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options) {
    resourcesDir_ = options.resourcesDir.empty() ? std::string(STENWALD_ASSETS_DIR) : options.resourcesDir;
    const std::string fontsDir =
        options.fontsDir.empty() ? std::string(STENWALD_FONTS_DIR) : options.fontsDir;
    if (options.documentsDir.empty()) {
        documentsDir_ = makeTemporaryFolder();
        // Marks the folder for deletion by the destructor; a folder named by the caller is never
        // marked.
        ownsDocuments_ = true;
    } else {
        documentsDir_ = options.documentsDir;
        std::error_code ec;
        fs::create_directories(documentsDir_, ec);
    }

    loop_ = std::make_unique<EventLoop>();
    stage_ = std::make_unique<Stage>(*loop_, options.width, options.height);
    settings_ = options.settings;
    config_ = std::make_unique<Config>(settings_);
    files_ = std::make_unique<HeadlessFiles>(resourcesDir_, documentsDir_);
    clock_ = std::make_unique<HeadlessClock>(*loop_);
    random_ = std::make_unique<HeadlessRandom>();
    system_ = std::make_unique<HeadlessSystem>();
    console_ = std::make_unique<HeadlessConsole>();
    console_->echo = options.echoConsole;
    alerts_ = std::make_unique<HeadlessAlerts>(*loop_);
    textInputs_ = std::make_unique<HeadlessTextInputs>(*loop_);
    webView_ = std::make_unique<HeadlessWebView>(*loop_, *files_);
    mail_ = std::make_unique<HeadlessMail>();
    facebook_ = std::make_unique<HeadlessFacebook>(*loop_);
    location_ = std::make_unique<HeadlessLocation>(*loop_, *clock_);
    bridge_ = std::make_unique<HeadlessBridge>();
    http_ = std::make_unique<HeadlessHttp>(*loop_, *files_);
    http_->watchSecrets(config_.get());
    connectivity_ = std::make_unique<HeadlessConnectivity>(*loop_);
    offline_ = std::make_unique<HeadlessOfflineStore>(*loop_);
    QtGraphics::loadFonts(fontsDir);
    graphics_ = std::make_unique<QtGraphics>(*files_);
    screens_ = std::make_unique<ScreenManager>(*loop_, *stage_);

    HeadlessConsole* console = console_.get();
    loop_->setErrorSink([console](const std::string& line) { console->print(line); });
    screens_->setConsole([console](const std::string& line) { console->print(line); });

    loadSettings();

    platform_.loop = loop_.get();
    platform_.stage = stage_.get();
    platform_.screens = screens_.get();
    platform_.graphics = graphics_.get();
    platform_.alerts = alerts_.get();
    platform_.textInputs = textInputs_.get();
    platform_.webView = webView_.get();
    platform_.mail = mail_.get();
    platform_.facebook = facebook_.get();
    platform_.location = location_.get();
    platform_.bluetooth = bridge_.get();
    platform_.http = http_.get();
    platform_.connectivity = connectivity_.get();
    platform_.files = files_.get();
    platform_.clock = clock_.get();
    platform_.random = random_.get();
    platform_.system = system_.get();
    platform_.console = console_.get();
    platform_.config = config_.get();
}

void HeadlessPlatform::enableOfflineStore(std::int64_t totalBytes) {
    offline_->enable(totalBytes);
    platform_.offline = offline_.get();
}

HeadlessPlatform::~HeadlessPlatform() {
    // Screens go first, while the stage, the loop and the services are all still there.
    shutDownScreens();
    // The stage's tree goes before the services that its objects may use.
    stage_->root().removeAll();
    if (ownsDocuments_) {
        // With an error code remove_all reports failure without throwing filesystem errors, which
        // must not leave a destructor.
        std::error_code ec;
        fs::remove_all(documentsDir_, ec);
    }
}

// May be called ahead of the destructor, and more than once: the second call finds no screens and
// returns.
void HeadlessPlatform::shutDownScreens() {
    if (!screens_) return;
    screens_.reset();
    platform_.screens = nullptr;
}

void HeadlessPlatform::loadSettings() {
    // Settings: the shipped file, then the environment; callers apply their own on top.
    if (auto text = files_->read(Folder::Resources, "config.json")) {
        // A malformed file is reported and skipped, and a missing one passes silently; the
        // environment is applied in either case.
        if (!config_->loadJson(*text)) console_->print("config.json is not a JSON object: ignored");
    }
    config_->applyEnvironment();
}

// Assigns into the existing Config instead of making a new one, because http_ and platform_ hold
// its address. Settings are then read again from the new folder.
void HeadlessPlatform::setResourcesDir(const std::string& dir) {
    resourcesDir_ = dir;
    files_->setResourcesDir(dir);
    *config_ = Config(settings_);
    loadSettings();
}

void HeadlessPlatform::setDocumentsDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The temporary folder goes with its contents, so documents written before the switch are not
    // carried over. The new folder belongs to the caller and survives the destructor.
    if (ownsDocuments_) fs::remove_all(documentsDir_, ec);
    ownsDocuments_ = false;
    documentsDir_ = dir;
    files_->setDocumentsDir(dir);
}

}  // namespace sw
