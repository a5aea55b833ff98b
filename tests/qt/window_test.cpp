// The desktop canvas and its native parts, in-process on the offscreen platform: desktop
// input becomes the stage's touches, keys and orientation changes; alerts answer with the
// pressed button's number; inputs and web pages sit over their content frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QWheelEvent>
#include <fstream>

#include "frame/service_settings.hpp"
#include "platform/controls.hpp"
#include "platform/qt/qt_canvas.hpp"
#include "platform/qt/qt_desktop.hpp"
#include "platform/qt/qt_files.hpp"
#include "platform/qt/qt_native.hpp"
#include "platform/qt/qt_system.hpp"
#include "platform/screen_manager.hpp"
#include "qt_test_helpers.hpp"
#include "support/temp_folder.hpp"

namespace {

struct Touch {
    int id;
    sw::TouchPhase phase;
    double x, y;
};

struct CanvasTest : ::testing::Test {
    QTemporaryDir dir;
    sw::EventLoop loop;
    sw::Stage stage{loop, 720, 1280};
    sw::QtFiles files{STENWALD_ASSETS_DIR, dir.path().toStdString()};
    sw::QtGraphics graphics{files};
    sw::Millis clockMs = 0;  // the canvas's clock: time moves only when a test says so
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    sw::DesktopCanvas* canvas = nullptr;
    std::vector<Touch> touches;
    sw::Connections connections;

    void SetUp() override {
        canvas = new sw::DesktopCanvas(loop, stage, graphics, [this] { return clockMs; });
        canvas->setParent(window.get());
        window->setWindowTitle("Stenwald");
        window->resize(450, 800);
        canvas->resize(450, 800);
        window->show();
        QApplication::processEvents();
        auto surface = sw::Rectangle::create(0, 0, 4000, 4000);
        surface->anchorX = surface->anchorY = 0;
        connections += surface->addTouchListener([this](const sw::TouchEvent& e) {
            touches.push_back({e.id, e.phase, e.x, e.y});
            return true;
        });
        stage.root().insert(surface);
    }
    void TearDown() override { stage.root().removeAll(); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseEventSource source = Qt::MouseEventNotSynthesized) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, at, canvas->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier, source);
        QApplication::sendEvent(canvas, &e);
    }
    // Frames at the given clock times, each painted before the next (as the frame timer
    // would run them); returns how many paints they caused.
    long framesAt(const std::vector<sw::Millis>& times) {
        const long before = canvas->framesPainted();
        for (sw::Millis t : times) {
            clockMs = t;
            canvas->frame();
            QApplication::processEvents();
        }
        return canvas->framesPainted() - before;
    }
    // n frames of 60 Hz (16 or 17 ms apart) from the clock's time.
    std::vector<sw::Millis> frames60(int n) const {
        std::vector<sw::Millis> times;
        for (int i = 1; i <= n; ++i) times.push_back(clockMs + i * 50 / 3);
        return times;
    }
    void resizeWindow(int w, int h) {
        window->resize(w, h);
        canvas->resize(w, h);
        QApplication::processEvents();
    }
};

TEST_F(CanvasTest, MouseIsOneFingerInContentUnits) {
    mouse(QEvent::MouseButtonPress, {45, 80});
    mouse(QEvent::MouseMove, {90, 160});
    mouse(QEvent::MouseButtonRelease, {90, 160});
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, sw::TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, sw::TouchPhase::Moved);
    EXPECT_EQ(touches[2].phase, sw::TouchPhase::Ended);
    for (const auto& t : touches) EXPECT_EQ(t.id, 0);
    EXPECT_DOUBLE_EQ(touches[0].x, 72);  // 45 px of 450 -> 72 of 720
    EXPECT_DOUBLE_EQ(touches[0].y, 128);
    EXPECT_DOUBLE_EQ(touches[2].x, 144);
    EXPECT_DOUBLE_EQ(touches[2].y, 256);

    // A move without a pressed button, and mouse events that Qt made from a touch, are no touches.
    touches.clear();
    mouse(QEvent::MouseMove, {10, 10});
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::MouseEventSynthesizedByQt);
    mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::MouseEventSynthesizedByQt);
    EXPECT_TRUE(touches.empty());

    // A release that never came (taken by a modal alert) cancels that touch at the next press,
    // and the new press is a touch of its own.
    mouse(QEvent::MouseButtonPress, {45, 80});
    mouse(QEvent::MouseButtonPress, {90, 160});
    mouse(QEvent::MouseButtonRelease, {90, 160});
    std::vector<std::pair<sw::TouchPhase, double>> got;
    for (const auto& t : touches) got.emplace_back(t.phase, t.x);
    const std::vector<std::pair<sw::TouchPhase, double>> expected = {{sw::TouchPhase::Began, 72},
                                                                    {sw::TouchPhase::Cancelled, 72},
                                                                    {sw::TouchPhase::Began, 144},
                                                                    {sw::TouchPhase::Ended, 144}};
    EXPECT_EQ(got, expected);
}

