#pragma once
// Pan, zoom and fling: a picture that one finger drags, two fingers pinch, buttons zoom in
// steps and a flick sends gliding (the site map, the picture screen, the panorama). Plain
// arithmetic, fed by the screen's touch handlers and timers, so that every rule is tried by a
// table of cases:
//   ZoomFrame   the picture's scale and centre on its room, the clamp and the zoom steps;
//   TouchTable  the fingers down, in the order they came;
//   Pinch       whether a two-finger move zooms in or out;
//   Fling       the glide after a flick: its speed from the touch, slowing by a tenth a step.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/types.hpp"

namespace stenwald {

// A picture of natural size w x h at uniform scale s, centred at (x, y), in a room of W x H.
// Every change ends with the clamp of the frame's fit:
//   Cover    the picture always covers the room: at least the scale that covers it, no edge
//            inside the room; zoom steps zoom about the room's centre (the map);
//   Contain  at least the scale that fits the picture in the room, no edge inside the room
//            while it is larger, centred on an axis where it is smaller; a step in zooms the
//            scale alone, a step out clamps too (the picture screen).
// The largest scale is maxScale, or under Contain the fitted scale where that is larger (so a
// small picture stays fitted).
struct ZoomFrame {
    enum class Fit { Cover, Contain };

    Fit fit = Fit::Cover;
    double w = 1, h = 1, W = 720, H = 1280;
    double s = 1, x = 0, y = 0;
    double maxScale = 3;

    double minScale() const;
    double largestScale() const;
    void clamp();
    // One step in or out by factor f; nothing at the limit the step goes to. Under Cover the
    // centre moves by the full factor about the room's centre also when the scale is capped.
    void zoomIn(double f);
    void zoomOut(double f);
    // The smallest scale, centred in the room.
    void reset();
};

// The fingers down, in the order they began, each where it was seen last.
class TouchTable {
public:
    struct Touch {
        int id;
        double x, y;
    };
    // A finger down: added at the end. One already in the table stays where it is, moved to
    // (x, y) when `update`.
    void down(int id, double x, double y, bool update);
    // A finger moved: false (and nothing changes) for one that is not in the table, such as a
    // finger left down after a release emptied it.
    bool move(int id, double x, double y);
    void up(int id);
    void clear() { touches_.clear(); }
    std::size_t size() const { return touches_.size(); }
    bool empty() const { return touches_.empty(); }
    const Touch& operator[](std::size_t i) const { return touches_.at(i); }
    // The distance between the first two fingers (0 with fewer).
    double spread() const;

private:
    std::vector<Touch> touches_;
};

// A pinch: each two-finger move compares the fingers' distance with the last one measured.
struct Pinch {
    std::optional<double> last;  // the distance of the last move; none before the first
    bool pinching = false;       // a pinch is going on (a one-finger drag waits for its end)

    // A move with the fingers d apart: +1 zoom in (as far apart or farther), -1 zoom out, 0
    // for the first distance of the pinch. The pinch goes on until release().
    int step(double d);
    void release() {
        last.reset();
        pinching = false;
    }
};

// The glide after a flick, in room units per step.
struct Fling {
    double vx = 0, vy = 0;
    static constexpr double kDecay = 0.9, kStop = 0.1;

    // The speed of a touch that went (dx, dy) in dt ms: gain x units per ms; none for a touch
    // that ended in the millisecond it began (dt <= 0).
    void start(double dx, double dy, sw::Millis dt, double gain);
    void stop() { vx = vy = 0; }
    // One step: move(vx, vy), then both speeds slow by a tenth. False once both are below a
    // tenth of a unit (the glide is over).
    template <class Move>
    bool step(Move&& move) {
        move(vx, vy);
        vx *= kDecay;
        vy *= kDecay;
        return going();
    }
    bool going() const;
};

}  // namespace stenwald
