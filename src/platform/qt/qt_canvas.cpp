#include "platform/qt/qt_canvas.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

namespace sw {

namespace {
constexpr double kPinchStartHalf = 100;  // content units between the centre and each finger
constexpr double kPinchMinHalf = 10;
constexpr double kPinchMaxHalf = 3000;
constexpr int kPinchIdleMs = 250;       // a pinch ends this long after its last step
constexpr Millis kIdleRepaintMs = 500;  // an idle screen is still repainted this often
const QColor kBarColour(43, 45, 47);    // the letterbox bars: the header bars' dark grey
}  // namespace

DesktopCanvas::DesktopCanvas(EventLoop& loop, Stage& stage, QtGraphics& graphics, std::function<Millis()> now)
    : loop_(loop), stage_(stage), graphics_(graphics), now_(std::move(now)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every frame paints the whole canvas: no erase, no flicker
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { frame(); });
    pinchEnd_.setSingleShot(true);
    QObject::connect(&pinchEnd_, &QTimer::timeout, this, [this] { endPinch(); });
}

DesktopCanvas::~DesktopCanvas() { frameTimer_.stop(); }

QSizeF DesktopCanvas::logicalSizeFor(QSize window) {
    return window.width() > window.height() ? QSizeF(1280, 720) : QSizeF(720, 1280);
}

void DesktopCanvas::setStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    dirty_ = true;
    geometryChanged_.notify();
    update();
}

QRectF DesktopCanvas::screenRect() const {
    const QRectF all(0, 0, width(), height());
    if (stretch_) return all;
    const double cw = std::max(1.0, stage_.contentWidth()), ch = std::max(1.0, stage_.contentHeight());
    const double scale = std::min(width() / cw, height() / ch);
    // Whole pixels, so that the screen's edges and the native parts over it are sharp.
    const double w = std::round(cw * scale), h = std::round(ch * scale);
    return QRectF(std::floor((width() - w) / 2), std::floor((height() - h) / 2), w, h);
}

QRect DesktopCanvas::toWidget(const Bounds& f) const {
    const QRectF screen = screenRect();
    const double sx = screen.width() / std::max(1.0, stage_.contentWidth());
    const double sy = screen.height() / std::max(1.0, stage_.contentHeight());
    const int left = static_cast<int>(std::lround(screen.left() + f.left * sx));
    const int top = static_cast<int>(std::lround(screen.top() + f.top * sy));
    const int right = static_cast<int>(std::lround(screen.left() + f.right * sx));
    const int bottom = static_cast<int>(std::lround(screen.top() + f.bottom * sy));
    return QRect(QPoint(left, top), QSize(std::max(0, right - left), std::max(0, bottom - top)));
}

QPointF DesktopCanvas::toContent(QPointF p) const {
    const QRectF screen = screenRect();
    return QPointF((p.x() - screen.left()) * stage_.contentWidth() / std::max(1.0, screen.width()),
                   (p.y() - screen.top()) * stage_.contentHeight() / std::max(1.0, screen.height()));
}

double DesktopCanvas::pixelsPerUnitY() const {
    return screenRect().height() / std::max(1.0, stage_.contentHeight());
}

Connection DesktopCanvas::addGeometryListener(std::function<void()> listener) {
    return geometryChanged_.connect(std::move(listener));
}

void DesktopCanvas::advance() {
    const Millis t = now_();
    loop_.advanceTo(std::max(t, loop_.now()));
}

void DesktopCanvas::frame() {
    // The picture can only change through work of the loop (timers, tweens, posted tasks),
    // input or a size change; an idle screen is not repainted, except now and then.
    const Millis t = std::max(now_(), loop_.now());
    const auto due = loop_.nextDue();
    const bool work = (due && *due <= t) || loop_.hasActiveTweens();
    advance();
    if (frameHook_) frameHook_();
    if (work || dirty_ || t - lastPaintAt_ >= kIdleRepaintMs) {
        dirty_ = false;
        lastPaintAt_ = t;
        update();
    }
}

void DesktopCanvas::startFrames() {
    double rate = 60;
    if (QScreen* s = screen(); s && s->refreshRate() >= 20 && s->refreshRate() <= 500)
        rate = s->refreshRate();
    frameTimer_.start(std::max(1, static_cast<int>(std::lround(1000.0 / rate))));
}