TEST_F(CanvasTest, TouchScreenFingersKeepSmallIdsFromZero) {
    stage.setMultiTouch(true);
    static QPointingDevice screen("test touch screen", 4242, QInputDevice::DeviceType::TouchScreen,
                                  QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position,
                                  10, 0);
    const QPointingDevice* device = &screen;
    auto send = [&](QEvent::Type type, std::vector<std::tuple<int, QEventPoint::State, QPointF>> points) {
        QList<QEventPoint> list;
        for (auto& [id, state, at] : points) list.append(QEventPoint(id, state, at, canvas->mapToGlobal(at)));
        QTouchEvent e(type, device, Qt::NoModifier, list);
        QApplication::sendEvent(canvas, &e);
    };
    // Qt's point ids are large and arbitrary; the stage sees 0 for the first finger, 1 for the second.
    send(QEvent::TouchBegin, {{701, QEventPoint::Pressed, {45, 80}}});
    send(QEvent::TouchUpdate,
         {{701, QEventPoint::Stationary, {45, 80}}, {702, QEventPoint::Pressed, {90, 160}}});
    send(QEvent::TouchUpdate,
         {{701, QEventPoint::Released, {45, 80}}, {702, QEventPoint::Updated, {135, 240}}});
    send(QEvent::TouchUpdate,
         {{702, QEventPoint::Stationary, {135, 240}}, {703, QEventPoint::Pressed, {45, 40}}});
    send(QEvent::TouchEnd,
         {{702, QEventPoint::Released, {135, 240}}, {703, QEventPoint::Released, {45, 40}}});
    std::vector<std::tuple<int, sw::TouchPhase, double, double>> got;
    for (const auto& t : touches) got.emplace_back(t.id, t.phase, t.x, t.y);
    const std::vector<std::tuple<int, sw::TouchPhase, double, double>> expected = {
        {0, sw::TouchPhase::Began, 72, 128},  {1, sw::TouchPhase::Began, 144, 256},
        {0, sw::TouchPhase::Ended, 72, 128},  {1, sw::TouchPhase::Moved, 216, 384},
        {0, sw::TouchPhase::Began, 72, 64},  // the freed id 0 is taken again
        {1, sw::TouchPhase::Ended, 216, 384}, {0, sw::TouchPhase::Ended, 72, 64}};
    EXPECT_EQ(got, expected);

    // A finger that comes down on a letterbox bar (a window wider than 9:16) is no touch.
    resizeWindow(650, 800);  // the screen at x 100 .. 550
    touches.clear();
    send(QEvent::TouchBegin, {{901, QEventPoint::Pressed, {50, 80}}});
    send(QEvent::TouchUpdate, {{901, QEventPoint::Updated, {300, 80}}});
    send(QEvent::TouchEnd, {{901, QEventPoint::Released, {300, 80}}});
    EXPECT_TRUE(touches.empty());
    send(QEvent::TouchBegin, {{902, QEventPoint::Pressed, {145, 80}}});
    send(QEvent::TouchEnd, {{902, QEventPoint::Released, {145, 80}}});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_DOUBLE_EQ(touches[0].x, 72);
    resizeWindow(450, 800);

    // A touchpad's fingers are no places on the screen: they give no touches.
    static QPointingDevice pad("test touchpad", 4243, QInputDevice::DeviceType::TouchPad,
                               QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 0);
    device = &pad;
    touches.clear();
    send(QEvent::TouchBegin, {{801, QEventPoint::Pressed, {45, 80}}});
    send(QEvent::TouchUpdate, {{801, QEventPoint::Updated, {90, 80}}});
    send(QEvent::TouchEnd, {{801, QEventPoint::Released, {90, 80}}});
    EXPECT_TRUE(touches.empty());
}

