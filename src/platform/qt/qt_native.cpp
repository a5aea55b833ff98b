#include "platform/qt/qt_native.hpp"

#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScroller>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "platform/qt/qt_mail.hpp"

namespace sw {

// ---------------------------------------------------------------------------------------
// Alerts

namespace {

// An alert that stands on its own also where no window manager frames or places it (a plain
// X server): a dark border, the title in bold over the message, a size that reads at the
// window's scale, and centred on the app's window once its own size is known.
class AlertBox : public QMessageBox {
public:
    explicit AlertBox(QWidget* parent) : QMessageBox(parent) {
        const QWidget* window = parent ? parent->window() : nullptr;
        // The app's name, as a window manager shows it.
        setWindowTitle(window && !window->windowTitle().isEmpty() ? window->windowTitle()
                                                                  : QApplication::applicationDisplayName());
        const int shorter = window ? std::min(window->width(), window->height()) : 450;
        const int pixels = std::clamp(shorter / 26, 14, 28);
        setStyleSheet(QString("QMessageBox { background: #f4f4f4; border: 2px solid #2b2d2f; }"
                              " QMessageBox * { font-family: Roboto; font-size: %1px; }"
                              " QLabel#qt_msgbox_label { font-weight: bold; }")
                          .arg(pixels));
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The text wraps within most of the window's width rather than in a narrow box (the
        // box sizes itself around its title line's minimum width).
        if (const QWidget* parent = parentWidget())
            if (auto* title = findChild<QLabel*>("qt_msgbox_label"))
                title->setMinimumWidth(parent->window()->width() * 3 / 5);
        QMessageBox::showEvent(event);
        centre();
        // The keyboard answers it (Return, Escape) also where no window manager hands it the
        // focus of the window it blocks.
        activateWindow();
    }
    // The box settles its size more than once as it is shown (fonts and style arrive late).
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (isVisible()) centre();
    }

private:
    void centre() {
        const QWidget* parent = parentWidget();
        if (!parent) return;
        // move() places the frame (where there is one): shift it by where the box itself lands.
        const QPoint target = parent->window()->geometry().center() - QPoint(width() / 2, height() / 2);
        move(pos() + target - geometry().topLeft());
    }
};

}  // namespace

QtAlerts::QtAlerts(EventLoop& loop, QWidget* parent) : loop_(loop), parent_(parent) {}

QtAlerts::~QtAlerts() {
    for (auto& [id, box] : boxes_)
        if (box) {
            box->disconnect();
            delete box.data();
        }
}

int QtAlerts::show(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int buttonIndex)> onComplete) {
    const int id = nextId_++;
    auto* box = new AlertBox(parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(message));
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    std::vector<std::string> labels = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    std::vector<QAbstractButton*> made;
    for (const auto& label : labels)
        made.push_back(box->addButton(QString::fromStdString(label), QMessageBox::AcceptRole));
    // An alert is answered by one of its buttons: with several, Escape and the close button do
    // nothing (no escape button); with one, Escape presses it.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [this, id, made, onComplete](QAbstractButton* clicked) {
                         boxes_.erase(id);
                         int index = 0;
                         for (std::size_t i = 0; i < made.size(); ++i)
                             if (made[i] == clicked) index = static_cast<int>(i) + 1;
                         if (index > 0 && onComplete) loop_.post([onComplete, index] { onComplete(index); });
                     });
    boxes_[id] = box;
    box->open();  // window-modal, no nested event loop
    return id;
}

void QtAlerts::cancel(int id) {
    auto it = boxes_.find(id);
    if (it == boxes_.end()) return;
    QPointer<QMessageBox> box = it->second;
    boxes_.erase(it);
    if (box) {
        box->disconnect();
        box->close();
    }
}

std::vector<QMessageBox*> QtAlerts::openBoxes() const {
    std::vector<QMessageBox*> out;
    for (auto& [id, box] : boxes_)
        if (box) out.push_back(box.data());
    return out;
}

// ---------------------------------------------------------------------------------------
// Text inputs

namespace {

// Before a native part goes: when it holds the keyboard focus, the canvas takes it back, so
// that the back key and Ctrl+R keep working (Qt would leave the window without a focus).
void releaseFocus(QWidget* part, QWidget& canvas) {
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == part || part->isAncestorOf(focused))) canvas.setFocus(Qt::OtherFocusReason);
}

