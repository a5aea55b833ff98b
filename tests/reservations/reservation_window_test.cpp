// The reservation form in the desktop window (in-process, offscreen): the native inputs stand
// over their places on the canvas at the window's scale, the phone input asks for digits,
// a turn of the window keeps what was typed and moves the inputs with the layout, and the
// send button hands the mail client one mailto: address with the typed texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <fstream>

#include "app/start.hpp"
#include "kit/nav.hpp"
#include "platform/qt/qt_canvas.hpp"
#include "platform/qt/qt_desktop.hpp"
#include "platform/qt/qt_mail.hpp"

namespace {

// Runs Qt's events (the canvas's frames advance the app's loop) until done() or 5 s.
bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

sw::DisplayObject* findNamed(sw::DisplayObject& object, const std::string& name) {
    if (object.name == name) return &object;
    if (auto* g = object.asGroup())
        for (const auto& child : g->children())
            if (auto* found = findNamed(*child, name)) return found;
    return nullptr;
}

sw::Bounds boundsOf(const std::string& name) {
    auto* o = findNamed(sw::platform().stage->root(), name);
    if (!o) throw std::runtime_error("no object named " + name);
    return o->contentBounds();
}

// Where the form lays an input out: from 20 units right of its label, at its label's
// middle height (the comment's label stands at its first line), the width a share of the
// send button's.
sw::Bounds expectedFrame(const std::string& field, double widthOfSend, double height) {
    const sw::Bounds label = boundsOf("wyslij.label." + field), send = boundsOf("wyslij.send");
    const double left = label.right + 20;
    const double labelMiddle = (label.top + label.bottom) / 2;
    const double top = height > 72 ? labelMiddle - 36 : labelMiddle - height / 2;
    return {left, top, left + widthOfSend * send.width(), top + height};
}

void expectNear(const QRect& actual, const QRect& expected, const std::string& what) {
    EXPECT_LE(std::abs(actual.left() - expected.left()), 1) << what;
    EXPECT_LE(std::abs(actual.top() - expected.top()), 1) << what;
    EXPECT_LE(std::abs(actual.width() - expected.width()), 1) << what;
    EXPECT_LE(std::abs(actual.height() - expected.height()), 1) << what;
}

void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

TEST(ReservationWindow, InputsOverTheCanvasThroughATurnAndTheMailAddress) {
    QTemporaryDir docs;
    std::ofstream(docs.filePath("ustawienia.json").toStdString())
        << R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";
    sw::DesktopOptions o;
    o.resourcesDir = STENWALD_ASSETS_DIR;
    o.fontsDir = STENWALD_FONTS_DIR;
    o.documentsDir = docs.path().toStdString();
    o.width = 450;
    o.height = 800;
    // Nothing leaves the machine: the weather and the connectivity test go to a closed port.
    o.config = {{"weather.apiBase", "http://127.0.0.1:9"},
                {"weather.iconBase", "http://127.0.0.1:9"},
                {"connectivity.host", "127.0.0.1"},
                {"connectivity.port", "9"},
                {"reservations.email", "rezerwacje@stenwald.example"}};
    sw::DesktopPlatform desktop(o);
    sw::Platform& p = sw::platform();
    std::string url;
    sw::QtMailComposer mail([&](const std::string& u) {
        url = u;
        return true;
    });
    p.mail = &mail;  // the desktop's composer, with the address caught instead of opened
    const sw::AppHooks hooks = stenwald::appHooks();
    desktop.start(hooks);
    sw::DesktopCanvas& canvas = desktop.canvas();
    ASSERT_TRUE(pumpUntil([&] { return p.screens->currentName() == "menu"; }));
    p.screens->gotoScreen(stenwald::nav::geoCentrumWyslijRezerwacje);
    ASSERT_TRUE(pumpUntil([&] { return p.screens->currentName() == "geoCentrumWyslijRezerwacje"; }));
    QApplication::processEvents();

    auto lines = canvas.findChildren<QLineEdit*>();
    auto boxes = canvas.findChildren<QPlainTextEdit*>();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(boxes.size(), 1);
    std::sort(lines.begin(), lines.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QLineEdit *hour = lines[0], *phone = lines[1];
    QPlainTextEdit* comment = boxes[0];
    for (QWidget* w : {static_cast<QWidget*>(hour), static_cast<QWidget*>(phone), static_cast<QWidget*>(comment)})
        EXPECT_TRUE(w->isVisible());
    expectNear(hour->geometry(), canvas.toWidget(expectedFrame("godzina", 0.3, 72)), "hour");
    expectNear(phone->geometry(), canvas.toWidget(expectedFrame("telefon", 0.5, 72)), "phone");
    expectNear(comment->geometry(), canvas.toWidget(expectedFrame("uwagi", 0.65, 144)), "comment");
    EXPECT_EQ(hour->geometry().height(), std::lround(72 * canvas.pixelsPerUnitY()));
    EXPECT_GT(hour->font().pixelSize(), 0);
    EXPECT_TRUE(phone->inputMethodHints() & Qt::ImhFormattedNumbersOnly) << "a numeric keyboard";
    EXPECT_FALSE(hour->inputMethodHints() & Qt::ImhFormattedNumbersOnly);

    typeInto(hour, "10:00");
    typeInto(phone, "600100200");
    comment->setPlainText("Grupa&cc=x@y.example\nklasa 5b");
    QApplication::processEvents();

    // A turn of the window: the same inputs, the texts kept, placed for the landscape layout.
    canvas.turn();
    ASSERT_TRUE(pumpUntil([&] { return p.stage->contentWidth() == 1280; }));
    pumpUntil([&] { return hour->geometry().left() > canvas.width() / 2; });
    ASSERT_EQ(canvas.findChildren<QLineEdit*>().size(), 2);
    EXPECT_EQ(hour->text(), "10:00");
    EXPECT_EQ(phone->text(), "600100200");
    EXPECT_EQ(comment->toPlainText(), "Grupa&cc=x@y.example\nklasa 5b");
    expectNear(hour->geometry(), canvas.toWidget(expectedFrame("godzina", 0.3, 72)), "hour, landscape");
    expectNear(comment->geometry(), canvas.toWidget(expectedFrame("uwagi", 0.65, 144)), "comment, landscape");

    // A click on the send button.
    const sw::Bounds send = boundsOf("wyslij.send");
    const QRect at = canvas.toWidget({send.left + 0.5 * send.width(), send.top + 0.5 * send.height(),
                                      send.left + 0.5 * send.width(), send.top + 0.5 * send.height()});
    const QPointF point = at.topLeft();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, point, point, canvas.mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &e);
    }
    ASSERT_TRUE(pumpUntil([&] { return !url.empty(); }));
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid()) << url;
    EXPECT_EQ(parsed.scheme(), "mailto");
    EXPECT_EQ(parsed.path(QUrl::FullyDecoded).toStdString(), "rezerwacje@stenwald.example");
    const QUrlQuery query(parsed);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Rezerwacja - Stenwald");
    QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    body.replace("\r\n", "\n");
    EXPECT_TRUE(body.startsWith("Data: ")) << body.toStdString();
    EXPECT_TRUE(body.endsWith("\nGodzina: 10:00, \nTelefon: 600100200, \nUwagi: Grupa&cc=x@y.example\nklasa 5b; \n"))
        << body.toStdString();
    EXPECT_TRUE(pumpUntil([&] { return p.screens->currentName() == "geoCentrumRezerwacje"; }));
    EXPECT_TRUE(pumpUntil([&] { return canvas.findChildren<QLineEdit*>().isEmpty(); }));

    desktop.stop(hooks);
}

}  // namespace