TEST_F(CanvasTest, CtrlWheelIsATwoFingerPinchAroundThePointer) {
    stage.setMultiTouch(true);
    const QPointF at(225, 400);  // the content centre (360, 640)
    for (int notch : {1, 1}) {
        QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &e);
    }
    ASSERT_TRUE(swtest::pumpUntil(
        loop, [&] { return !touches.empty() && touches.back().phase == sw::TouchPhase::Ended; }, 3000));
    std::map<int, std::vector<Touch>> byId;
    for (const auto& t : touches) byId[t.id].push_back(t);
    ASSERT_EQ(byId.size(), 2u);
    ASSERT_TRUE(byId.count(1) && byId.count(2));
    for (auto& [id, list] : byId) {
        EXPECT_EQ(list.front().phase, sw::TouchPhase::Began);
        EXPECT_EQ(list.back().phase, sw::TouchPhase::Ended);
        for (const auto& t : list) EXPECT_DOUBLE_EQ(t.y, 640);
    }
    // Wheel forward: the fingers move apart, symmetric around the pointer.
    const double startGap = byId[2].front().x - byId[1].front().x;
    const double endGap = byId[2].back().x - byId[1].back().x;
    EXPECT_GT(endGap, startGap);
    EXPECT_DOUBLE_EQ((byId[1].back().x + byId[2].back().x) / 2, 360);

    // Without Ctrl the wheel is no touch at all.
    touches.clear();
    QWheelEvent plain(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &plain);
    EXPECT_TRUE(touches.empty());
}

TEST_F(CanvasTest, EscapeIsTheBackKey) {
    std::vector<std::pair<std::string, sw::KeyEvent::Phase>> keys;
    connections += stage.addKeyListener([&](const sw::KeyEvent& e) {
        keys.emplace_back(e.keyName, e.phase);
        return true;
    });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    for (QKeyEvent* e : {&down, &repeat, &up, &other}) QApplication::sendEvent(canvas, e);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], (std::pair<std::string, sw::KeyEvent::Phase>{"back", sw::KeyEvent::Phase::Down}));
    EXPECT_EQ(keys[1], (std::pair<std::string, sw::KeyEvent::Phase>{"back", sw::KeyEvent::Phase::Up}));

    // The back key and Ctrl+R are the window's also while a web page or a text input has the
    // keyboard focus (a text browser would take Escape for itself), once each.
    sw::QtWebView web(loop, *canvas, files, [](const std::string&) { return true; });
    auto page = web.open(sw::Bounds{0, 100, 720, 1280}, "oStenwaldu/stenwald.html", {});
    sw::QtTextInputs inputs(loop, *canvas);
    auto input = inputs.create(sw::TextInputKind::MultiLine, sw::Bounds{0, 0, 720, 100}, 2000);
    auto* browser = canvas->findChild<QTextBrowser*>();
    auto* edit = canvas->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(browser && edit);
    for (QWidget* focused : {static_cast<QWidget*>(browser), static_cast<QWidget*>(edit)}) {
        keys.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        QApplication::sendEvent(focused, &release);
        EXPECT_EQ(keys.size(), 2u) << focused->metaObject()->className();
    }
    const QSize before = window->size();
    QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, "r");
    QApplication::sendEvent(browser, &ctrlR);
    EXPECT_EQ(window->size(), before.transposed());
    // Other keys still go to the focused widget.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(edit, &letter);
    EXPECT_EQ(edit->toPlainText(), "a");
    page->remove();
    input->remove();
}

TEST_F(CanvasTest, WindowShapeIsTheOrientation) {
    std::vector<sw::OrientationEvent> turns;
    connections += stage.addOrientationListener([&](const sw::OrientationEvent& e) { turns.push_back(e); });
    resizeWindow(500, 900);  // still portrait: no orientation change
    EXPECT_TRUE(turns.empty());
    resizeWindow(800, 450);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].type, "landscapeRight");
    EXPECT_EQ(stage.contentWidth(), 1280);
    EXPECT_EQ(stage.contentHeight(), 720);

    // Ctrl+R turns the window back.
    QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, "r");
    QApplication::sendEvent(canvas, &ctrlR);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(450, 800));
    canvas->resize(window->size());
    QApplication::processEvents();
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[1].type, "portrait");

    // Touches map to the new logical screen: 1280 x 720 at 0.625 px a unit, 100 px bars on
    // the sides of a 1000 x 450 window. A press on a bar is no touch.
    resizeWindow(1000, 450);
    touches.clear();
    mouse(QEvent::MouseButtonPress, {500, 225});
    mouse(QEvent::MouseButtonRelease, {500, 225});
    mouse(QEvent::MouseButtonPress, {50, 225});
    mouse(QEvent::MouseButtonRelease, {50, 225});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_DOUBLE_EQ(touches[0].x, 640);
    EXPECT_DOUBLE_EQ(touches[0].y, 360);
}

