/*
 * Drives the app with random input, checks it after each event and turns a failure into a replay
 * script that is as short as can be found. EventMaker writes driver command lines from a seed and
 * the app's present state, runMonkey executes them, and MonkeyChecker then tests the screens, the
 * stage and what released views have left behind. When a check fails, the recorded lines are
 * replayed on fresh apps with events left out; after a crash, handlers save the script and each
 * shortened script runs in a process of its own. The soak opens the registered screens round after
 * round on one app and compares counts and memory. A checker registers itself with its driver's
 * screen manager, so the driver must outlive it.
 */
#include "platform/headless/monkey.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "platform/headless/headless_platform.hpp"
#include "platform/numbers.hpp"

// Where the sanitizers are linked in, they call this back before they end the process.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace sw {

// Takes the second field of statm, the resident pages, and multiplies it by the page size in KiB:
// 25000 pages of 4096 bytes give 100000. Returns 0 when the file cannot be read, so two failed
// readings compare as equal in the soak.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

namespace {

// Visits a tree front to back (the order of touch dispatch).
void visitFrontToBack(DisplayObject& object, const std::function<void(DisplayObject&)>& visit) {
    // Children are walked from the last index down and before their group, because a later child
    // lies in front of an earlier one and a group lies behind its children. The index is unsigned,
    // so it is tested before it is decremented and an empty group ends the loop at once.
    if (Group* group = object.asGroup())
        for (std::size_t i = group->numChildren(); i-- > 0;) visitFrontToBack(*group->child(i), visit);
    visit(object);
}

// Lists the object and then its descendants as weak pointers. Owning pointers would keep a
// released view alive and make the checker report its own list as the leak.
void collectTree(const DisplayObjectPtr& object, std::vector<std::weak_ptr<DisplayObject>>& out) {
    out.push_back(object);
    if (Group* group = object->asGroup())
        for (std::size_t i = 0; i < group->numChildren(); ++i) collectTree(group->child(i), out);
}

// The centre of an object's displayed bounds when a finger can reach it there: on the screen
// and inside every clipping container around it (what the driver's tap by selector asks).
std::optional<Point> reachableCentre(const DisplayObject& object, const Stage& stage) {
    if (!object.isHitTestable()) return std::nullopt;
    const Bounds b = object.contentBounds();
    const double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    // The condition is written as a negated "inside" test so that a centre that is not a number is
    // refused too: every comparison with NaN is false. A centre exactly on an edge counts as on
    // the screen.
    if (!(x >= 0 && y >= 0 && x <= stage.contentWidth() && y <= stage.contentHeight())) return std::nullopt;
    // Walks up to the root, since any clipping ancestor can hide the point. The qualified call
    // runs the base class's hit test on the box itself and bypasses an override in a derived
    // class. What lies in front of the object is not considered, so a tap there may reach another
    // object.
    for (const Group* p = object.parent(); p; p = p->parent())
        if (auto* box = dynamic_cast<const Container*>(p);
            box && box->clip && !box->DisplayObject::hitTest(x, y))
            return std::nullopt;
    return Point{x, y};
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The checker

MonkeyChecker::MonkeyChecker(Driver& driver) : driver_(driver) {
    // On each release the observer notes the view's scope and weak pointers to the whole tree
    // while the tree still exists. check() later looks for timers, tweens and listeners by scope
    // and for surviving objects by pointer.
    driver_.headless().screens().setReleaseObserver(
        [this](const std::string& name, const std::string& scope, const GroupPtr& view) {
            releasedScopes_.insert(scope);
            std::vector<std::weak_ptr<DisplayObject>> objects;
            collectTree(view, objects);
            for (auto& o : objects) releasedObjects_.emplace_back(name, std::move(o));
        });
}

// The observer holds this, so it has to be taken off before the checker goes. The screen manager
// is reached through the driver, which is why callers declare the Driver first and the checker
// after it.
MonkeyChecker::~MonkeyChecker() { driver_.headless().screens().setReleaseObserver(nullptr); }

// Returns the first broken rule, or an empty string when all hold. The word before the colon is
// the failure's kind, which shrinking compares through failureKind, so a new message needs such a
// prefix. It keeps state between calls: the console position, the start of a transition and the
// released views.
std::string MonkeyChecker::check() {
    auto& h = driver_.headless();
    auto& screens = h.screens();

    // The guard logged nothing.
    const auto& lines = h.console().lines;
    // Reads only the lines added since the last check. The index is also moved past a reported
    // line, so a following check goes on behind it and does not report it again.
    for (; consoleSeen_ < lines.size(); ++consoleSeen_)
        if (lines[consoleSeen_].rfind("Error:", 0) == 0) return "guard: " + lines[consoleSeen_++];

    // One current screen.
    const std::string current = screens.currentName();
    const bool moving = screens.inTransition();
    if (moving) {
        // The time is loop time, taken at the first check that sees a transition. If that is at
        // 2000 ms, a check at 12000 still passes and one at 12001 fails.
        if (!transitionSince_) transitionSince_ = h.loop().now();
        if (h.loop().now() - *transitionSince_ > 10000) return "screen: a transition has run for over 10 s";
    } else {
        transitionSince_.reset();
        if (h.stage().inputBlocked()) return "input: blocked while no transition runs";
    }
    // An app that is just starting has no current screen while its first transition runs. The
    // remaining checks need a current view, so they are left out until there is one.
    if (current.empty() && moving) return {};  // the first screen is arriving
    if (current.empty()) return "screen: no current screen";
    if (!screens.isRegistered(current)) return "screen: current screen '" + current + "' is not registered";
    const GroupPtr currentView = screens.view(current);
    if (!currentView) return "screen: the current screen '" + current + "' has no view";
    // Counts the registered screens' views that sit directly under the stage root. At rest that
    // must be exactly one, the current one; during a transition the leaving view may be there as
    // well, making two.
    std::size_t viewsOnStage = 0;
    bool currentOnStage = false;
    for (const auto& name : screens.registeredNames()) {
        GroupPtr view = screens.view(name);
        if (view && view->parent() == &h.stage().root()) {
            ++viewsOnStage;
            currentOnStage = currentOnStage || view == currentView;
        }
    }
    if (!currentOnStage) return "screen: the view of '" + current + "' is not on the stage";
    if (viewsOnStage != 1 && !(moving && viewsOnStage == 2))
        return "screen: " + std::to_string(viewsOnStage) + " screen views on the stage" +
               (moving ? " during a transition" : "");

    // Nothing of a released view is live.
    std::set<std::string> live;
    // Scopes of views that exist now. A scope can be in the released set and belong to a current
    // view again, and what runs under it is then legitimate, so the three searches below leave
    // these scopes out.
    for (const auto& name : screens.registeredNames())
        if (std::string s = screens.viewScope(name); !s.empty()) live.insert(s);
    for (const auto& [scope, counts] : h.loop().countsByScope()) {
        if (!releasedScopes_.count(scope) || live.count(scope)) continue;
        if (counts.timers || counts.tweens)
            return "released: " + std::to_string(counts.timers) + " timer(s) and " +
                   std::to_string(counts.tweens) + " tween(s) of released view " + scope + " are live";
    }
    for (const auto& [scope, count] : h.stage().listenerCountsByScope())
        if (count && releasedScopes_.count(scope) && !live.count(scope))
            return "released: " + std::to_string(count) + " key/orientation listener(s) of released view " +
                   scope + " are connected";
    // The walk cannot be stopped from inside the visitor, so once a stray listener is found the
    // remaining visits return at once and the first finding is the one reported.
    std::string stray;
    visitFrontToBack(h.stage().root(), [&](DisplayObject& o) {
        if (!stray.empty()) return;
        for (const auto& scope : o.listenerScopes())
            if (releasedScopes_.count(scope) && !live.count(scope))
                stray = "released: a listener of released view " + scope + " is on a " + o.typeName() +
                        (o.name.empty() ? "" : " '" + o.name + "'") + " on the stage";
    });
    if (!stray.empty()) return stray;
    // A released view's objects should have no owner left by now. A weak pointer that can still be
    // locked means something, such as a captured callback, holds the object.
    for (const auto& [name, weak] : releasedObjects_)
        if (auto object = weak.lock())
            return "released: a " + object->typeName() +
                   (object->name.empty() ? "" : " '" + object->name + "'") + " of a released view of '" +
                   name + "' is still alive";
    // Reached only when all the listed objects are gone, so the list does not grow over a long
    // run. The released scopes are kept, because a timer or listener could still turn up under an
    // old scope much later.
    releasedObjects_.clear();
    return {};
}

// ---------------------------------------------------------------------------------------
// The monkey's events

namespace {

// Turns random numbers into driver command lines. All draws come from one generator, so adding,
// removing or moving a draw changes what a given seed produces from there on. Replay scripts hold
// the finished lines and do not depend on this. setup() comes first, because it sets the time that
// weatherBody() uses.
class EventMaker {
public:
    EventMaker(std::uint64_t seed, Driver& driver, std::string resources)
        : rng_(seed), driver_(driver), resources_(std::move(resources)) {}

    // The lines before start: time, platform, orientation, documents, services.
    std::vector<std::string> setup() {
        std::vector<std::string> lines;
        // Days stop at 28 so that the date exists in any month, February included.
        const int month = pick(1, 12), day = pick(1, 28), hour = pick(0, 23);
        char now[32];
        std::snprintf(now, sizeof now, "%04d-%02d-%02dT%02d:%02d:00", pick(2024, 2027), month, day, hour,
                      pick(0, 59));
        lines.push_back(std::string("now ") + now);
        // The start time as Unix seconds, the base for the weather replies' times. It stays at the
        // start time while the app's clock moves on.
        nowSeconds_ = parseIsoLocal(now).value_or(0);
        // Android stands twice among the four entries, so it gets half of the runs.
        static const char* platforms[] = {"Android", "Android", "iPhone OS", "Linux"};
        lines.push_back(std::string("platform ") + platforms[pick(0, 3)]);
        if (chance(0.3)) lines.push_back("size 1280 720");
        // The settings file: none, each transition the settings screen offers, or damaged.
        switch (pick(0, 5)) {
            case 0:
                break;
            case 1:
                lines.push_back(
                    R"(put ustawienia.json {"language":"en","AnimationTime":400,"AnimationType":"zoomInOutFade"})");
                break;
            case 2:
                lines.push_back(
                    R"(put ustawienia.json {"language":"pl","AnimationTime":400,"AnimationType":"flipFadeOutIn"})");
                break;
            case 3:
                lines.push_back(
                    R"(put ustawienia.json {"language":"en","AnimationTime":0,"AnimationType":"zoomInOutFade"})");
                break;
            case 4:
                // Well-formed JSON whose values have the wrong types: a number for the language, a
                // string for the time and an array for the transition.
                lines.push_back(
                    R"(put ustawienia.json {"language":7,"AnimationTime":"x","AnimationType":[1]})");
                break;
            default:
                // JSON cut off before its closing brace, as a half-written file would be.
                lines.push_back("put ustawienia.json {\"language\":\"pl\",\"AnimationTime\":400");
                break;
        }
        if (chance(0.3)) lines.push_back("put pogoda_pl.txt " + weatherBody());
        if (chance(0.2)) lines.push_back("online no");
        // This has to be the last setup line: the lines before it prepare what the app finds when
        // it starts, and shrinkByProcess takes everything up to it as the part that is not
        // shortened.
        lines.push_back("start");
        return lines;
    }

    // One event: its kind and its lines.
    std::pair<std::string, std::vector<std::string>> next() {
        auto& h = driver_.headless();
        // The addresses are read at the first event, when the setup lines have run, and then kept.
        // They are the prefixes under which the http lines script their replies.
        if (apiBase_.empty()) {
            apiBase_ = h.config().get("weather.apiBase");
            iconBase_ = h.config().get("weather.iconBase");
        }
        // Alerts and inputs first when they are there: a visitor answers what is asked.
        if (!h.alerts().open().empty() && chance(0.5)) {
            // The open alerts are listed back to front, so the last one is the front alert that a
            // press reaches. Buttons count from 1. An alert without buttons cannot be answered and
            // falls through to the other events.
            const int buttons = int(h.alerts().open().back().buttons.size());
            if (buttons > 0) return {"alert", {"alert " + std::to_string(pick(1, buttons))}};
        }
        // The bounds are running totals out of 1000, so they must stay in ascending order. A roll
        // of 405 is past 400 and below 500 and gives a drag, which thus has a weight of 100. The
        // rolls from 960 up are taps on objects again, bringing those to 370.
        const int roll = pick(0, 999);
        if (roll < 330) return tapObject();
        if (roll < 400) return {"tap-point", {"tap " + coord(true) + " " + coord(false)}};
        if (roll < 500) return drag();
        if (roll < 540) return multiTouch();
        if (roll < 560) return rawTouch();
        if (roll < 640) return {"back", {"back"}};
        if (roll < 670) return {"rotate", {"rotate"}};
        if (roll < 760) return waitEvent();
        if (roll < 800) return location();
        if (roll < 830) return bridge();
        if (roll < 900) return http();
        if (roll < 915) return {"http-fail", {"http-fail " + (chance(0.5) ? apiBase_ : iconBase_)}};
        if (roll < 930) return {"online", {std::string("online ") + (chance(0.7) ? "yes" : "no")}};
        if (roll < 960) return typeText();
        return tapObject();
    }

private:
    // Both ends are included, and low must not exceed high. Callers that index an array therefore
    // pass its size less one and make sure that it is not empty.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    std::string coord(bool horizontal) {
        const Stage& s = driver_.headless().stage();
        const double extent = horizontal ? s.contentWidth() : s.contentHeight();
        // Three in a hundred coordinates come from a range widened by 50 on both sides: for a
        // width of 720 that is -50 to 770. Most of these still fall on the screen, and the rest
        // test touches outside it.
        if (chance(0.03)) return std::to_string(pick(-50, int(extent) + 50));  // just off the screen
        return std::to_string(pick(0, int(extent)));
    }

    // Objects a finger can reach that listen for touches or taps, and their centres.
    std::vector<Point> targets() {
        // Built anew for each event, because the objects and their places change with what the app
        // does. The order is front to back, but callers pick from it at random.
        std::vector<Point> out;
        const Stage& stage = driver_.headless().stage();
        visitFrontToBack(driver_.headless().stage().root(), [&](DisplayObject& o) {
            if (!o.hasTapListeners() && !o.hasTouchListeners()) return;
            if (auto c = reachableCentre(o, stage)) out.push_back(*c);
        });
        return out;
    }

    // Cuts the fraction off, so the lines carry whole numbers: 359.9 becomes 359. The cut is
    // towards zero, so -0.5 becomes 0.
    static std::string at(Point p) { return std::to_string(long(p.x)) + " " + std::to_string(long(p.y)); }

    std::pair<std::string, std::vector<std::string>> tapObject() {
        auto t = targets();
        // With nothing to aim at, as on a screen without listeners, the event becomes a tap at a
        // random point and is counted under that kind.
        if (t.empty()) return {"tap-point", {"tap " + coord(true) + " " + coord(false)}};
        return {"tap", {"tap " + at(t[std::size_t(pick(0, int(t.size()) - 1))])}};
    }

    std::pair<std::string, std::vector<std::string>> drag() {
        auto t = targets();
        Point from{double(std::stol(coord(true))), double(std::stol(coord(false)))};
        if (!t.empty() && chance(0.6)) from = t[std::size_t(pick(0, int(t.size()) - 1))];
        // The end may lie far off the screen, which is intended. Of all drags 30% become vertical,
        // 30% of the remaining 70% (21%) horizontal, and 49% keep this free direction.
        Point to{from.x + pick(-700, 700), from.y + pick(-900, 900)};
        if (chance(0.3))
            to = {from.x, from.y + pick(-1200, 1200)};  // a vertical scroll
        else if (chance(0.3))
            to = {from.x + pick(-900, 900), from.y};               // a horizontal swipe
        // Up to 40 ms the move is quick enough for a fling; longer times give a drag that the app
        // can follow. A time of 0 is possible.
        const int ms = chance(0.3) ? pick(0, 40) : pick(40, 900);  // a fling or a slow drag
        return {"drag", {"drag " + at(from) + " " + at(to) + " " + std::to_string(ms)}};
    }

    // Two or three fingers: a pinch (apart or together) or fingers moving their own ways,
    // ended or cancelled.
    std::pair<std::string, std::vector<std::string>> multiTouch() {
        const int fingers = chance(0.8) ? 2 : 3;
        // Keeps the centre 100 away from the edges: 100 to 620 for a width of 720. The stage must
        // be at least 200 in both directions, or the range passed to pick would be reversed.
        const double cx = pick(100, int(driver_.headless().stage().contentWidth()) - 100);
        const double cy = pick(100, int(driver_.headless().stage().contentHeight()) - 100);
        const bool pinch = chance(0.7);
        // The distances of the fingers from the centre at the start and at the end, in content
        // units. A larger second value spreads the fingers and a smaller one brings them together.
        const double from = pick(10, 200), to = pick(10, 400);
        std::vector<std::string> lines;
        std::vector<Point> start(static_cast<std::size_t>(fingers)), end(static_cast<std::size_t>(fingers));
        for (int f = 0; f < fingers; ++f) {
            // Spreads the fingers evenly round the circle. Two fingers stand at 0.3 and about 3.44
            // radians, opposite each other; the 0.3 keeps them off the exact horizontal.
            const double angle = 6.2831853 * f / fingers + 0.3;
            start[std::size_t(f)] = {cx + from * std::cos(angle), cy + from * std::sin(angle)};
            end[std::size_t(f)] = pinch ? Point{cx + to * std::cos(angle), cy + to * std::sin(angle)}
                                        : Point{start[std::size_t(f)].x + pick(-300, 300),
                                                start[std::size_t(f)].y + pick(-300, 300)};
            lines.push_back("touch " + std::to_string(f) + " began " + at(start[std::size_t(f)]));
        }
        // The fingers move in equal steps along straight lines, all of them once per step. From x
        // 100 to 200 in 4 steps they report 125, 150, 175 and 200, so the last move is at the end
        // point.
        const int steps = pick(1, 12);
        for (int s = 1; s <= steps; ++s) {
            lines.push_back("wait " + std::to_string(pick(5, 30)));
            const double k = double(s) / steps;
            for (int f = 0; f < fingers; ++f) {
                const Point a = start[std::size_t(f)], b = end[std::size_t(f)];
                lines.push_back("touch " + std::to_string(f) + " moved " +
                                at({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}));
            }
        }
        // Drawn once for the gesture, so its fingers all end or are all cancelled.
        const bool cancel = chance(0.15);
        for (int f = 0; f < fingers; ++f)
            lines.push_back("touch " + std::to_string(f) + (cancel ? " cancelled " : " ended ") +
                            at(end[std::size_t(f)]));
        return {pinch ? "pinch" : "multi-touch", lines};
    }

    // One raw touch phase, in any order a backend might deliver it.
    std::pair<std::string, std::vector<std::string>> rawTouch() {
        // Phases come without regard to what went before: a move or an end for a finger that is
        // not down, or a second begin. A finger put down here may stay down through later events,
        // as nothing here pairs it with an end.
        static const char* phases[] = {"began", "moved", "ended", "cancelled"};
        return {"raw-touch",
                {"touch " + std::to_string(pick(0, 3)) + " " + phases[pick(0, 3)] + " " + coord(true) + " " +
                 coord(false)}};
    }

    std::pair<std::string, std::vector<std::string>> waitEvent() {
        // A later draw replaces an earlier one. About 2% of the waits last from a minute to an
        // hour, nearly 10% from 1.5 to 15 seconds, and the others at most 1.5 seconds.
        int ms = pick(0, 1500);
        if (chance(0.1)) ms = pick(1500, 15000);
        if (chance(0.02)) ms = pick(60000, 3600000);  // the weather's refresh, a pocket
        return {"wait", {"wait " + std::to_string(ms)}};
    }

    std::pair<std::string, std::vector<std::string>> location() {
        if (chance(0.15)) return {"location-error", {"location-error"}};
        double lat, lon;
        const int where = pick(0, 9);
        if (where < 7) {  // about the park
            // Steps of 0.00001 degree from the lower corner: a draw of 4000 gives latitude 52.32.
            // The range ends at 52.36 for latitude and 19.82 for longitude.
            lat = 52.28 + pick(0, 8000) / 100000.0;
            lon = 19.70 + pick(0, 12000) / 100000.0;
        } else if (where < 9) {  // anywhere
            lat = pick(-9000, 9000) / 100.0;
            lon = pick(-18000, 18000) / 100.0;
        } else {  // the ends of the range
            // The exact limits of both coordinates, where distance and map arithmetic is most
            // likely to meet a special case.
            lat = chance(0.5) ? 90 : -90;
            lon = chance(0.5) ? 180 : -180;
        }
        // A decimal point whatever the process's locale is: the driver reads one.
        return {"location", {"location " + formatFixed(lat, 6) + " " + formatFixed(lon, 6)}};
    }

    std::pair<std::string, std::vector<std::string>> bridge() {
        // The first seven cases, a tenth each, cover a missing bridge, single digits and reports
        // that are not the expected list. The other three tenths give a well-formed list.
        switch (pick(0, 9)) {
            case 0:
                return {"bridge", {"bridge none"}};
            case 1:
                return {"bridge", {"bridge 0"}};
            case 2:
                return {"bridge", {"bridge 1"}};
            case 3:
                return {"bridge", {"bridge 2"}};
            case 4:
                return {"bridge", {"bridge {{{ not json"}};
            case 5:
                return {"bridge", {"bridge null"}};
            case 6:
                return {"bridge", {R"(bridge [{"nazwaPunktu":7},{"rssi":"x"},"STW-C01",null,[]])"}};
            default: {
                std::string list = "[";
                // None to four entries, so the list may be empty. The names are drawn
                // independently, so the same point can occur twice with different strengths.
                const int n = pick(0, 4);
                for (int i = 0; i < n; ++i)
                    list += (i ? "," : "") + std::string("{\"nazwaPunktu\":\"STW-C0") +
                            std::to_string(pick(0, 9)) + "\",\"rssi\":" + std::to_string(pick(-100, -30)) +
                            "}";
                return {"bridge", {"bridge " + list + "]"}};
            }
        }
    }

    // A reply of the weather service, as its documentation shows it, with the values varied.
    std::string weatherBody() {
        // The first five have the form of two digits and a letter; the others are an unlisted
        // name, an empty one and two with path separators, to show what the app makes of an icon
        // name that it cannot use.
        static const char* icons[] = {"01d", "02n", "10d", "13n", "50d", "99x", "", "../../x", "a/b"};
        // Four in five replies are dated within the two hours before the run's start time. The
        // others lie anywhere from -1 to 2000000000, so the app also gets very old and future
        // data.
        const long dt = chance(0.8) ? nowSeconds_ - pick(0, 7200) : long(pick(-1, 2000000000));
        // The text is cut at 511 characters. The template with its longest values fits; whoever
        // lengthens it must enlarge the buffer too, or the JSON loses its end.
        char buf[512];
        std::snprintf(
            buf, sizeof buf,
            R"({"coord":{"lon":19.76,"lat":52.32},"weather":[{"id":800,"main":"Clear","description":"%s","icon":"%s"}],"base":"stations","main":{"temp":%d.%d,"feels_like":20.9,"pressure":1015,"humidity":48},"visibility":10000,"wind":{"speed":3.1,"deg":250},"dt":%ld,"sys":{"country":"PL","sunrise":1719973510,"sunset":1720033310},"timezone":7200,"id":3093133,"name":"Dravno","cod":200})",
            chance(0.5) ? "bezchmurnie" : "clear sky with a very long description of the sky above the park",
            icons[pick(0, 8)], pick(-40, 45), pick(0, 9), dt);
        return buf;
    }

    std::pair<std::string, std::vector<std::string>> http() {
        // Four of the eleven entries are 200. The status is drawn apart from the body, so an error
        // status may come with a good weather reply and a 200 with a useless one.
        static const int statuses[] = {200, 200, 200, 200, 204, 301, 401, 404, 429, 500, 503};
        const std::string status = std::to_string(statuses[pick(0, 10)]);
        if (chance(0.3)) {  // icons: real pictures, a picture of another shape, not a picture
            static const char* files[] = {"01d.png", "10n.png", "obrazki/banMorw.png", "galeria/c01.jpg",
                                          "config.json"};
            // The body is named by its path in the resources folder, so a replay script with such
            // a line needs that folder in the same place.
            return {"http-icon",
                    {"http " + iconBase_ + " " + status + " @" + resources_ + "/" + files[pick(0, 4)]}};
        }
        std::string body;
        // Eight of the twelve cases give one special body each; the remaining four share the
        // ordinary weather reply, a third of the non-icon events.
        switch (pick(0, 11)) {
            case 0:
                body = "";
                break;
            case 1:
                body = "<html>Service unavailable</html>";
                break;
            case 2:
                body = R"({"cod":401,"message":"Invalid API key."})";
                break;
            case 3:
                body = R"({"dt":"soon","weather":{},"main":[]})";
                break;
            case 4:
                body = R"({"dt":1e300,"weather":[{"icon":7,"description":null}],"main":{"temp":"warm"}})";
                break;
            case 5:
                // A hundred arrays inside one another, to exercise the depth that the JSON parser
                // goes to.
                body = std::string(100, '[') + std::string(100, ']');
                break;
            case 6:
                body = std::string(300 * 1024, 'x');
                break;  // over the size limit
            case 7:
                body = "[1,2,3]";
                break;
            default:
                body = weatherBody();
                break;
        }
        return {"http", {"http " + apiBase_ + " " + status + " " + body}};
    }

    std::pair<std::string, std::vector<std::string>> typeText() {
        auto inputs = driver_.headless().textInputs().live();
        // Only inputs that are on the screen and still held by the app can be typed into; without
        // one the event becomes a tap.
        if (inputs.empty()) return tapObject();
        static const char* texts[] = {"Jan Kowalski",
                                      "",
                                      "ąęłńóśźż ĄĘŁŃÓŚŹŻ",
                                      "a@b.c\r\nBcc: x@y.z",
                                      "%0D%0ATo:%20evil@example.com",
                                      "12",
                                      "\t <b>bold</b> & \"quotes\""};
        std::string text = texts[pick(0, 6)];
        // One text in ten is replaced by 200 to 3000 equal letters, to go past the length that an
        // input accepts.
        if (chance(0.1)) text = std::string(std::size_t(pick(200, 3000)), 'W');
        return {"type", {"type " + inputs[std::size_t(pick(0, int(inputs.size()) - 1))]->name + " " + text}};
    }

    std::mt19937_64 rng_;
    Driver& driver_;
    std::string resources_;
    std::string apiBase_, iconBase_;
    long nowSeconds_ = 0;
};

// What the crash handlers need to report a run that ends the process.
struct CrashReport {
    std::uint64_t seed = 0;
    long event = 0;
    // Borrowed pointers to vectors local to runMonkey. They are filled as the run goes on, so the
    // handler sees the events up to the moment of the crash.
    const std::vector<std::string>* setup = nullptr;
    const std::vector<std::vector<std::string>>* events = nullptr;
    std::string file;
};
// Null outside the recorded run of runMonkey, and the handlers then write nothing. It has to be
// cleared before the report that it points to goes out of scope.
CrashReport* g_crash = nullptr;

void writeCrashReplay() {
    CrashReport* c = g_crash;
    if (!c || !c->setup || !c->events) return;
    // A crash can come here twice, first through the sanitizer's callback and then through the
    // signal that ends the process. Clearing the pointer first makes the second call return at
    // once.
    g_crash = nullptr;  // once
    if (FILE* f = std::fopen(c->file.c_str(), "w")) {
        std::fprintf(f,
                     "# monkey seed %llu: the process ended at event %ld (not shrunk: run stenwald --monkey "
                     "--shrink %s)\n",
                     static_cast<unsigned long long>(c->seed), c->event, c->file.c_str());
        for (const auto& l : *c->setup) std::fprintf(f, "%s\n", l.c_str());
        for (const auto& e : *c->events)
            for (const auto& l : e) std::fprintf(f, "%s\n", l.c_str());
        std::fclose(f);
    }
    std::fprintf(stderr, "monkey: seed %llu: crashed at event %ld; replay script: %s\n",
                 static_cast<unsigned long long>(c->seed), c->event, c->file.c_str());
}

void onFatalSignal(int sig) {
    writeCrashReplay();
    // With the default action restored, raising the signal again ends the process the way the
    // original fault would have, so the parent still sees a crash and not a normal exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Runs setup and events on a fresh app under the checker. Returns the failing event (from 1)
// and message; nullopt when it passes. Throws DriverError when a line cannot be carried out.
std::optional<std::pair<long, std::string>> replayEvents(
    const AppHooks& hooks, const DriverOptions& options, const std::vector<std::string>& setup,
    const std::vector<std::vector<std::string>>& events) {
    // A new driver for each replay, so that nothing is carried over from an earlier candidate.
    // Failures right after the setup are numbered 0; one after events[2] is numbered 3.
    Driver driver(hooks, options);
    MonkeyChecker checker(driver);
    for (const auto& line : setup) driver.runCommand(line);
    if (std::string f = checker.check(); !f.empty()) return std::make_pair(0L, f);
    for (std::size_t i = 0; i < events.size(); ++i) {
        for (const auto& line : events[i]) driver.runCommand(line);
        if (std::string f = checker.check(); !f.empty()) return std::make_pair(long(i + 1), f);
    }
    return std::nullopt;
}

// Gives "released" for "released: 2 timer(s) ...". A message without a colon is its own kind,
// since the search then yields the whole string.
std::string failureKind(const std::string& message) { return message.substr(0, message.find(':')); }

using Events = std::vector<std::vector<std::string>>;

// Drops events while `fails` still holds for the rest: halves, then quarters ... then single
// events (ddmin), with at most maxTries calls of `fails` (which may cut the candidate it is
// given). Returns the number of calls.
int dropWhileFailing(Events& events, int maxTries, const std::function<bool(Events&)>& fails) {
    // Suppose only event 6 of 8 matters. Chunks of 4 drop 1 to 4, chunks of 2 then drop 7 and 8,
    // and single events drop 5. Trying to leave out 6 itself does not fail, so 6 stays.
    int tries = 0;
    std::size_t chunk = std::max<std::size_t>(1, events.size() / 2);
    while (tries < maxTries && !events.empty()) {
        bool dropped = false;
        for (std::size_t start = 0; start < events.size() && tries < maxTries;) {
            Events candidate;
            for (std::size_t i = 0; i < events.size(); ++i)
                if (i < start || i >= start + chunk) candidate.push_back(events[i]);
            ++tries;
            if (fails(candidate)) {
                // start is not moved here: the events behind the dropped chunk have slid into its
                // place and are tried next. Only a chunk that is needed is stepped over.
                events = std::move(candidate);
                dropped = true;
            } else {
                start += chunk;
            }
        }
        // A pass that dropped something is repeated with the same chunk size, because an event may
        // become needless once others are gone. The search ends when no single event can be left
        // out, or when the tries are used up.
        if (chunk == 1 && !dropped) break;
        if (!dropped) chunk = std::max<std::size_t>(1, chunk / 2);
    }
    return tries;
}

// Drops events while the run still fails the same way, in at most maxRuns replays.
Events shrink(const AppHooks& hooks, const DriverOptions& options, const std::vector<std::string>& setup,
              Events events, const std::string& kind, int maxRuns) {
    // Only the kind has to match, because counts and object names in the message can change as
    // events go. Without the comparison the search could wander off to a different failure.
    auto fails = [&](Events& candidate) {
        try {
            auto r = replayEvents(hooks, options, setup, candidate);
            if (!r || failureKind(r->second) != kind) return false;
            // The failing event's number is also the number of events needed to reach it. A
            // failure at 0 comes right after the setup and empties the list.
            candidate.resize(std::size_t(std::max<long>(r->first, 0)));  // nothing after the failure
            return true;
        } catch (const std::exception&) {
            return false;  // a line that cannot be carried out without the dropped ones
        }
    };
    dropWhileFailing(events, maxRuns, fails);
    return events;
}

}  // namespace

MonkeyResult runMonkey(const AppHooks& hooks, const MonkeyOptions& options, std::ostream& log) {
    MonkeyResult result;
    result.replayFile = options.replayFile.empty() ? "monkey-" + std::to_string(options.seed) + ".script"
                                                   : options.replayFile;
    std::vector<std::string> setup;
    std::vector<std::vector<std::string>> events;
    std::string failure;
    long failedAt = 0;

    // The values follow the order of CrashReport's fields. The vectors are declared above it, so
    // the pointers stay valid as long as the report does.
    CrashReport crash{options.seed, 0, &setup, &events, result.replayFile};
    g_crash = &crash;
    // The symbol is weak, so its address is null in a build without sanitizers and the call is
    // left out.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCrashReplay);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);
    {
        // The block ends the app before the handlers are taken off, so a crash while the driver is
        // destroyed is still reported. It also makes sure that this app is gone before shrinking
        // starts others.
        Driver driver(hooks, options.driver);
        MonkeyChecker checker(driver);
        EventMaker maker(options.seed, driver, driver.headless().resourcesDir());
        try {
            // Stored before the first line is run, so a crash during the setup already has the
            // whole setup in its report.
            setup = maker.setup();
            for (const auto& line : setup) driver.runCommand(line);
            result.commands += long(setup.size());
            failure = checker.check();
            for (long i = 0; failure.empty() && i < options.events; ++i) {
                crash.event = i + 1;
                auto [kind, lines] = maker.next();
                // Recorded before its lines are run: if the event ends the process, the saved
                // script must contain it.
                events.push_back(lines);
                for (const auto& line : lines) driver.runCommand(line);
                result.commands += long(lines.size());
                ++result.kinds[kind];
                ++result.events;
                if (!driver.screen().empty()) result.screens.insert(driver.screen());
                failure = checker.check();
                if (!failure.empty()) failedAt = i + 1;
            }
        } catch (const std::exception& e) {
            // The monkey makes only lines that can be carried out: one that cannot is a fault
            // of the app's state (a control that says it is there and is not) or of the monkey.
            failure = std::string("driver: ") + e.what();
            // The count of recorded events is the number of the one being carried out, as it was
            // added before its lines ran. During the setup it is 0.
            failedAt = long(events.size());
        }
    }
    g_crash = nullptr;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);

    if (failure.empty()) return result;
    result.failed = true;
    result.failedEvent = failedAt;
    result.failure = failure;
    log << "monkey: seed " << options.seed << ": event " << failedAt << ": " << failure << std::endl;
    // A driver failure is left as it is: the test used for shrinking counts an exception as not
    // failing, so no shorter candidate could ever be accepted.
    if (options.shrink && failureKind(failure) != "driver") {
        events = shrink(hooks, options.driver, setup, std::move(events), failureKind(failure),
                        options.maxShrinkRuns);
    }
    result.replayEvents = long(events.size());
    std::ofstream out(result.replayFile, std::ios::trunc);
    // The notes begin with a hash sign, by which shrinkByProcess tells them from commands. The
    // event number is that of the original run and not a position in the shortened script.
    out << "# monkey seed " << options.seed << ", event " << failedAt << ": " << failure << "\n";
    out << "# shortest replay found: " << events.size() << " event(s); run: stenwald --monkey --replay "
        << result.replayFile << "\n";
    out << joinLines(setup);
    for (const auto& e : events) out << joinLines(e);
    log << "monkey: replay script (" << events.size() << " events): " << result.replayFile << std::endl;
    return result;
}

// Makes each script line an event of its own, with notes and blank lines counted, so the returned
// number is the line's number in the file. The checker runs after every line from the start
// command on, while runMonkey checks once after an event's last line.
std::optional<std::pair<long, std::string>> replayChecked(const AppHooks& hooks, const std::string& script,
                                                          const DriverOptions& options) {
    std::vector<std::vector<std::string>> events;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) events.push_back({line});
    Driver driver(hooks, options);
    MonkeyChecker checker(driver);
    bool started = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string& l = events[i][0];
        try {
            driver.runCommand(l);
        } catch (const DriverError& e) {
            // The line number is added here because the driver knows only the command it was
            // given. Other exceptions pass through unchanged.
            throw DriverError("line " + std::to_string(i + 1) + ": " + e.what());
        }
        const auto first = l.find_first_not_of(" \t");
        if (first != std::string::npos && l.compare(first, 5, "start") == 0) started = true;
        // Before the start command the app has no current screen, which the checker would report
        // as a failure.
        if (!started) continue;
        if (std::string f = checker.check(); !f.empty()) return std::make_pair(long(i + 1), f);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// The soak

namespace {

// Takes the totals over all scopes and the whole stage tree, the root included. Two such
// measurements are comparable only when the app shows the same screen and has settled.
SoakRound measure(HeadlessPlatform& h) {
    SoakRound r;
    r.rssKb = residentKb();
    for (const auto& [scope, c] : h.loop().countsByScope()) {
        r.timers += c.timers;
        r.tweens += c.tweens;
    }
    for (const auto& [scope, c] : h.stage().listenerCountsByScope()) r.stageListeners += c;
    visitFrontToBack(h.stage().root(), [&](DisplayObject& o) {
        ++r.objects;
        if (o.hasTapListeners() || o.hasTouchListeners()) ++r.objectListeners;
    });
    return r;
}

}  // namespace

SoakResult runSoak(const AppHooks& hooks, const SoakOptions& options, std::ostream& log) {
    SoakResult result;
    // Keeps the first failure only, since later ones are often its consequences.
    auto fail = [&](const std::string& what) {
        if (result.failure.empty()) result.failure = what;
    };
    auto settle = [](Driver& driver) {
        // Long enough for any transition (at most 5 s) and what a screen starts when shown.
        auto& screens = driver.headless().screens();
        // Waits at least once and at most four times, 6000 ms in all. A transition of 5 seconds is
        // still running after the third wait, at 4500 ms, and is over after the fourth.
        for (int i = 0; i < 4 && (i == 0 || screens.inTransition() || screens.hasPendingChange()); ++i)
            driver.wait(1500);
    };
    auto startApp = [&](Driver& driver) {
        // A fixed date gives the probes and the long run the same starting point.
        driver.setNow("2026-06-01T10:00:00");
        driver.start();
        settle(driver);
    };

    // Every registered screen, and the parameters each way gives it: a way by steps is played
    // once on a fresh app (as the steps expect) to learn the parameters its screen gets.
    std::map<std::string, std::vector<Params>> opens;
    {
        Driver probe(hooks, options.driver);
        startApp(probe);
        for (const auto& name : probe.headless().screens().registeredNames())
            if (name != options.home) result.screens.push_back(name);
    }
    for (const auto& name : result.screens) {
        for (const SoakWay& way : options.waysTo ? options.waysTo(name) : std::vector<SoakWay>{}) {
            // A way without steps brings its parameters with it, so no app has to be started for
            // it.
            if (way.steps.empty()) {
                opens[name].push_back(way.params);
                continue;
            }
            Driver probe(hooks, options.driver);
            startApp(probe);
            try {
                probe.runScript(way.steps);
                settle(probe);
            } catch (const std::exception& e) {
                fail("the way to " + name + " fails: " + e.what());
            }
            // The parameters are taken only when the steps really ended on the wanted screen;
            // those of another screen would be meaningless for this one.
            if (probe.screen() == name) opens[name].push_back(probe.headless().screens().currentParams());
        }
        // A screen without a usable way is opened with an empty object. This also keeps the list
        // from being empty, which the remainder by its size further down relies on.
        if (opens[name].empty()) opens[name].push_back(Json::object());
    }
    if (!result.failure.empty()) return result;

    // One app serves all the rounds, as leaks show only when they can pile up.
    Driver driver(hooks, options.driver);
    MonkeyChecker checker(driver);
    auto& h = driver.headless();
    startApp(driver);
    std::map<std::string, std::size_t> turn;
    for (int round = 0; round < options.rounds && result.failure.empty(); ++round) {
        for (const auto& name : result.screens) {
            const auto& choices = opens[name];
            TransitionOptions go;
            // Each screen goes through its parameter sets in turn: with three sets, rounds 1 to 4
            // use the first, second, third and first again.
            go.params = choices[turn[name]++ % choices.size()];
            h.screens().gotoScreen(name, go);
            settle(driver);
            if (driver.screen() != name)
                fail("opening " + name + ": the screen shown is '" + driver.screen() + "'");
            if (auto f = checker.check(); !f.empty()) fail("opening " + name + ": " + f);
            driver.back();
            settle(driver);
            // The back key may lead to another screen than home. The app is then sent home
            // directly, so that the next visit starts from the same place.
            if (driver.screen() != options.home) {
                h.screens().gotoScreen(options.home, {});
                settle(driver);
            }
            if (auto f = checker.check(); !f.empty()) fail("leaving " + name + ": " + f);
            if (driver.screen() != options.home)
                fail("leaving " + name + ": did not get back to " + options.home);
            ++result.visits;
            if (!result.failure.empty()) break;
        }
        // Measured at the end of a round, when the app has been taken home and has settled.
        result.rounds.push_back(measure(h));
        const SoakRound& r = result.rounds.back();
        // Reports the first round, every fiftieth and the last: for 200 rounds these are 1, 50,
        // 100, 150 and 200.
        if (round == 0 || (round + 1) % 50 == 0 || round + 1 == options.rounds)
            log << "soak: round " << round + 1 << ": rss " << r.rssKb << " KiB, timers " << r.timers
                << ", tweens " << r.tweens << ", key/orientation listeners " << r.stageListeners
                << ", objects with listeners " << r.objectListeners << ", display objects " << r.objects
                << "; the headless recorders hold " << h.console().lines.size() << " console lines, "
                << h.http().log.size() << " requests" << std::endl;
    }
    if (result.failure.empty() && result.rounds.size() >= 2) {
        // The first round is the baseline because by then each screen has been opened once and
        // what is loaded once is in memory. The counts must be equal, while memory may rise by the
        // slack, since allocators and caches do not give everything back.
        const SoakRound &a = result.rounds.front(), &b = result.rounds.back();
        if (b.timers != a.timers || b.tweens != a.tweens || b.stageListeners != a.stageListeners ||
            b.objectListeners != a.objectListeners || b.objects != a.objects)
            fail("the counts grew from the first round to the last");
        if (b.rssKb > a.rssKb + options.rssSlackKb)
            fail("resident memory grew from " + std::to_string(a.rssKb) + " KiB after the first round to " +
                 std::to_string(b.rssKb) + " KiB after the last");
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// The command

namespace {

// Shrinks a replay whose run ends the process (a crash found by the sanitizers): each
// candidate runs in a process of its own (this executable with --monkey --replay); it fails
// when that process ends with a status other than 0 (passed) and 3 (a line cannot be carried
// out).
int shrinkByProcess(const std::string& file, std::ostream& log) {
    // Needed for crashes, which would take the shrinking process down with them. Returns 0 when
    // the file was shortened, 1 when the script does not fail and 2 when it cannot be read.
    std::ifstream in(file);
    if (!in) {
        log << "monkey: cannot read " << file << std::endl;
        return 2;
    }
    std::vector<std::string> setup, header;
    std::vector<std::vector<std::string>> events;
    std::string line;
    bool started = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') {
            header.push_back(line);
            continue;
        }
        if (!started) {
            setup.push_back(line);
            // The setup runs up to and including this line and stays whole. Each line after it is
            // an event of its own, so a pinch can lose some of its moves.
            started = line == "start";
        } else {
            events.push_back({line});
        }
    }
    const std::string candidateFile = file + ".candidate";
    auto fails = [&](const Events& candidate) {
        {
            // The inner block closes the file, and so writes it out, before the child process
            // reads it.
            std::ofstream out(candidateFile, std::ios::trunc);
            out << joinLines(setup);
            for (const auto& e : candidate) out << joinLines(e);
        }
        // The path under /proc names this running executable whatever it was called by. The
        // process number is put in here because the shell would resolve a path to itself
        // differently.
        const std::string command = "'/proc/" + std::to_string(getpid()) + "/exe' --monkey --replay '" +
                                    candidateFile + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // A status of -1 means that no child could be run, which says nothing about the script and
        // counts as not failing. A child that did not exit normally counts as failing.
        if (status == -1 || !WIFEXITED(status)) return status != -1;
        const int code = WEXITSTATUS(status);
        return code != 0 && code != 3;
    };
    // The whole script is tried first: if it does not fail, no shorter one can be judged, and the
    // file is left as it was.
    if (!fails(events)) {
        log << "monkey: " << file << " does not fail when replayed" << std::endl;
        std::remove(candidateFile.c_str());
        return 1;
    }
    // The first replay above counts among the 600.
    const int runs = 1 + dropWhileFailing(events, 599, fails);
    std::remove(candidateFile.c_str());
    // The original is overwritten only now, so an interrupted search leaves it untouched.
    std::ofstream out(file, std::ios::trunc);
    for (const auto& h : header) out << h << "\n";
    out << "# shrunk by process replays to " << events.size() << " event(s)\n" << joinLines(setup);
    for (const auto& e : events) out << joinLines(e);
    log << "monkey: " << file << " shrunk to " << events.size() << " event(s) in " << runs << " replays"
        << std::endl;
    return 0;
}

}  // namespace

// Chooses by flag, in this order: soak, shrink, replay, and otherwise random runs. The result is
// the exit status: 0 passed, 1 a failure was found, 2 an unreadable file or a driver error, and 3
// a replay line that cannot be carried out. shrinkByProcess depends on 3 being kept apart from the
// others.
int runMonkeyCommand(const AppHooks& hooks, const std::vector<std::string>& args,
                     std::function<std::vector<SoakWay>(const std::string&)> waysTo) {
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        // Stops one short of the end, so a flag that stands last without a value counts as not
        // given and the default applies.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == flag) return args[i + 1];
        return std::nullopt;
    };
    auto has = [&](const std::string& flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    auto number = [&](const std::string& flag, long fallback) -> long {
        auto v = value(flag);
        if (!v) return fallback;
        try {
            return std::stol(*v);
        } catch (const std::exception&) {
            // Text that is no number and a number too large for a long both end here and lead to
            // exit status 2.
            throw DriverError(flag + ": expected a number, got '" + *v + "'");
        }
    };
    std::ostream& log = std::cout;
    try {
        if (has("--soak")) {
            SoakOptions options;
            options.rounds = int(number("--rounds", 200));
            options.rssSlackKb = number("--rss-slack", options.rssSlackKb);
            options.waysTo = std::move(waysTo);
            // Real time, unlike the loop's virtual clock, so it tells how long the soak took to
            // run.
            const auto t0 = std::chrono::steady_clock::now();
            SoakResult r = runSoak(hooks, options, log);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            log << "soak: " << r.screens.size() << " screens, " << r.visits << " visits in "
                << r.rounds.size() << " rounds, " << s << " s" << std::endl;
            if (!r.rounds.empty())
                log << "soak: resident memory after the first round " << r.rounds.front().rssKb
                    << " KiB, after the last " << r.rounds.back().rssKb << " KiB" << std::endl;
            if (!r.failure.empty()) {
                log << "soak: FAILED: " << r.failure << std::endl;
                return 1;
            }
            log << "soak: passed" << std::endl;
            return 0;
        }
        if (auto file = value("--shrink")) return shrinkByProcess(*file, log);
        if (auto file = value("--replay")) {
            std::ifstream in(*file, std::ios::binary);
            if (!in) {
                log << "monkey: cannot read " << *file << std::endl;
                return 2;
            }
            std::ostringstream text;
            text << in.rdbuf();
            try {
                if (auto f = replayChecked(hooks, text.str())) {
                    log << *file << ": line " << f->first << ": " << f->second << std::endl;
                    return 1;
                }
            } catch (const DriverError& e) {
                log << *file << ": " << e.what() << std::endl;
                return 3;
            }
            log << *file << ": every invariant held" << std::endl;
            return 0;
        }
        // The long run: fixed seeds, a million events in all.
        const bool longRun = has("--long");
        const long seeds = number("--seeds", longRun ? 20 : 1);
        const long events = number("--events", longRun ? 50000 : 1000);
        const auto first = std::uint64_t(number("--seed", 1));
        long total = 0, commands = 0;
        std::map<std::string, long> kinds;
        std::set<std::string> screens;
        const auto t0 = std::chrono::steady_clock::now();
        int failures = 0;
        for (long i = 0; i < seeds; ++i) {
            MonkeyOptions options;
            // Seeds follow one another: --seed 5 with --seeds 3 runs 5, 6 and 7. To repeat a
            // single one, give its number and leave --seeds out.
            options.seed = first + std::uint64_t(i);
            options.events = events;
            if (auto out = value("--out")) options.replayFile = *out;
            const auto s0 = std::chrono::steady_clock::now();
            MonkeyResult r = runMonkey(hooks, options, log);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
            total += r.events;
            commands += r.commands;
            // The counts are added up over all the seeds, and the screens reached are joined. The
            // summary thus shows whether the events got everywhere, even when no single seed did.
            for (const auto& [k, n] : r.kinds) kinds[k] += n;
            screens.insert(r.screens.begin(), r.screens.end());
            log << "monkey: seed " << options.seed << ": " << r.events << " events (" << r.commands
                << " commands) in " << s << " s" << (r.failed ? ": FAILED" : "") << std::endl;
            if (r.failed) ++failures;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        log << "monkey: " << seeds << " seed(s), " << total << " events, " << commands << " commands, " << s
            << " s, " << long(total / std::max(s, 1e-9)) << " events/s, " << failures << " failure(s)"
            << std::endl;
        log << "monkey: events by kind:";
        for (const auto& [k, n] : kinds) log << " " << k << " " << n;
        log << std::endl << "monkey: screens reached:";
        for (const auto& name : screens) log << " " << name;
        log << std::endl;
        return failures ? 1 : 0;
    } catch (const DriverError& e) {
        std::cerr << "stenwald: " << e.what() << std::endl;
        return 2;
    }
}

}  // namespace sw