class FocusWatcher : public QObject {
public:
    explicit FocusWatcher(std::function<void(bool)> onFocus) : onFocus_(std::move(onFocus)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) onFocus_(true);
        if (event->type() == QEvent::FocusOut) onFocus_(false);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> onFocus_;
};

// A multi-line input with a length limit (QPlainTextEdit has none of its own). A paste is cut
// to the room left before it goes in, so that a huge one is never laid out; anything else
// that goes past the limit (typing, an input method) is cut by the input's textChanged.
class LimitedPlainTextEdit : public QPlainTextEdit {
public:
    LimitedPlainTextEdit(QWidget* parent, int maxLength) : QPlainTextEdit(parent), maxLength_(maxLength) {}

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (!source || !source->hasText()) return;
        const QTextCursor cursor = textCursor();
        const int length = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
        QString text = source->text();
        text.truncate(std::max(0, maxLength_ - length));
        QMimeData cut;
        cut.setText(text);
        QPlainTextEdit::insertFromMimeData(&cut);
    }

private:
    int maxLength_;
};

}  // namespace

struct QtTextInputs::Input : TextInput, std::enable_shared_from_this<Input> {
    EventLoop& loop;
    DesktopCanvas& canvas;
    TextInputKind kind;
    Bounds frame;
    // In UTF-16 units, as Qt counts (QLineEdit's own limit): a character beyond the Basic
    // Multilingual Plane takes two.
    int maxLength;
    double fontSize = 0;
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> multi;
    std::unique_ptr<FocusWatcher> watcher;
    std::function<void(const TextInputEvent&)> listener;
    std::string lastText;
    bool removed = false;
    bool settingText = false;

    Input(EventLoop& l, DesktopCanvas& c, TextInputKind k, Bounds f, std::size_t max)
        : loop(l), canvas(c), kind(k), frame(f),
          maxLength(static_cast<int>(std::min<std::size_t>(max, std::numeric_limits<int>::max()))) {}
    ~Input() override { remove(); }

    QWidget* widget() const {
        if (line) return line.data();
        if (multi) return multi.data();
        return nullptr;
    }

    void build() {
        std::weak_ptr<Input> self = weak_from_this();
        if (kind == TextInputKind::MultiLine) {
            multi = new LimitedPlainTextEdit(&canvas, maxLength);
            QObject::connect(multi, &QPlainTextEdit::textChanged, multi, [self] {
                auto s = self.lock();
                if (!s || s->settingText) return;
                s->cutToMaxLength();
                s->post(TextInputEvent::Phase::Editing);
            });
        } else {
            line = new QLineEdit(&canvas);
            line->setMaxLength(maxLength);
            if (kind == TextInputKind::Numeric)
                line->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly);
            QObject::connect(line, &QLineEdit::textEdited, line, [self](const QString&) {
                if (auto s = self.lock()) s->post(TextInputEvent::Phase::Editing);
            });
            QObject::connect(line, &QLineEdit::returnPressed, line, [self] {
                if (auto s = self.lock()) s->post(TextInputEvent::Phase::Submitted);
            });
        }
        watcher = std::make_unique<FocusWatcher>([self](bool in) {
            if (auto s = self.lock())
                s->post(in ? TextInputEvent::Phase::Began : TextInputEvent::Phase::Ended);
        });
        widget()->installEventFilter(watcher.get());
        place();
        widget()->show();
    }

    // QPlainTextEdit has no length limit of its own: what went past it is taken away just
    // before the cursor, which is the end of what was typed or pasted (as an input element
    // with maxlength cuts a paste).
    void cutToMaxLength() {
        const int excess = multi->document()->characterCount() - 1 - maxLength;
        if (excess <= 0) return;
        QTextCursor cursor = multi->textCursor();
        const int end = cursor.position();
        const int begin = std::max(0, end - excess);
        cursor.setPosition(begin);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        settingText = true;
        cursor.removeSelectedText();
        settingText = false;
        // A paste before the end of a full text leaves more than the cursor's share: the rest
        // goes from the end.
        if (const QString all = multi->toPlainText(); all.size() > maxLength) {
            settingText = true;
            multi->setPlainText(all.left(maxLength));
            settingText = false;
        }
        multi->setTextCursor(cursor);
    }

    void place() {
        QWidget* w = widget();
        if (!w) return;
        w->setGeometry(canvas.toWidget(frame));
        if (fontSize > 0) {
            QFont f = w->font();
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize * canvas.pixelsPerUnitY()))));
            w->setFont(f);
        }
    }

    void post(TextInputEvent::Phase phase) {
        TextInputEvent event;
        event.phase = phase;
        event.text = text();
        std::weak_ptr<Input> self = weak_from_this();
        loop.post([self, event] {
            auto s = self.lock();
            if (s && !s->removed && s->listener) s->listener(event);
        });
    }

    std::string text() const override {
        if (line) return line->text().toStdString();
        if (multi) return multi->toPlainText().toStdString();
        return lastText;
    }
    void setText(const std::string& text) override {
        lastText = text;
        settingText = true;
        if (line) line->setText(QString::fromStdString(text));
        if (multi) multi->setPlainText(QString::fromStdString(text).left(maxLength));
        settingText = false;
    }
    void setFrame(Bounds f) override {
        frame = f;
        place();
    }
    void setPlaceholder(const std::string& text) override {
        if (line) line->setPlaceholderText(QString::fromStdString(text));
        if (multi) multi->setPlaceholderText(QString::fromStdString(text));
    }
    void setFontSize(double contentUnits) override {
        fontSize = contentUnits;
        place();
    }
    void setListener(std::function<void(const TextInputEvent&)> l) override { listener = std::move(l); }
    void focus() override {
        if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
    }
    void remove() override {
        if (removed) return;
        lastText = text();
        removed = true;
        listener = nullptr;
        if (QWidget* w = widget()) {
            w->removeEventFilter(watcher.get());
            w->disconnect();
            releaseFocus(w, canvas);
            w->hide();
            w->deleteLater();
        }
        line.clear();
        multi.clear();
    }
};