TEST_F(CanvasTest, TheScreenKeepsItsAspectInAWindowOfAnyShape) {
    // A square of 200 units on the screen's background, and a text input over a frame.
    stage.root().removeAll();
    stage.setBackground(sw::Color{1, 1, 1, 1});
    auto square = sw::Rectangle::create(300, 300, 200, 200);
    square->fill = sw::Color{1, 0, 0, 1};
    stage.root().insert(square);
    sw::QtTextInputs inputs(loop, *canvas);
    auto input = inputs.create(sw::TextInputKind::SingleLine, sw::Bounds{0, 0, 640, 72}, 40);
    input->setFontSize(32);
    auto* edit = canvas->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    struct Case {
        QSize window;
        bool stretch;
        QRectF screen;  // where the logical screen is drawn
        QSizeF squarePx;
    };
    const Case cases[] = {
        {{700, 650}, false, {0, 128, 700, 394}, {109, 109}},  // landscape, bars above and below
        {{450, 900}, false, {0, 50, 450, 800}, {125, 125}},   // portrait, taller than 9:16
        {{600, 800}, false, {75, 0, 450, 800}, {125, 125}},   // portrait, wider than 9:16
        {{700, 650}, true, {0, 0, 700, 650}, {109, 181}},     // --stretch: each axis on its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) +
                     (c.stretch ? " stretched" : ""));
        canvas->setStretch(c.stretch);
        resizeWindow(c.window.width(), c.window.height());
        EXPECT_EQ(canvas->screenRect(), c.screen);
        const QImage shot = canvas->grab().toImage();
        // The red square is drawn at one scale on both axes (unless stretched).
        QRect red;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == QColor(255, 0, 0)) red |= QRect(x, y, 1, 1);
        EXPECT_NEAR(red.width(), c.squarePx.width(), 2);
        EXPECT_NEAR(red.height(), c.squarePx.height(), 2);
        // The bars are the dark grey, the screen's corner its background.
        const QPoint corner = c.screen.topLeft().toPoint() + QPoint(2, 2);
        EXPECT_EQ(shot.pixelColor(corner), QColor(255, 255, 255));
        if (!c.stretch) {
            const QPoint bar = c.screen.top() > 0 ? QPoint(c.window.width() / 2, 2) : QPoint(2, c.window.height() / 2);
            EXPECT_EQ(shot.pixelColor(bar), QColor(43, 45, 47));
        }
        // Content points and native parts map through the same screen.
        const double unit = c.screen.height() / stage.contentHeight();
        EXPECT_DOUBLE_EQ(canvas->toContent(c.screen.topLeft()).x(), 0);
        EXPECT_DOUBLE_EQ(canvas->toContent(c.screen.bottomRight()).y(), stage.contentHeight());
        EXPECT_EQ(edit->geometry().topLeft(), c.screen.topLeft().toPoint());
        EXPECT_NEAR(edit->geometry().height(), 72 * unit, 1);
        EXPECT_EQ(edit->font().pixelSize(), static_cast<int>(std::lround(32 * unit)));
    }
    canvas->setStretch(false);
    input->remove();
}

