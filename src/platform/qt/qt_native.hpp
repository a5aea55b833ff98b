#pragma once
// Native parts of the desktop window:
//   - QtAlerts: a QMessageBox per alert with the given buttons (numbered from 1), opened
//     window-modal without a nested event loop; the answer is posted to the event loop. Its
//     window title is the app's (the window's); the alert's title is its bold first line.
//     It is centred on the window and framed by a border of its own, so that it reads the
//     same with or without a window manager.
//   - QtTextInputs: QLineEdit (single-line, numeric) and QPlainTextEdit (multi-line) laid
//     over the canvas at their content-unit frame, re-placed after every size change.
//   - QtWebView: a QTextBrowser over a frame showing a local HTML page of the resources with
//     its pictures; links to local pages are followed inside, outside links go to the system
//     browser; a page that cannot be loaded reports its error text.

#include <QPointer>

#include "platform/event_loop.hpp"
#include "platform/qt/qt_canvas.hpp"
#include "platform/services.hpp"

class QMessageBox;
class QTextBrowser;

namespace sw {

class QtAlerts : public Alerts {
public:
    QtAlerts(EventLoop& loop, QWidget* parent);
    ~QtAlerts() override;
    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(int buttonIndex)> onComplete = {}) override;
    void cancel(int id) override;
    // The open message boxes, oldest first (for tests and screenshots).
    std::vector<QMessageBox*> openBoxes() const;

private:
    EventLoop& loop_;
    QPointer<QWidget> parent_;
    int nextId_ = 1;
    std::map<int, QPointer<QMessageBox>> boxes_;
};

class QtTextInputs : public TextInputs {
public:
    QtTextInputs(EventLoop& loop, DesktopCanvas& canvas);
    ~QtTextInputs() override;
    std::shared_ptr<TextInput> create(TextInputKind kind, Bounds frame, std::size_t maxLength) override;
    void clearFocus() override;

private:
    struct Input;
    EventLoop& loop_;
    DesktopCanvas& canvas_;
    std::vector<std::weak_ptr<Input>> inputs_;
    Connection geometry_;
};

// The browser of the web view: a QTextBrowser that shows pictures given a percentage width
// ("100%") at that share of its width with their proportions (Qt lays such pictures out
// one line high otherwise). Reloads the page when its width changes.
QTextBrowser* makePageBrowser(QWidget* parent);

class QtWebView : public WebView {
public:
    QtWebView(EventLoop& loop, DesktopCanvas& canvas, const Files& files,
              std::function<bool(const std::string& url)> openExternal = {});
    ~QtWebView() override;
    std::shared_ptr<WebPage> open(Bounds frame, const std::string& resourcePath,
                                  std::function<void(const std::string& error)> onError) override;

private:
    struct Page;
    EventLoop& loop_;
    DesktopCanvas& canvas_;
    const Files& files_;
    std::function<bool(const std::string&)> openExternal_;
    std::vector<std::weak_ptr<Page>> pages_;
    Connection geometry_;
};

}  // namespace sw
