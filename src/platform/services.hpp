#pragma once
// Service interfaces of the platform. One real implementation of each lives in
// src/platform/qt, one scriptable in src/platform/headless. Every callback is called later
// on the event thread (never from inside the call that starts the work), through the loop's
// guard. Rectangles ("frames") are in content units of the logical screen.

#include <optional>
#include <string_view>

#include "platform/display.hpp"

namespace sw {

// Native alerts. Buttons are numbered from 1 in the order given.
class Alerts {
public:
    virtual ~Alerts() = default;
    // Shows an alert; onComplete(index of the pressed button) when the visitor answers.
    // Returns an id for cancel().
    virtual int show(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons,
                     std::function<void(int buttonIndex)> onComplete = {}) = 0;
    virtual void cancel(int id) = 0;
};

// Native text inputs laid over the canvas.
enum class TextInputKind { SingleLine, Numeric, MultiLine };

struct TextInputEvent {
    enum class Phase { Began, Editing, Submitted, Ended } phase = Phase::Editing;
    std::string text;
};

class TextInput {
public:
    virtual ~TextInput() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setFrame(Bounds frame) = 0;
    virtual void setPlaceholder(const std::string& text) = 0;
    virtual void setFontSize(double contentUnits) = 0;
    virtual void setListener(std::function<void(const TextInputEvent&)> listener) = 0;
    virtual void focus() = 0;
    virtual void remove() = 0;  // takes it off the screen; the handle then does nothing
    std::string name;           // for tests and the script driver
};

class TextInputs {
public:
    virtual ~TextInputs() = default;
    // An input that holds at most maxLength characters: what is typed or pasted past it is
    // cut off by the native part itself (the app cuts the text it reads again, see
    // firstCharacters).
    virtual std::shared_ptr<TextInput> create(TextInputKind kind, Bounds frame, std::size_t maxLength) = 0;
    virtual void clearFocus() = 0;  // takes the keyboard focus away from every input
};

// Characters of UTF-8 text: Unicode code points (the bytes that begin one; in text that is not
// UTF-8, a leading stray continuation byte counts too). firstCharacters keeps the first
// maxCharacters of them and never cuts inside one.
std::size_t characterCount(std::string_view text);
std::string firstCharacters(std::string_view text, std::size_t maxCharacters);

// A web view over a frame showing a local HTML file of the resources.
class WebPage {
public:
    virtual ~WebPage() = default;
    virtual void setFrame(Bounds frame) = 0;
    virtual void remove() = 0;
};

class WebView {
public:
    virtual ~WebView() = default;
    // Opens resourcePath (relative to the resources) in a new view over frame. A page that
    // cannot be loaded calls onError(the web view's error text) later.
    virtual std::shared_ptr<WebPage> open(Bounds frame, const std::string& resourcePath,
                                          std::function<void(const std::string& error)> onError) = 0;
};

struct MailMessage {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
};

class MailComposer {
public:
    virtual ~MailComposer() = default;
    // Hands the message to the system's mail composer; false when it could not be handed over.
    virtual bool compose(const MailMessage& message) = 0;
};

struct FacebookEvent {
    std::string type;   // "session" or "dialog"
    std::string phase;  // "login", "loginFailed", "loginCancelled", "logout"; dialogs: "completed",
                        // "cancelled", "failed"
    bool isError = false;
    std::string response;
};

class Facebook {
public:
    virtual ~Facebook() = default;
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions,
                       std::function<void(const FacebookEvent&)> listener) = 0;
    virtual void showDialog(const std::string& action,
                            const std::vector<std::pair<std::string, std::string>>& params,
                            std::function<void(const FacebookEvent&)> listener = {}) = 0;
};

struct LocationEvent {
    std::optional<std::string> errorMessage;  // present: an error update
    int errorCode = 0;
    std::optional<double> latitude, longitude, altitude, accuracy, speed, direction;
    std::optional<double> time;  // seconds since 1970
};