TEST_F(CanvasTest, PlainWheelAndTouchpadScrollTheScrollViewUnderThePointer) {
    // A 720 x 640 list over the upper half of the screen (450 x 800 px: 0.625 px a unit).
    sw::ScrollViewOptions o;
    o.width = 720;
    o.height = 640;
    auto list = sw::ScrollView::create(o);
    list->anchorX = list->anchorY = 0;
    auto body = sw::Rectangle::create(0, 0, 720, 3000);
    body->anchorX = body->anchorY = 0;
    list->insert(body);
    stage.root().insert(list);
    auto wheel = [&](QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent e(at, canvas->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(canvas, &e);
    };
    // A notch back scrolls the content up by 100 units.
    wheel({225, 200}, {}, {0, -120});
    EXPECT_DOUBLE_EQ(list->contentPosition().y, -100);
    // A touchpad's 50 px are 80 units.
    wheel({225, 200}, {0, -50}, {0, -120});
    EXPECT_DOUBLE_EQ(list->contentPosition().y, -180);
    // Below the list the wheel finds nothing to move; Ctrl + wheel is a pinch, not a scroll.
    wheel({225, 600}, {}, {0, -120});
    stage.setMultiTouch(true);
    wheel({225, 200}, {}, {0, -120}, Qt::ControlModifier);
    swtest::pumpFor(loop, 400);  // the pinch ends
    EXPECT_DOUBLE_EQ(list->contentPosition().y, -180);
    list->removeSelf();
}

TEST_F(CanvasTest, PageViewerMovesAsUnderAFinger) {
    sw::QtWebView web(loop, *canvas, files, [](const std::string&) { return true; });
    auto page = web.open(sw::Bounds{0, 96, 720, 1280}, "oStenwaldu/stenwald_en.html", {});
    auto* browser = canvas->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    QApplication::processEvents();
    // No desktop scroll bar, and no selecting of text.
    EXPECT_FALSE(browser->verticalScrollBar()->isVisible());
    EXPECT_EQ(browser->viewport()->width(), browser->width());
    EXPECT_FALSE(browser->textInteractionFlags() & Qt::TextSelectableByMouse);

    // A press and drag up scrolls the page, and it carries on after the release.
    QWidget* viewport = browser->viewport();
    auto send = [&](QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, viewport->mapTo(viewport->window(), at), viewport->mapToGlobal(at), Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    send(QEvent::MouseButtonPress, {200, 500});
    for (int i = 1; i <= 20; ++i) {
        swtest::pumpFor(loop, 10);
        send(QEvent::MouseMove, {200, 500 - 15.0 * i});
    }
    send(QEvent::MouseButtonRelease, {200, 200});
    const int atRelease = browser->verticalScrollBar()->value();
    EXPECT_GE(atRelease, 200);
    swtest::pumpFor(loop, 800);
    EXPECT_GT(browser->verticalScrollBar()->value(), atRelease + 50) << "no momentum";
    EXPECT_FALSE(browser->textCursor().hasSelection());

    // Following a link from a scrolled page shows that page once (a resize while the new page
    // was being set used to reload it inside itself, leaving two copies in one document).
    browser->anchorClicked(QUrl("../pomoc/index_en.html"));
    swtest::pumpFor(loop, 100);
    EXPECT_EQ(browser->toPlainText().count("Main menu"), 1);
    EXPECT_EQ(browser->toPlainText().count("Photos and panoramas"), 1);
    // (A tap on a link is tried in the real window, tests/e2e: Qt's scroller hands the held
    // press back through the window system, which the offscreen platform does not model.)

    page->remove();
}

TEST_F(CanvasTest, FramesAdvanceTheLoopToTheClock) {
    std::vector<sw::Millis> ticks;
    auto timer = loop.addTimer(10, 0, [&](sw::Timer&) { ticks.push_back(loop.now()); });
    // 18 frames of 60 Hz: 300 ms, and a 10 ms timer fires at every multiple of 10, none
    // skipped, about 1.6 times a frame.
    EXPECT_GE(framesAt(frames60(18)), 1);
    EXPECT_EQ(loop.now(), 300);
    ASSERT_EQ(ticks.size(), 30u);
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], sw::Millis(10 * (i + 1)));
    // A clock that stands still moves nothing; one that ran late is caught up in one frame.
    framesAt({300, 300});
    EXPECT_EQ(ticks.size(), 30u);
    framesAt({1000});
    EXPECT_EQ(loop.now(), 1000);
    EXPECT_EQ(ticks.size(), 100u);
    timer->cancel();
}

TEST_F(CanvasTest, AnIdleScreenIsNotRepaintedEveryFrame) {
    framesAt(frames60(6));  // the first frames after showing paint the screen
    // Nothing changes for 400 ms: no frame paints, until the idle repaint at 500 ms.
    const sw::Millis idleFrom = clockMs;
    EXPECT_EQ(framesAt(frames60(24)), 0) << "nothing changed, yet the canvas was painted";
    EXPECT_EQ(framesAt({idleFrom + 600}), 1);  // the idle repaint
    EXPECT_EQ(framesAt(frames60(10)), 0);

    // A tween animates: every frame is painted.
    auto box = sw::Rectangle::create(0, 0, 10, 10);
    stage.root().insert(box);
    loop.transitionTo(box, sw::TweenTo{.alpha = 0.0, .x = {}, .y = {}}, 400, sw::Easing::Linear);
    EXPECT_EQ(framesAt(frames60(18)), 18);
}

TEST_F(CanvasTest, AlertsAnswerWithTheButtonNumber) {
    sw::QtAlerts alerts(loop, window.get());
    int answer = 0;
    alerts.show("Exit", "Are you sure?", {"NO", "YES"}, [&](int button) { answer = button; });
    auto boxes = alerts.openBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->text(), "Exit");
    EXPECT_EQ(boxes[0]->informativeText(), "Are you sure?");
    // Window-modal, titled with the app's name (the window's), centred on the window and
    // wide enough for the text to read.
    QApplication::processEvents();
    EXPECT_EQ(boxes[0]->windowModality(), Qt::WindowModal);
    EXPECT_EQ(boxes[0]->windowTitle(), "Stenwald");
    EXPECT_LE((boxes[0]->geometry().center() - window->geometry().center()).manhattanLength(), 2);
    EXPECT_GE(boxes[0]->width(), window->width() / 2);
    QAbstractButton* yes = nullptr;
    for (QAbstractButton* b : boxes[0]->buttons())
        if (b->text() == "YES") yes = b;
    ASSERT_NE(yes, nullptr);
    yes->click();
    EXPECT_EQ(answer, 0) << "the answer is posted, not called from the click";
    loop.runDue();
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(alerts.openBoxes().empty());

    // A cancelled alert closes without an answer.
    int other = 0;
    const int id = alerts.show("Error!", "x", {"OK"}, [&](int b) { other = b; });
    alerts.cancel(id);
    loop.runDue();
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(alerts.openBoxes().empty());
}

