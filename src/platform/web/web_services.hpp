#pragma once
// The browser's services behind the platform's interfaces. Each asks the page (web_js.hpp)
// and gets its answer through WebApp, which runs it as a unit of work of the loop. Requests
// are numbered; an answer for a number that is no longer wanted is dropped.

#include <map>

#include "platform/platform.hpp"

namespace sw {

class WebClock : public Clock {
public:
    WebClock();
    Millis monotonicMs() const override;
    std::int64_t unixSeconds() const override;
    LocalDateTime localTime() const override;

private:
    double startMs_;
};

class WebSystem : public System {
public:
    // The app sees the desktop's name: its texts are measured with the shipped faces as on
    // the desktop, and the browser's Back and Escape are its back key.
    std::string platformName() const override { return "Linux"; }
    bool isSimulator() const override { return false; }
    bool hasBackKey() const override { return true; }
    void exitApp() override;
    void hideStatusBar() override {}
    // navigator.languages and the media query prefers-reduced-motion: reduce.
    std::vector<std::string> preferredLanguages() const override;
    bool prefersReducedMotion() const override;
    bool exitRequested = false;
};

class WebConsole : public Console {
public:
    void print(const std::string& line) override;
    std::vector<std::string> lines;  // the latest lines, for the dump
};

class WebAlerts : public Alerts {
public:
    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(int)> onComplete) override;
    void cancel(int id) override;
    void answer(int id, int button);  // from the page
    bool anyOpen() const { return !open_.empty(); }
    Json openJson() const;

private:
    struct Open {
        std::string title, message;
        std::vector<std::string> buttons;
        std::function<void(int)> onComplete;
    };
    std::map<int, Open> open_;
    int nextId_ = 1;
};

class WebTextInputs : public TextInputs {
public:
    std::shared_ptr<TextInput> create(TextInputKind kind, Bounds frame, std::size_t maxLength) override;
    void clearFocus() override;
    void event(int id, int phase, const std::string& text);  // from the page
    Json liveJson() const;

    struct Input;

private:
    std::map<int, std::weak_ptr<Input>> inputs_;
    int nextId_ = 1;
};

class WebWebView : public WebView {
public:
    std::shared_ptr<WebPage> open(Bounds frame, const std::string& resourcePath,
                                  std::function<void(const std::string&)> onError) override;
    void error(int id, const std::string& message);  // from the page
    int liveCount() const;

    struct Page;

private:
    std::map<int, std::weak_ptr<Page>> pages_;
    int nextId_ = 1;
};

class WebMail : public MailComposer {
public:
    bool compose(const MailMessage& message) override;
};

class WebFacebook : public Facebook {
public:
    explicit WebFacebook(EventLoop& loop) : loop_(loop) {}
    void login(const std::string& appId, const std::vector<std::string>& permissions,
               std::function<void(const FacebookEvent&)> listener) override;
    void showDialog(const std::string& action, const std::vector<std::pair<std::string, std::string>>& params,
                    std::function<void(const FacebookEvent&)> listener) override;

private:
    EventLoop& loop_;
    std::string appId_;
};

class WebLocation : public Location {
public:
    void start(std::function<void(const LocationEvent&)> listener) override;
    void stop() override;
    bool isActive() const override { return active_; }
    void update(const LocationEvent& event);  // from the page

private:
    bool active_ = false;
    std::function<void(const LocationEvent&)> listener_;
};

// Browsers cannot scan for beacons: the platform has no bridge.
class WebBridge : public BluetoothBridge {
public:
    std::optional<std::string> report() override { return std::nullopt; }
};

class WebHttp : public Http {
public:
    explicit WebHttp(Files& files) : files_(files) {}
    int request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) override;
    void cancel(int id) override;
    void reply(int id, bool isError, int status, std::string body,
               const std::string& error);  // from the page

private:
    struct Pending {
        std::string saveTo, url;
        std::function<void(const HttpResponse&)> onReply;
    };
    Files& files_;
    std::map<int, Pending> pending_;
    int nextId_ = 1;
};

class WebConnectivity : public Connectivity {
public:
    void probe(const std::string& host, int port, Millis timeoutMs,
               std::function<void(bool)> onResult) override;
    void result(int id, bool connected);  // from the page

private:
    std::map<int, std::function<void(bool)>> pending_;
    int nextId_ = 1;
};

// The browser's offline store: the service worker's cache of the site, which the page fills
// (see site/boot.js). The page reports every change of its status (status()).
class WebOfflineStore : public OfflineStore {
public:
    Status status() const override { return status_; }
    void download() override;
    void cancel() override;
    void report(const Status& status);  // from the page

private:
    Status status_{0, 0, true, false, {}};
};

}  // namespace sw
