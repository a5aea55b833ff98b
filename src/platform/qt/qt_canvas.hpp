#pragma once
// The desktop window's canvas: a QWidget that paints the display graph at the display's
// refresh rate, advances the event loop to real time once per frame, and turns desktop
// input into the stage's input:
//   - the mouse is one finger (touch id 0); taps come from the stage;
//   - a touch screen gives real multi-touch (synthesized mouse events are dropped); a
//     touchpad's raw finger points are no touches (the pointer and gestures stand for it);
//   - Ctrl + wheel and touchpad pinches give a two-finger pinch around the pointer
//     (touch ids 1 and 2 moving apart or together); a plain wheel or a touchpad's
//     two-finger scroll is the stage's wheel event at the pointer (a notch kWheelNotch
//     units, stepped; a touchpad's pixels in content units, continuous);
//   - Escape is the back key ("back", down and up); Ctrl+R swaps the window's width and
//     height;
//   - a size change is an orientation change when the logical screen turns: 720 x 1280,
//     or 1280 x 720 while the window is wider than tall.
// The logical screen keeps its aspect: it is drawn at one scale on both axes, as large as
// fits, centred, with bars of the header's dark grey on the two sides left over
// (letterboxed). With setStretch(true) it is stretched on each axis to fill the widget
// instead (for trying phones of other shapes). A press or a finger that comes down on a bar
// is no touch; a touch that began on the screen follows the pointer onto the bars.
// Native widgets (text inputs, web pages) are children of the canvas, placed from content
// units through toWidget() and re-placed after every size change.

#include <QTimer>
#include <QTouchEvent>
#include <QWidget>
#include <map>
#include <set>

#include "platform/event_loop.hpp"
#include "platform/qt/qt_graphics.hpp"
#include "platform/stage.hpp"

namespace sw {

class DesktopCanvas : public QWidget {
public:
    // now gives the loop's real time in ms (the clock's monotonic time).
    DesktopCanvas(EventLoop& loop, Stage& stage, QtGraphics& graphics, std::function<Millis()> now);
    ~DesktopCanvas() override;

    // The logical screen for a window size: portrait 720 x 1280 unless wider than tall.
    static QSizeF logicalSizeFor(QSize window);

    // Stretch the logical screen over the whole widget (true) or letterbox it (the default).
    void setStretch(bool stretch);
    bool stretches() const { return stretch_; }
    // Where the logical screen is drawn, in widget pixels.
    QRectF screenRect() const;

    // Content units -> widget pixels and back.
    QRect toWidget(const Bounds& frame) const;
    QPointF toContent(QPointF widgetPoint) const;
    double pixelsPerUnitY() const;

    // Called after every change of the widget's size (overlays re-place themselves).
    Connection addGeometryListener(std::function<void()> listener);

    // Runs everything due up to now (timers, tweens, posted tasks).
    void advance();
    // One frame: advances the loop to the clock's time, runs the frame hook and asks for a
    // repaint when the picture may have changed. The frame timer calls it at the display's
    // rate; tests call it themselves, on a clock of their own.
    void frame();
    void startFrames();
    void stopFrames();
    int frameIntervalMs() const { return frameTimer_.interval(); }
    long framesPainted() const { return framesPainted_; }

    // Called once per frame after the loop advanced, before painting.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // Swaps the window's width and height (Ctrl+R).
    void turn();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void touch(int id, TouchPhase phase, QPointF widgetPoint);
    void pinchStep(QPointF widgetPoint, double factor);
    void endPinch();
    void handleTouch(QTouchEvent* event);
    void syncLogicalSize();

    EventLoop& loop_;
    Stage& stage_;
    QtGraphics& graphics_;
    std::function<Millis()> now_;
    QTimer frameTimer_;
    std::function<void()> frameHook_;
    long framesPainted_ = 0;
    bool dirty_ = true;
    bool stretch_ = false;
    Millis lastPaintAt_ = 0;
    bool mouseDown_ = false;
    QPointF lastMouse_;            // widget pixels
    std::map<int, int> touchIds_;  // Qt touch point id -> stage touch id
    std::set<int> barTouches_;     // Qt touch point ids that came down on a letterbox bar
    // Pinch: two fingers around a centre, half a distance apart (content units).
    bool pinching_ = false;
    QPointF pinchCentre_;
    double pinchHalf_ = 0;
    QTimer pinchEnd_;
    Signal<void()> geometryChanged_;
};

}  // namespace sw
