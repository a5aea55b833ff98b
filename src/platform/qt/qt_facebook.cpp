/*
 * Builds the address of the web feed dialog, hands it to the system browser and reports the
 * outcome as an event. The application id stored by login() is the one showDialog() later puts in
 * the address, so login() has to come first. Both answer their listener through notify(), which
 * posts to the event loop instead of calling it in place.
 */
#include "platform/qt/qt_facebook.hpp"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include "platform/qt/qt_mail.hpp"

namespace sw {

std::string buildFeedDialogUrl(const std::string& appId,
                               const std::vector<std::pair<std::string, std::string>>& params,
                               const std::string& redirectUri) {
    std::vector<std::pair<std::string, std::string>> items = {{"app_id", appId}};
    std::string link;
    // With only a "link" of L and no redirectUri, the items become app_id, link=L, redirect_uri=L;
    // with neither, redirect_uri is left out.
    for (const auto& [key, value] : params) {
        if (key == "app_id" || key == "redirect_uri") continue;  // ours, never doubled
        items.emplace_back(key, value);
        if (key == "link") link = value;
    }
    const std::string redirect = redirectUri.empty() ? link : redirectUri;
    if (!redirect.empty()) items.emplace_back("redirect_uri", redirect);
    QUrl url("https://www.facebook.com/dialog/feed");
    // The query is already percent-encoded; strict mode keeps QUrl from repairing it by guesswork.
    url.setQuery(QString::fromLatin1(encodedQuery(items)), QUrl::StrictMode);
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

bool desktopBrowserAvailable() {
    const QString platform = QGuiApplication::platformName();
    // The name is empty while no QGuiApplication exists.
    if (platform == "offscreen" || platform == "minimal" || platform.isEmpty()) return false;
    return !QStandardPaths::findExecutable("xdg-open").isEmpty();
}

// Empty callables are replaced here, so the methods call open_ and available_ unchecked.
QtFacebook::QtFacebook(EventLoop& loop, std::function<bool(const std::string& url)> open,
                       std::function<bool()> browserAvailable)
    : loop_(loop),
      open_(open ? std::move(open) : std::function<bool(const std::string&)>(openWithDesktop)),
      available_(browserAvailable ? std::move(browserAvailable)
                                  : std::function<bool()>(desktopBrowserAvailable)) {}

void QtFacebook::notify(const std::function<void(const FacebookEvent&)>& listener, FacebookEvent event) {
    if (!listener) return;
    // The closure owns copies of both, so neither has to outlive the caller.
    loop_.post([listener, event = std::move(event)] { listener(event); });
}

void QtFacebook::login(const std::string& appId, const std::vector<std::string>& permissions,
                       std::function<void(const FacebookEvent&)> listener) {
    (void)permissions;  // the web dialog asks for what it needs itself
    // Kept even when the log-in is then reported as failed.
    appId_ = appId;
    FacebookEvent event;
    event.type = "session";
    if (!appId.empty() && available_()) {
        event.phase = "login";
    } else {
        event.phase = "loginFailed";
        event.isError = true;
        event.response = appId.empty() ? "No Facebook application id" : "No web browser available";
    }
    notify(listener, std::move(event));
}

void QtFacebook::showDialog(const std::string& action,
                            const std::vector<std::pair<std::string, std::string>>& params,
                            std::function<void(const FacebookEvent&)> listener) {
    FacebookEvent event;
    event.type = "dialog";
    if (action != "feed") {
        event.phase = "failed";
        event.isError = true;
        event.response = "Unsupported dialog: " + action;
    } else if (open_(buildFeedDialogUrl(appId_, params, redirectUri_))) {
        // Means only that open_ returned true; what the user does on the page is not known here.
        event.phase = "completed";
    } else {
        event.phase = "failed";
        event.isError = true;
        event.response = "The web browser could not be opened";
    }
    notify(listener, std::move(event));
}

}  // namespace sw