void DesktopCanvas::stopFrames() { frameTimer_.stop(); }

void DesktopCanvas::turn() {
    QWidget* w = window();
    w->resize(w->height(), w->width());
}

void DesktopCanvas::syncLogicalSize() {
    const QSizeF logical = logicalSizeFor(size());
    if (logical.width() != stage_.contentWidth() || logical.height() != stage_.contentHeight()) {
        advance();
        stage_.resize(logical.width(), logical.height());
        loop_.runDue();
    }
}

void DesktopCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF screen = screenRect();
    if (screen != QRectF(rect())) {
        painter.fillRect(rect(), kBarColour);
        // Objects beyond the logical screen (a panel waiting off to the side) stay off the bars.
        painter.setClipRect(screen);
        painter.translate(screen.topLeft());
    }
    graphics_.paint(painter, stage_, screen.size());
    ++framesPainted_;
}

void DesktopCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dirty_ = true;
    syncLogicalSize();
    geometryChanged_.notify();
    update();
}

void DesktopCanvas::touch(int id, TouchPhase phase, QPointF widgetPoint) {
    advance();
    const QPointF c = toContent(widgetPoint);
    stage_.touch(id, phase, c.x(), c.y());
    loop_.runDue();
    dirty_ = true;
}

void DesktopCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->source() == Qt::MouseEventSynthesizedByQt) return;  // the touch itself was handled
    if (event->button() != Qt::LeftButton) return;
    if (!screenRect().contains(event->position())) return;  // a letterbox bar
    // A second press means the release of the first never came (a modal alert that opened
    // while the button was down takes it): that touch is cancelled, and this one begins.
    if (mouseDown_) touch(0, TouchPhase::Cancelled, lastMouse_);
    mouseDown_ = true;
    lastMouse_ = event->position();
    touch(0, TouchPhase::Began, event->position());
}

void DesktopCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (event->source() == Qt::MouseEventSynthesizedByQt || !mouseDown_) return;
    lastMouse_ = event->position();
    touch(0, TouchPhase::Moved, event->position());
}

void DesktopCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->source() == Qt::MouseEventSynthesizedByQt) return;
    if (event->button() != Qt::LeftButton || !mouseDown_) return;
    mouseDown_ = false;
    touch(0, TouchPhase::Ended, event->position());
}

void DesktopCanvas::pinchStep(QPointF widgetPoint, double factor) {
    if (!pinching_) {
        pinching_ = true;
        pinchCentre_ = toContent(widgetPoint);
        pinchHalf_ = kPinchStartHalf;
        advance();
        stage_.touch(1, TouchPhase::Began, pinchCentre_.x() - pinchHalf_, pinchCentre_.y());
        stage_.touch(2, TouchPhase::Began, pinchCentre_.x() + pinchHalf_, pinchCentre_.y());
        loop_.runDue();
    }
    pinchHalf_ = std::clamp(pinchHalf_ * factor, kPinchMinHalf, kPinchMaxHalf);
    advance();
    stage_.touch(1, TouchPhase::Moved, pinchCentre_.x() - pinchHalf_, pinchCentre_.y());
    stage_.touch(2, TouchPhase::Moved, pinchCentre_.x() + pinchHalf_, pinchCentre_.y());
    loop_.runDue();
    dirty_ = true;
    pinchEnd_.start(kPinchIdleMs);
}

void DesktopCanvas::endPinch() {
    pinchEnd_.stop();
    if (!pinching_) return;
    pinching_ = false;
    advance();
    stage_.touch(1, TouchPhase::Ended, pinchCentre_.x() - pinchHalf_, pinchCentre_.y());
    stage_.touch(2, TouchPhase::Ended, pinchCentre_.x() + pinchHalf_, pinchCentre_.y());
    loop_.runDue();
    dirty_ = true;
}

void DesktopCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        if (!screenRect().contains(event->position())) return;
        const QPointF at = toContent(event->position());
        WheelEvent wheel;
        wheel.x = at.x();
        wheel.y = at.y();
        if (!event->pixelDelta().isNull()) {
            // A touchpad: the content follows the fingers' pixels.
            const QPointF moved = toContent(event->position() + QPointF(event->pixelDelta()));
            wheel.dx = moved.x() - at.x();
            wheel.dy = moved.y() - at.y();
        } else {
            wheel.dx = event->angleDelta().x() / 120.0 * kWheelNotch;
            wheel.dy = event->angleDelta().y() / 120.0 * kWheelNotch;
            wheel.stepped = true;
        }
        if (wheel.dx == 0 && wheel.dy == 0) return;
        advance();
        stage_.wheel(wheel);
        loop_.runDue();
        dirty_ = true;
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    pinchStep(event->position(), std::pow(1.15, notches));
    event->accept();
}

void DesktopCanvas::handleTouch(QTouchEvent* event) {
    auto idFor = [this](int qtId) {
        auto it = touchIds_.find(qtId);
        if (it != touchIds_.end()) return it->second;
        // The lowest id not held by another finger, so the first finger is 0 like the mouse.
        int id = 0;
        auto taken = [this](int candidate) {
            for (auto& [q, ours] : touchIds_)
                if (ours == candidate) return true;
            return false;
        };
        while (taken(id)) ++id;
        touchIds_[qtId] = id;
        return id;
    };
    if (event->type() == QEvent::TouchCancel) {
        auto ids = touchIds_;
        touchIds_.clear();
        barTouches_.clear();
        advance();
        for (auto& [q, ours] : ids) stage_.touch(ours, TouchPhase::Cancelled, 0, 0);
        loop_.runDue();
        dirty_ = true;
        return;
    }
    for (const QEventPoint& point : event->points()) {
        TouchPhase phase;
        switch (point.state()) {
            case QEventPoint::Pressed:
                phase = TouchPhase::Began;
                break;
            case QEventPoint::Updated:
                phase = TouchPhase::Moved;
                break;
            case QEventPoint::Released:
                phase = TouchPhase::Ended;
                break;
            default:
                continue;  // stationary points send nothing
        }
        const QPointF at = mapFromGlobal(point.globalPosition());
        // A finger that comes down on a letterbox bar is no touch, for its whole life.
        if (phase == TouchPhase::Began && !touchIds_.count(point.id()) && !screenRect().contains(at)) {
            barTouches_.insert(point.id());
            continue;
        }
        if (barTouches_.count(point.id())) {
            if (phase == TouchPhase::Ended) barTouches_.erase(point.id());
            continue;
        }
        const int id = idFor(point.id());
        touch(id, phase, at);
        if (phase == TouchPhase::Ended) touchIds_.erase(point.id());
    }
}

bool DesktopCanvas::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touchEvent = static_cast<QTouchEvent*>(event);
            // A touchpad's fingers are not places on the screen: it moves the pointer, and its
            // pinches arrive as native gestures.
            if (touchEvent->device() && touchEvent->device()->type() == QInputDevice::DeviceType::TouchPad) {
                event->ignore();
                return false;
            }
            handleTouch(touchEvent);
            event->accept();
            return true;
        }
        case QEvent::NativeGesture: {
            auto* g = static_cast<QNativeGestureEvent*>(event);
            if (g->gestureType() == Qt::ZoomNativeGesture) {
                pinchStep(g->position(), std::max(0.2, 1.0 + g->value()));
                return true;
            }
            if (g->gestureType() == Qt::EndNativeGesture) {
                endPinch();
                return true;
            }
            return QWidget::event(event);
        }
        default:
            return QWidget::event(event);
    }
}

void DesktopCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier)) {
        if (!event->isAutoRepeat()) turn();
        return;
    }
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (!event->isAutoRepeat()) {
            advance();
            stage_.key(KeyEvent{"back", KeyEvent::Phase::Down});
            loop_.runDue();
            dirty_ = true;
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesktopCanvas::keyReleaseEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) && !event->isAutoRepeat()) {
        advance();
        stage_.key(KeyEvent{"back", KeyEvent::Phase::Up});
        loop_.runDue();
        dirty_ = true;
        return;
    }
    QWidget::keyReleaseEvent(event);
}

}  // namespace sw