QtTextInputs::QtTextInputs(EventLoop& loop, DesktopCanvas& canvas) : loop_(loop), canvas_(canvas) {
    geometry_ = canvas_.addGeometryListener([this] {
        for (auto& weak : inputs_)
            if (auto input = weak.lock()) input->place();
    });
}

QtTextInputs::~QtTextInputs() { geometry_.disconnect(); }

std::shared_ptr<TextInput> QtTextInputs::create(TextInputKind kind, Bounds frame, std::size_t maxLength) {
    auto input = std::make_shared<Input>(loop_, canvas_, kind, frame, maxLength);
    input->build();
    std::erase_if(inputs_, [](const std::weak_ptr<Input>& w) { return w.expired(); });
    inputs_.push_back(input);
    return input;
}

void QtTextInputs::clearFocus() {
    for (auto& weak : inputs_)
        if (auto input = weak.lock())
            if (QWidget* w = input->widget(); w && w->hasFocus()) w->clearFocus();
    canvas_.setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// Web view

namespace {

class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {
        // A page moves as under a finger: a press and drag scrolls it with momentum (Qt's
        // kinetic scroller on the viewport), a tap follows a link, nothing is selected, and
        // no desktop scroll bar shows. The wheel still scrolls it.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
        QScroller* scroller = QScroller::scroller(viewport());
        QScrollerProperties properties = scroller->scrollerProperties();
        // Pages scroll up and down only; a drag that wanders sideways still scrolls them.
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                                   QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
        properties.setScrollMetric(QScrollerProperties::AxisLockThreshold, 0.6);
        scroller->setScrollerProperties(properties);
    }
    // Hands the gesture's recognizer back to Qt's gesture manager, which deletes it.
    ~PageBrowser() override { QScroller::ungrabGesture(viewport()); }

    QVariant loadResource(int type, const QUrl& name) override {
        QVariant data = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || !data.isValid()) return data;
        QString html =
            data.typeId() == QMetaType::QByteArray ? QString::fromUtf8(data.toByteArray()) : data.toString();
        // The width pictures can take: the viewport less the document's and the body's margins.
        const double available = std::max(16.0, viewport()->width() - 2 * document()->documentMargin() - 16);
        static const QRegularExpression percent(R"re((<img\b[^>]*?\bwidth\s*=\s*["']?)(\d+(?:\.\d+)?)%)re",
                                                QRegularExpression::CaseInsensitiveOption);
        QString out;
        qsizetype at = 0;
        for (auto it = percent.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            out += html.mid(at, m.capturedStart() - at);
            out +=
                m.captured(1) + QString::number(static_cast<int>(available * m.captured(2).toDouble() / 100));
            at = m.capturedEnd();
        }
        out += html.mid(at);
        lastWidth_ = viewport()->width();
        return out;
    }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        settingSource_ = true;
        QTextBrowser::doSetSource(name, type);
        settingSource_ = false;
    }

    void resizeEvent(QResizeEvent* event) override {
        QTextBrowser::resizeEvent(event);
        if (lastWidth_ < 0 || viewport()->width() == lastWidth_ || source().isEmpty()) return;
        if (!settingSource_) {
            reload();
            return;
        }
        // A resize while a page is being set (a scroll bar shown or hidden by the new text)
        // reloads after it: a reload nested in it would leave the old and the new text in one
        // document.
        if (reloadPending_) return;
        reloadPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                reloadPending_ = false;
                if (viewport()->width() != lastWidth_ && !source().isEmpty()) reload();
            },
            Qt::QueuedConnection);
    }

