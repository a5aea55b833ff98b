/*
 * Computes where a picture lies in its room and how touches move it, with no drawing or timers of
 * its own. A zoom step changes the scale first and the centre after it, because the clamp's limits
 * follow from the new displayed size. The distance from TouchTable::spread() is what Pinch::step()
 * compares, and its sign tells which way to zoom.
 */
#include "kit/pan_zoom.hpp"

#include <algorithm>
#include <cmath>

namespace stenwald {

// A 1000 x 500 picture in a 720 x 1280 room has the ratios 0.72 and 2.56: Cover takes 2.56,
// Contain 0.72.
double ZoomFrame::minScale() const {
    return fit == Fit::Cover ? std::max(W / w, H / h) : std::min(W / w, H / h);
}

double ZoomFrame::largestScale() const {
    return fit == Fit::Cover ? maxScale : std::max(maxScale, minScale());
}

void ZoomFrame::clamp() {
    if (s < minScale()) s = minScale();
    const double dw = w * s, dh = h * s;
    // With W = 720 and dw = 1000, x stays within 220 to 500. With dw = 400 the limits cross and x
    // becomes 520 whatever it was; the Contain branch then takes off 160, which gives the middle,
    // 360.
    x = std::max(std::min(x, dw / 2), W - dw / 2);
    y = std::max(std::min(y, dh / 2), H - dh / 2);
    if (fit == Fit::Contain) {
        // Smaller than the room on an axis: centred on it.
        if (dw < W) x -= (W - dw) / 2;
        if (dh < H) y -= (H - dh) / 2;
    }
}

void ZoomFrame::zoomIn(double f) {
    if (fit == Fit::Contain) {
        if (s >= largestScale()) return;
        // Needs no clamp: a larger picture only widens the limits, so a centre already clamped
        // stays within them.
        s = std::min(s * f, largestScale());
        return;
    }
    if (s == maxScale) return;
    s = std::min(s * f, maxScale);
    // Multiplies the offset from the room's centre by f: with W = 720 and f = 1.5, x = 300 goes to
    // 270, from 60 off centre to 90.
    x -= (W / 2 - x) * (f - 1);
    y -= (H / 2 - y) * (f - 1);
    clamp();
}

void ZoomFrame::zoomOut(double f) {
    if (fit == Fit::Contain) {
        if (s <= minScale()) return;
        s = std::max(s / f, minScale());
        clamp();
        return;
    }
    if (s == minScale()) return;
    s = std::max(s / f, minScale());
    x += (W / 2 - x) * (f - 1);
    y += (H / 2 - y) * (f - 1);
    clamp();
}

void ZoomFrame::reset() {
    s = minScale();
    x = W / 2;
    y = H / 2;
}

void TouchTable::down(int id, double x, double y, bool update) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    if (it == touches_.end())
        touches_.push_back({id, x, y});
    else if (update)
        *it = {id, x, y};
}

bool TouchTable::move(int id, double x, double y) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    if (it == touches_.end()) return false;
    it->x = x;
    it->y = y;
    return true;
}

void TouchTable::up(int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    // Erasing keeps the order of the rest, so a third finger moves up into the pair that spread()
    // measures.
    if (it != touches_.end()) touches_.erase(it);
}

double TouchTable::spread() const {
    if (touches_.size() < 2) return 0;
    return std::hypot(touches_[0].x - touches_[1].x, touches_[0].y - touches_[1].y);
}

int Pinch::step(double d) {
    pinching = true;
    int zoom = 0;
    if (last) zoom = d < *last ? -1 : +1;
    last = d;
    return zoom;
}

void Fling::start(double dx, double dy, sw::Millis dt, double gain) {
    if (dt <= 0) {
        stop();
        return;
    }
    // 30 units in 60 ms with a gain of 10 give 5 units a step; slowing by a tenth each time, the
    // glide covers about 49 units.
    vx = dx / static_cast<double>(dt) * gain;
    vy = dy / static_cast<double>(dt) * gain;
}

bool Fling::going() const { return !(std::abs(vx) < kStop && std::abs(vy) < kStop); }

}  // namespace stenwald