TEST_F(CanvasTest, TextInputsSitOnTheirFrameAndReportEditing) {
    sw::QtTextInputs inputs(loop, *canvas);
    auto input = inputs.create(sw::TextInputKind::SingleLine, sw::Bounds{72, 128, 432, 256}, 40);
    input->setFontSize(32);
    std::vector<sw::TextInputEvent> events;
    input->setListener([&](const sw::TextInputEvent& e) { events.push_back(e); });
    auto edits = canvas->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    QLineEdit* edit = edits[0];
    EXPECT_EQ(edit->geometry(), QRect(45, 80, 225, 80));
    EXPECT_EQ(edit->font().pixelSize(), 20);  // 32 units at 0.625 px per unit

    resizeWindow(900, 1600);
    EXPECT_EQ(edit->geometry(), QRect(90, 160, 450, 160));
    EXPECT_EQ(edit->font().pixelSize(), 40);

    input->setText("10:00");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(edit, &key);
    loop.runDue();
    ASSERT_FALSE(events.empty()) << "typing reports Editing";
    EXPECT_EQ(events.back().phase, sw::TextInputEvent::Phase::Editing);
    EXPECT_EQ(events.back().text, "10:005");
    EXPECT_EQ(input->text(), "10:005");

    // Keyboard focus: focus() gives it (Began), clearFocus() takes it away (Ended).
    window->activateWindow();
    QApplication::processEvents();
    events.clear();
    input->focus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    inputs.clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(edit->hasFocus());
    loop.runDue();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, sw::TextInputEvent::Phase::Began);
    EXPECT_EQ(events[1].phase, sw::TextInputEvent::Phase::Ended);
    EXPECT_EQ(events[1].text, "10:005");

    input->remove();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(canvas->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(input->text(), "10:005");  // the handle still answers, and does nothing else
    input->setText("x");
    input->focus();
}

TEST_F(CanvasTest, TextInputsKeepToTheirLengthWhateverIsPasted) {
    sw::QtTextInputs inputs(loop, *canvas);
    auto line = inputs.create(sw::TextInputKind::SingleLine, sw::Bounds{0, 0, 640, 72}, 20);
    auto box = inputs.create(sw::TextInputKind::MultiLine, sw::Bounds{0, 100, 640, 300}, 2000);
    std::vector<sw::TextInputEvent> events;
    box->setListener([&](const sw::TextInputEvent& e) { events.push_back(e); });
    auto* edit = canvas->findChild<QLineEdit*>();
    auto* multi = canvas->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(edit && multi);

    // Typed past the limit: the keys beyond it are refused.
    for (int i = 0; i < 25; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
        QApplication::sendEvent(edit, &key);
    }
    EXPECT_EQ(line->text(), std::string(20, '1'));

    // A paste of 2,000,000 characters keeps the first 2000 of what was pasted, and the text
    // before the cursor stays.
    multi->setPlainText("Uwagi: ");
    multi->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString(2000000, QChar(u'ł')));
    multi->paste();
    loop.runDue();
    const QString kept = multi->toPlainText();
    EXPECT_EQ(kept.size(), 2000);
    EXPECT_TRUE(kept.startsWith("Uwagi: ł"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(sw::characterCount(events.back().text), 2000u);
    EXPECT_EQ(sw::characterCount(box->text()), 2000u);
    // Full, a paste or typing in the middle is refused and the text around it stays.
    QTextCursor at = multi->textCursor();
    at.setPosition(3);
    multi->setTextCursor(at);
    QApplication::clipboard()->setText("XYZ");
    multi->paste();
    EXPECT_EQ(multi->toPlainText(), kept);
    multi->insertPlainText("XYZ");
    EXPECT_EQ(multi->toPlainText(), kept);
    // A line input cuts a paste to its room.
    line->setText("10");
    edit->end(false);
    QApplication::clipboard()->setText(QString(2000000, QChar(u'9')));
    edit->paste();
    EXPECT_EQ(line->text(), "10" + std::string(18, '9'));
    line->remove();
    box->remove();
}

TEST_F(CanvasTest, WebViewShowsLocalPagesAndReportsMissingOnes) {
    std::vector<std::string> external;
    sw::QtWebView web(loop, *canvas, files, [&](const std::string& url) {
        external.push_back(url);
        return true;
    });
    std::vector<std::string> errors;
    auto page = web.open(sw::Bounds{0, 128, 720, 1280}, "oStenwaldu/stenwald_en.html",
                         [&](const std::string& e) { errors.push_back(e); });
    auto browsers = canvas->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    QTextBrowser* browser = browsers[0];
    EXPECT_EQ(browser->geometry(), QRect(0, 80, 450, 720));
    EXPECT_TRUE(browser->toPlainText().contains("Stenwald"));
    loop.runDue();
    EXPECT_TRUE(errors.empty());

    // A local link is followed inside, an outside one goes to the system browser, a link to a
    // missing page reports an error.
    browser->anchorClicked(QUrl("../pomoc/index_en.html"));
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("pomoc/index_en.html"))
        << browser->source().toString().toStdString();
    browser->anchorClicked(QUrl("https://www.stenwald.example/"));
    ASSERT_EQ(external.size(), 1u);
    EXPECT_EQ(external[0], "https://www.stenwald.example/");
    browser->anchorClicked(QUrl("nothere.html"));
    loop.runDue();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nothere.html"), std::string::npos);

    auto missing = web.open(sw::Bounds{0, 0, 720, 1280}, "oStenwaldu/missing.html",
                            [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors.size(), 1u) << "errors are posted";
    loop.runDue();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("oStenwaldu/missing.html"), std::string::npos);
    page->remove();
    missing.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(canvas->findChildren<QTextBrowser*>().isEmpty());
}