private:
    int lastWidth_ = -1;
    bool settingSource_ = false;
    bool reloadPending_ = false;
};

}  // namespace

QTextBrowser* makePageBrowser(QWidget* parent) { return new PageBrowser(parent); }

struct QtWebView::Page : WebPage {
    DesktopCanvas& canvas;
    QPointer<QTextBrowser> browser;
    Bounds frame;
    explicit Page(DesktopCanvas& c) : canvas(c) {}
    ~Page() override { remove(); }
    void place() {
        if (browser) browser->setGeometry(canvas.toWidget(frame));
    }
    void setFrame(Bounds f) override {
        frame = f;
        place();
    }
    void remove() override {
        if (!browser) return;
        browser->disconnect();
        releaseFocus(browser, canvas);
        browser->hide();
        browser->deleteLater();
        browser.clear();
    }
};

QtWebView::QtWebView(EventLoop& loop, DesktopCanvas& canvas, const Files& files,
                     std::function<bool(const std::string& url)> openExternal)
    : loop_(loop),
      canvas_(canvas),
      files_(files),
      openExternal_(openExternal ? std::move(openExternal)
                                 : std::function<bool(const std::string&)>(openWithDesktop)) {
    geometry_ = canvas_.addGeometryListener([this] {
        for (auto& weak : pages_)
            if (auto page = weak.lock()) page->place();
    });
}

QtWebView::~QtWebView() { geometry_.disconnect(); }

std::shared_ptr<WebPage> QtWebView::open(Bounds frame, const std::string& resourcePath,
                                         std::function<void(const std::string& error)> onError) {
    auto page = std::make_shared<Page>(canvas_);
    page->frame = frame;
    page->browser = makePageBrowser(&canvas_);
    QTextBrowser* browser = page->browser;
    browser->setOpenLinks(false);  // every link is judged below
    browser->setFrameShape(QFrame::NoFrame);

    const QString root = QDir(QString::fromStdString(files_.folderPath(Folder::Resources))).canonicalPath();
    std::weak_ptr<Page> weak = page;
    auto fail = [this, weak, onError](const std::string& error) {
        if (!onError) return;
        loop_.post([weak, onError, error] {
            if (!weak.expired()) onError(error);
        });
    };
    // A local page that exists inside the resources folder.
    auto localPage = [root](const QUrl& url) -> bool {
        const QFileInfo info(url.toLocalFile());
        if (!info.isFile() || !info.isReadable()) return false;
        const QString path = info.canonicalFilePath();
        return !root.isEmpty() && path.startsWith(root + "/");
    };

    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [this, browser, localPage, fail](const QUrl& link) {
                         if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
                             browser->scrollToAnchor(link.fragment());
                             return;
                         }
                         const QUrl target = browser->source().resolved(link);
                         if (target.isLocalFile()) {
                             if (localPage(target)) {
                                 browser->setSource(target);
                             } else {
                                 fail("File not found: " + link.toString().toStdString());
                             }
                             return;
                         }
                         const QString scheme = target.scheme();
                         if (scheme == "http" || scheme == "https" || scheme == "mailto") {
                             if (!openExternal_(target.toEncoded().toStdString()))
                                 fail("The link could not be opened: " + target.toString().toStdString());
                         }
                     });

    page->place();  // the page's pictures are sized from the browser's width
    const std::string abs = files_.absolutePath(Folder::Resources, resourcePath);
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(abs));
    if (abs.empty() || !localPage(url)) {
        fail("File not found: " + resourcePath);
    } else {
        browser->setSource(url);
    }
    page->place();
    browser->show();
    std::erase_if(pages_, [](const std::weak_ptr<Page>& w) { return w.expired(); });
    pages_.push_back(page);
    return page;
}

}  // namespace sw
