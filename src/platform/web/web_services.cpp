/*
 * Carries each service call to the page through the swjs_ functions and brings the page's later
 * answers back to the caller. Alerts, HTTP requests and probes keep the caller's callback in a map
 * under a fresh number until it is answered. Text inputs and web pages belong to the caller
 * instead: their maps hold weak pointers, and dropping the last shared pointer takes the element
 * off the page. Callbacks are moved or copied out of their holder before they run, because they
 * may call back into the same service and change it.
 */
#include "platform/web/web_services.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/addresses.hpp"
#include "platform/json_limits.hpp"
#include "platform/web/web_js.hpp"

namespace sw {

namespace {

// A string made by the page with malloc, taken over and freed.
std::string takeString(char* text) {
    // A null pointer gives an empty string, so callers pass the page's result straight in.
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

// --- clock, system, console

WebClock::WebClock() : startMs_(swjs_now()) {}

// Time counts from the construction of this clock: with startMs_ at 1000 and swjs_now() at 1250
// the result is 250.
Millis WebClock::monotonicMs() const { return Millis(swjs_now() - startMs_); }

// The cast drops the fraction: 1999 ms gives 1 second.
std::int64_t WebClock::unixSeconds() const { return std::int64_t(swjs_unix_ms() / 1000); }

LocalDateTime WebClock::localTime() const {
    int v[7] = {1970, 1, 1, 0, 0, 0, 4};
    swjs_local_time(v);
    return LocalDateTime{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

void WebSystem::exitApp() {
    exitRequested = true;
    swjs_exit_app();
}

std::vector<std::string> WebSystem::preferredLanguages() const {
    std::vector<std::string> out;
    // A reply that yields no array leaves the list empty. Entries that are not strings, or are
    // empty, are skipped and the order of the rest is kept: ["pl", "", 5, "en"] gives pl, en.
    const std::optional<Json> tags = parseJson(takeString(swjs_languages()));
    if (tags && tags->is_array())
        for (const auto& tag : *tags)
            if (tag.is_string() && !tag.get_ref<const std::string&>().empty()) out.push_back(tag.get<std::string>());
    return out;
}

bool WebSystem::prefersReducedMotion() const { return swjs_reduced_motion() != 0; }

void WebConsole::print(const std::string& line) {
    swjs_console(line.c_str());
    lines.push_back(line);
    // The 201st line drops the oldest 100 and leaves 101, so the remaining lines are shifted once
    // per hundred prints and not at every one.
    if (lines.size() > 200) lines.erase(lines.begin(), lines.begin() + 100);
}

// --- alerts

int WebAlerts::show(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, std::function<void(int)> onComplete) {
    // The entry is stored before the page is called, so an answer arriving during that call
    // already finds it.
    const int id = nextId_++;
    open_[id] = Open{title, message, buttons, std::move(onComplete)};
    swjs_alert_show(id, title.c_str(), message.c_str(), Json(buttons).dump().c_str());
    return id;
}

void WebAlerts::cancel(int id) {
    // The callback is dropped without being run. After an answer or an earlier cancel erase()
    // returns 0 and the page is not asked again.
    if (open_.erase(id)) swjs_alert_cancel(id);
}

void WebAlerts::answer(int id, int button) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    // The entry is gone before the callback runs, so the callback may show or cancel alerts
    // freely, and a second answer to the same number finds nothing.
    auto done = std::move(it->second.onComplete);
    open_.erase(it);
    if (done) done(button);
}

Json WebAlerts::openJson() const {
    Json out = Json::array();
    for (const auto& [id, a] : open_)
        out.push_back({{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
    return out;
}

// --- text inputs

struct WebTextInputs::Input : TextInput {
    int id = 0;
    std::size_t maxLength = 0;
    // Once set, the object may live on in the caller's hands, but its calls no longer reach the
    // page and text() is empty.
    bool removed = false;
    std::function<void(const TextInputEvent&)> listener;

    // The element holds at most maxLength UTF-16 units (its maxlength); the text is cut
    // again here, in characters, so that nothing longer reaches the app.
    std::string text() const override {
        return removed ? std::string() : firstCharacters(takeString(swjs_input_text(id)), maxLength);
    }
    void setText(const std::string& t) override {
        if (!removed) swjs_input_set_text(id, firstCharacters(t, maxLength).c_str());
    }
    void setFrame(Bounds f) override {
        if (!removed) swjs_input_frame(id, f.left, f.top, f.right, f.bottom);
    }
    void setPlaceholder(const std::string& t) override {
        if (!removed) swjs_input_placeholder(id, t.c_str());
    }
    void setFontSize(double size) override {
        if (!removed) swjs_input_font(id, size);
    }
    void setListener(std::function<void(const TextInputEvent&)> l) override { listener = std::move(l); }
    void focus() override {
        if (!removed) swjs_input_focus(id);
    }
    void remove() override {
        if (removed) return;
        // Set before the page is called, so that a repeated remove(), the destructor's included,
        // stops at the check above.
        removed = true;
        swjs_input_remove(id);
    }
    ~Input() override { remove(); }
};

std::shared_ptr<TextInput> WebTextInputs::create(TextInputKind kind, Bounds frame, std::size_t maxLength) {
    auto input = std::make_shared<Input>();
    input->id = nextId_++;
    input->maxLength = maxLength;
    // The limit is capped at 2^30 so that it fits an int: 3,000,000,000 is passed as
    // 1,073,741,824, while input->maxLength keeps the full value for the cut in characters.
    swjs_input_create(input->id,
                      kind == TextInputKind::SingleLine ? 0
                      : kind == TextInputKind::Numeric  ? 1
                                                        : 2,
                      static_cast<int>(std::min<std::size_t>(maxLength, 1 << 30)));
    input->setFrame(frame);
    inputs_[input->id] = input;
    return input;
}

void WebTextInputs::clearFocus() { swjs_input_blur_all(); }

void WebTextInputs::event(int id, int phase, const std::string& text) {
    auto it = inputs_.find(id);
    if (it == inputs_.end()) return;
    auto input = it->second.lock();
    // The caller has let go of the input; its stale entry is cleared when an event for it comes
    // in.
    if (!input) {
        inputs_.erase(it);
        return;
    }
    if (input->removed || !input->listener) return;
    TextInputEvent event;
    // A phase outside 0..3 is pulled to the nearer end before the cast: 7 becomes 3, -1 becomes 0.
    event.phase = static_cast<TextInputEvent::Phase>(std::clamp(phase, 0, 3));
    event.text = firstCharacters(text, input->maxLength);
    // The copy keeps the running function intact if it calls setListener(), and the locked pointer
    // keeps the input alive until the listener returns.
    auto listener = input->listener;
    listener(event);
}

Json WebTextInputs::liveJson() const {
    // text() asks the page for each input, so the result shows what the elements hold now.
    Json out = Json::array();
    for (const auto& [id, weak] : inputs_)
        if (auto input = weak.lock(); input && !input->removed)
            out.push_back({{"name", input->name}, {"text", input->text()}, {"maxLength", input->maxLength}});
    return out;
}

// --- web view

struct WebWebView::Page : WebPage {
    int id = 0;
    bool removed = false;
    std::function<void(const std::string&)> onError;
    void setFrame(Bounds f) override {
        if (!removed) swjs_page_frame(id, f.left, f.top, f.right, f.bottom);
    }
    void remove() override {
        if (removed) return;
        removed = true;
        swjs_page_remove(id);
    }
    ~Page() override { remove(); }
};

std::shared_ptr<WebPage> WebWebView::open(Bounds frame, const std::string& resourcePath,
                                          std::function<void(const std::string&)> onError) {
    auto page = std::make_shared<Page>();
    page->id = nextId_++;
    page->onError = std::move(onError);
    // Registered before the page opens it, so an error raised during swjs_page_open already finds
    // its entry.
    pages_[page->id] = page;
    // The page checks the path against the site's list itself and answers a missing file
    // with pageError, as the other backends do ("File not found: PATH").
    swjs_page_open(page->id, isSafeRelativePath(resourcePath) ? resourcePath.c_str() : "", frame.left,
                   frame.top, frame.right, frame.bottom);
    return page;
}

void WebWebView::error(int id, const std::string& message) {
    auto it = pages_.find(id);
    if (it == pages_.end()) return;
    auto page = it->second.lock();
    if (!page || page->removed || !page->onError) return;
    // Unlike an alert's callback this one stays in place, so one page can report several errors.
    auto onError = page->onError;
    onError(message);
}

int WebWebView::liveCount() const {
    int n = 0;
    for (const auto& [id, weak] : pages_)
        if (auto page = weak.lock(); page && !page->removed) ++n;
    return n;
}

// --- mail, Facebook

bool WebMail::compose(const MailMessage& message) {
    // True means that the mailto: address was opened, not that a message was sent.
    return swjs_open_url(mailtoAddress(message).c_str(), 0) != 0;
}

void WebFacebook::login(const std::string& appId, const std::vector<std::string>& permissions,
                        std::function<void(const FacebookEvent&)> listener) {
    (void)permissions;  // the web dialog asks for what it needs itself
    // showDialog() builds its address from this id, so login() has to come first. The outcome is
    // decided here from the id alone, without asking the page.
    appId_ = appId;
    FacebookEvent event;
    event.type = "session";
    if (appId.empty()) {
        event.phase = "loginFailed";
        event.isError = true;
        event.response = "No Facebook application id";
    } else {
        event.phase = "login";
    }
    // Posted to the loop with copies of the listener and the event, since both locals end with
    // this call.
    if (listener) loop_.post([listener, event] { listener(event); });
}

void WebFacebook::showDialog(const std::string& action,
                             const std::vector<std::pair<std::string, std::string>>& params,
                             std::function<void(const FacebookEvent&)> listener) {
    FacebookEvent event;
    event.type = "dialog";
    if (action != "feed") {
        event.phase = "failed";
        event.isError = true;
        event.response = "Unsupported dialog: " + action;
    } else if (swjs_open_url(feedDialogAddress(appId_, params).c_str(), 1)) {
        // Reports that the tab opened; what the user does in the dialog is not known here.
        event.phase = "completed";
    } else {
        event.phase = "failed";
        event.isError = true;
        event.response = "The browser did not open a new tab";
    }
    if (listener) loop_.post([listener, event] { listener(event); });
}

// --- location

void WebLocation::start(std::function<void(const LocationEvent&)> listener) {
    // A second start() without stop() replaces the listener and asks the page again.
    listener_ = std::move(listener);
    active_ = true;
    swjs_location_start();
}

void WebLocation::stop() {
    // Without a running start() the page is not called. The state is cleared before the page is
    // told, so an update arriving meanwhile is ignored.
    if (!active_) return;
    active_ = false;
    listener_ = nullptr;
    swjs_location_stop();
}

void WebLocation::update(const LocationEvent& event) {
    if (!active_ || !listener_) return;
    // The listener may call stop(), which empties listener_ while the function is still running;
    // the copy survives that.
    auto listener = listener_;
    listener(event);
}

// --- HTTP and connectivity

int WebHttp::request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) {
    const int id = nextId_++;
    pending_[id] = Pending{request.saveToDocument, request.url, std::move(onReply)};
    // Headers travel as an array of [name, value] pairs, which keeps their order. The body goes
    // with its length, so it may contain zero bytes.
    Json headers = Json::array();
    for (const auto& [name, value] : request.headers) headers.push_back({name, value});
    swjs_http_request(id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
                      request.body.data(), int(request.body.size()), double(request.timeoutMs));
    return id;
}

void WebHttp::cancel(int id) {
    if (pending_.erase(id)) swjs_http_cancel(id);
}

void WebHttp::reply(int id, bool isError, int status, std::string body, const std::string& error) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Taken out of the map first, so onReply can start or cancel requests, and a repeated reply is
    // dropped.
    Pending p = std::move(it->second);
    pending_.erase(it);
    HttpResponse response;
    response.status = status;
    // A body of exactly kMaxBodyBytes still passes. One byte more turns the reply into an error,
    // and nothing is saved or handed on.
    if (!isError && body.size() > Http::kMaxBodyBytes) {
        isError = true;
        response.errorMessage = "Reply too large: " + urlWithoutQuery(p.url);
    } else if (isError) {
        response.errorMessage = error.empty() ? "Network error: " + urlWithoutQuery(p.url) : error;
    }
    response.isError = isError;
    // For a download the body is not put in the response. A 404 leaves the document untouched and
    // isError false, so the caller has to look at the status too; a 200 whose write fails becomes
    // an error.
    if (!isError && !p.saveTo.empty()) {
        // A download replaces the document only when it arrived whole with a 2xx status.
        if (status >= 200 && status < 300 && !files_.write(p.saveTo, body)) {
            response.isError = true;
            response.errorMessage = "Cannot write " + p.saveTo;
        }
    } else if (!isError) {
        response.body = std::move(body);
    }
    if (p.onReply) p.onReply(response);
}

void WebConnectivity::probe(const std::string& host, int port, Millis timeoutMs,
                            std::function<void(bool)> onResult) {
    // No timer runs here: the timeout is handed to the page, and the callback waits until result()
    // is called with this number.
    const int id = nextId_++;
    pending_[id] = std::move(onResult);
    swjs_probe(id, host.c_str(), port, double(timeoutMs));
}

void WebConnectivity::result(int id, bool connected) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    pending_.erase(it);
    if (done) done(connected);
}

// --- the offline store

void WebOfflineStore::download() {
    // status_ changes only through report(), so this check goes by the page's latest report, not
    // by earlier calls made here.
    if (!status_.downloading && !status_.complete()) swjs_offline_download();
}

void WebOfflineStore::cancel() {
    if (status_.downloading) swjs_offline_cancel();
}

void WebOfflineStore::report(const Status& status) {
    // Stored before the notification, so that whoever reads status() in response gets the new
    // values.
    status_ = status;
    changed.notify();
}

}  // namespace sw
