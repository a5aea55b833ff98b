#pragma once
// Facebook on the desktop: the web feed dialog opened in the system browser. The web dialog
// does its own log-in, so login() only checks that a browser can be reached and reports
// "login" (or "loginFailed"); showDialog("feed", ...) opens
//   https://www.facebook.com/dialog/feed?app_id=..&<params>&redirect_uri=..
// with every value percent-encoded, and reports "completed" when the browser took it,
// "failed" otherwise.

#include "platform/event_loop.hpp"
#include "platform/services.hpp"

namespace sw {

// The feed dialog address: app_id first, then the given parameters in order, then
// redirect_uri (the "link" parameter when redirectUri is empty).
std::string buildFeedDialogUrl(const std::string& appId,
                               const std::vector<std::pair<std::string, std::string>>& params,
                               const std::string& redirectUri = "");

class QtFacebook : public Facebook {
public:
    // open hands a URL to the system browser (openWithDesktop when empty); browserAvailable
    // tells whether one can be reached at all (default: a desktop session with a display).
    QtFacebook(EventLoop& loop, std::function<bool(const std::string& url)> open = {},
               std::function<bool()> browserAvailable = {});

    void login(const std::string& appId, const std::vector<std::string>& permissions,
               std::function<void(const FacebookEvent&)> listener) override;
    void showDialog(const std::string& action, const std::vector<std::pair<std::string, std::string>>& params,
                    std::function<void(const FacebookEvent&)> listener = {}) override;

    void setRedirectUri(const std::string& uri) { redirectUri_ = uri; }

private:
    void notify(const std::function<void(const FacebookEvent&)>& listener, FacebookEvent event);
    EventLoop& loop_;
    std::function<bool(const std::string&)> open_;
    std::function<bool()> available_;
    std::string appId_;
    std::string redirectUri_;
};

// True when the desktop can hand a web address to a browser: a real windowing platform (not
// offscreen/minimal) and a URL opener (xdg-open) on the PATH.
bool desktopBrowserAvailable();

}  // namespace sw