TEST_F(CanvasTest, RemovingAFocusedNativePartGivesTheKeysBackToTheCanvas) {
    // A screen change removes a web page or text input that has the keyboard focus: the back
    // key and Ctrl+R must keep working without a click on the canvas first.
    std::vector<sw::KeyEvent::Phase> keys;
    connections += stage.addKeyListener([&](const sw::KeyEvent& e) {
        keys.push_back(e.phase);
        return true;
    });
    window->activateWindow();
    QApplication::processEvents();
    sw::QtWebView web(loop, *canvas, files, [](const std::string&) { return true; });
    sw::QtTextInputs inputs(loop, *canvas);
    for (const char* kind : {"web page", "text input"}) {
        SCOPED_TRACE(kind);
        std::shared_ptr<sw::WebPage> page;
        std::shared_ptr<sw::TextInput> input;
        QWidget* part = nullptr;
        if (std::string(kind) == "web page") {
            page = web.open(sw::Bounds{0, 100, 720, 1280}, "oStenwaldu/stenwald.html", {});
            part = canvas->findChild<QTextBrowser*>();
        } else {
            input = inputs.create(sw::TextInputKind::SingleLine, sw::Bounds{0, 0, 720, 100}, 40);
            part = canvas->findChild<QLineEdit*>();
        }
        ASSERT_NE(part, nullptr);
        part->setFocus(Qt::MouseFocusReason);  // the visitor clicked into it
        QApplication::processEvents();
        ASSERT_TRUE(part->hasFocus());
        if (page) page->remove();
        if (input) input->remove();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(canvas->hasFocus());
        // The key goes where a real key press goes: to the focus widget, else the window.
        keys.clear();
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        EXPECT_EQ(keys.size(), 1u);
    }
}

TEST_F(CanvasTest, PercentWidePicturesKeepTheirProportions) {
    QTemporaryDir res;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(res.filePath("p.png")));
    std::ofstream(res.filePath("page.html").toStdString())
        << "<html><body><p><img src=\"p.png\" width=\"100%\"></p></body></html>";
    sw::QtFiles pageFiles(res.path().toStdString(), dir.path().toStdString());
    sw::QtWebView web(loop, *canvas, pageFiles);
    auto page = web.open(sw::Bounds{0, 0, 720, 1280}, "page.html", {});
    auto browsers = canvas->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    // About 400 px wide in a 450 px page, so about 200 px high: not one line high.
    const double height = browsers[0]->document()->size().height();
    EXPECT_GT(height, 150) << height;
    EXPECT_LT(height, 300) << height;
}