class Location {
public:
    virtual ~Location() = default;
    // Starts (or restarts) updates to listener; stop() ends them. Updates arrive as posted
    // tasks on the event thread.
    virtual void start(std::function<void(const LocationEvent&)> listener) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The app's own Bluetooth LE bridge: answers at once with the JSON text of its latest report
// (0 no Bluetooth LE, 1 switched off, 2 nothing in range, or an array of device records
// nearest first), or nothing when the platform has no bridge. Must be cheap: it is called
// every 10 ms during a map fling.
class BluetoothBridge {
public:
    virtual ~BluetoothBridge() = default;
    virtual std::optional<std::string> report() = 0;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string saveToDocument;  // non-empty: the body is saved as this documents-folder file
    Millis timeoutMs = 30000;    // transfer (inactivity) time-out
};

// The URL without its query and fragment: what messages may show of a request (a service
// key travels in the query, and messages get logged).
std::string urlWithoutQuery(const std::string& url);

struct HttpResponse {
    bool isError = false;  // failed at network level (no reply, time-out, too large)
    int status = 0;
    std::string body;  // empty when saved to a file
    std::string errorMessage;
};

class Http {
public:
    virtual ~Http() = default;
    static constexpr std::size_t kMaxBodyBytes = 256 * 1024;  // larger replies fail
    // Sends the request; onReply is posted to the event thread later. Returns an id.
    virtual int request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) = 0;
    virtual void cancel(int id) = 0;
};

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // Tries a TCP connection to host:port without blocking; onResult(true) once connected,
    // false on any failure or after timeoutMs.
    virtual void probe(const std::string& host, int port, Millis timeoutMs,
                       std::function<void(bool connected)> onResult) = 0;
};

// The read-only resource folder and the writable documents folder. Paths are relative to the
// folder; a path that is absolute or has a ".." part is refused (reads give nothing, writes
// fail).
class Files {
public:
    virtual ~Files() = default;
    virtual std::optional<std::string> read(Folder folder, const std::string& path) const = 0;
    virtual bool exists(Folder folder, const std::string& path) const = 0;
    virtual bool write(const std::string& documentPath, const std::string& content) = 0;
    virtual bool remove(const std::string& documentPath) = 0;
    // The absolute file path (for the graphics); empty for a refused path.
    virtual std::string absolutePath(Folder folder, const std::string& path) const = 0;
    virtual std::string folderPath(Folder folder) const = 0;
};

// True when a relative path is acceptable to Files (not absolute, no "..", not empty).
bool isSafeRelativePath(const std::string& path);

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Millis monotonicMs() const = 0;        // since the app started
    virtual std::int64_t unixSeconds() const = 0;  // wall clock
    virtual LocalDateTime localTime() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(std::uint64_t seed) = 0;   // the same seed gives the same draws
    virtual int uniform(int low, int high) = 0;  // inclusive
    virtual double uniform01() = 0;              // [0, 1)
};

// The default Random: a seedable std::mt19937_64.
std::unique_ptr<Random> makeStandardRandom(std::uint64_t seed);

class System {
public:
    virtual ~System() = default;
    virtual std::string platformName() const = 0;  // "Android", "iPhone OS", "Linux", "Win"
    virtual bool isSimulator() const = 0;
    virtual bool hasBackKey() const = 0;
    virtual void exitApp() = 0;
    virtual void hideStatusBar() = 0;
    // The visitor's languages as the device lists them, most preferred first (BCP 47 tags
    // such as "pl-PL" or "en"); empty when the device states no preference.
    virtual std::vector<std::string> preferredLanguages() const = 0;
    // Whether the visitor asked the device for less motion on the screen.
    virtual bool prefersReducedMotion() const = 0;
};

// A store of the whole content on the device for use without a network, where the platform
// keeps one (the browser's cache of the site; the desktop has its content on disk and none).
// Files the visitor has seen are kept as they are shown; download() fetches the rest.
class OfflineStore {
public:
    struct Status {
        std::int64_t totalBytes = 0;   // every file of the content and the app
        std::int64_t storedBytes = 0;  // of those, already on the device
        bool checking = false;         // still counting what is stored
        bool downloading = false;
        // Why the last download stopped before the end; empty when it did not fail.
        std::string error;
        bool complete() const { return totalBytes > 0 && storedBytes >= totalBytes; }
    };
    virtual ~OfflineStore() = default;
    virtual Status status() const = 0;
    // Fetches every file that is not stored yet: a download that stopped (cancelled, failed,
    // the page closed) goes on where it stopped. Nothing happens while one runs.
    virtual void download() = 0;
    // Stops a running download; what arrived whole stays stored.
    virtual void cancel() = 0;
    // Notified on the event thread whenever the status changes (progress, the end, a failure).
    Signal<void()> changed;
};

// Diagnostic lines ("File found: ...").
class Console {
public:
    virtual ~Console() = default;
    virtual void print(const std::string& line) = 0;
};

}  // namespace sw