TEST(DesktopOptions, CommandLine) {
    const auto o = sw::parseDesktopOptions({"--size", "800x450", "--documents", "/tmp/d", "--config",
                                            "weather.apiKey=abc=1", "--location", "50.81,16.29", "--nmea",
                                            "walk.nmea", "--beacons", "b.json", "-platform", "xcb"});
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 450);
    EXPECT_EQ(o.documentsDir, "/tmp/d");
    ASSERT_EQ(o.config.size(), 1u);
    EXPECT_EQ(o.config[0], (std::pair<std::string, std::string>{"weather.apiKey", "abc=1"}));
    ASSERT_TRUE(o.location.has_value());
    EXPECT_DOUBLE_EQ(o.location->x, 50.81);
    EXPECT_EQ(o.nmeaFile, "walk.nmea");
    EXPECT_EQ(o.beaconsFile, "b.json");
    EXPECT_EQ(sw::parseDesktopOptions({}).width, 450);
    EXPECT_FALSE(o.stretch);
    EXPECT_TRUE(sw::parseDesktopOptions({"--stretch"}).stretch);
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--size", "800"},
                                                                              {"--size", "10x10"},
                                                                              {"--size", "800x450x2"},
                                                                              {"--location", "north"},
                                                                              {"--config", "novalue"},
                                                                              {"--documents"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_THROW(sw::parseDesktopOptions(bad), std::invalid_argument);
    }
}

TEST(DesktopOptions, NumbersParseTheSameUnderADecimalCommaLocale) {
    // The window's QApplication takes the user's locale; a Polish one writes decimal commas.
    sw::test::ScopedLocale polish("pl_PL.UTF-8");
    if (!polish.active()) GTEST_SKIP() << "no pl_PL.UTF-8 locale (tools/deps.sh generates it)";
    const auto o = sw::parseDesktopOptions({"--location", "52.29,19.79"});
    ASSERT_TRUE(o.location.has_value());
    EXPECT_DOUBLE_EQ(o.location->x, 52.29);
    EXPECT_DOUBLE_EQ(o.location->y, 19.79);
    for (const char* bad : {"52,29,19,79", "52.29,", ",19.79", "52.29,19.79x", "91,0", "inf,0", " 52.29,19.79"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(sw::parseDesktopOptions({"--location", bad}), std::invalid_argument);
    }
}

TEST(DesktopPlatform, AssemblesEveryServiceAndAppliesOptions) {
    QTemporaryDir docs;
    sw::DesktopOptions o;
    o.resourcesDir = STENWALD_ASSETS_DIR;
    o.fontsDir = STENWALD_FONTS_DIR;
    o.documentsDir = docs.path().toStdString();
    o.width = 800;
    o.height = 450;
    o.config = {{"park.webSite", "https://example.invalid/"}};
    // The environment overrides config.json, and an option overrides the environment.
    setenv("STENWALD_PARK_WEBSITE", "https://environment.invalid/", 1);
    setenv("STENWALD_RESERVATIONS_EMAIL", "env@example.invalid", 1);
    sw::DesktopPlatform desktop(o, stenwald::serviceSettings());
    unsetenv("STENWALD_PARK_WEBSITE");
    unsetenv("STENWALD_RESERVATIONS_EMAIL");
    sw::Platform& p = sw::platform();
    EXPECT_EQ(&p, &desktop.platform());
    for (const void* service :
         {(const void*)p.loop, (const void*)p.stage, (const void*)p.screens, (const void*)p.graphics,
          (const void*)p.alerts, (const void*)p.textInputs, (const void*)p.webView, (const void*)p.mail,
          (const void*)p.facebook, (const void*)p.location, (const void*)p.bluetooth, (const void*)p.http,
          (const void*)p.connectivity, (const void*)p.files, (const void*)p.clock, (const void*)p.random,
          (const void*)p.system, (const void*)p.console, (const void*)p.config})
        EXPECT_NE(service, nullptr);
    EXPECT_EQ(p.stage->contentWidth(), 1280);  // a wide window is the landscape screen
    EXPECT_EQ(p.config->get("park.webSite"), "https://example.invalid/");
    EXPECT_EQ(p.config->get("reservations.email"), "env@example.invalid");
    EXPECT_FALSE(p.config->get("weather.apiBase").empty());  // from config.json
    EXPECT_TRUE(p.config->isSecret("weather.apiKey"));       // as the app's settings say
    EXPECT_EQ(p.system->platformName(), "Linux");
    EXPECT_TRUE(p.system->hasBackKey());
    EXPECT_TRUE(p.files->write("probe.txt", "x"));
    EXPECT_TRUE(std::filesystem::exists(docs.filePath("probe.txt").toStdString()));
    EXPECT_TRUE(p.files->exists(sw::Folder::Resources, "config.json"));
    EXPECT_FALSE(p.files->read(sw::Folder::Resources, "../CMakeLists.txt").has_value());

    // Exiting the app closes its window (which ends a running QApplication).
    QApplication::setQuitOnLastWindowClosed(false);
    desktop.window().show();
    QApplication::processEvents();
    ASSERT_TRUE(desktop.window().isVisible());
    p.system->exitApp();
    EXPECT_TRUE(desktop.window().isVisible()) << "not from inside the step that asked";
    QApplication::processEvents();
    EXPECT_FALSE(desktop.window().isVisible());
    QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
