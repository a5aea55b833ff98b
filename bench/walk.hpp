#pragma once
// A visitor's walk through the app on the headless backend with the real Qt graphics, frame
// by frame as the desktop paints them (the loop advanced by 1/60 s, then one paint at
// 720 x 1280): the routes between the landed screens and the steps that reach them.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>

#include "app/start.hpp"
#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/qt/qt_graphics.hpp"

namespace walk {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Effect {
    const char* name;
    int time;
    const char* type;
};
const Effect kEffects[] = {{"off", 0, "zoomInOutFade"}, {"zoom", 400, "zoomInOutFade"}, {"flip", 400, "flipFadeOutIn"}};

// One step of a walk: "tap:SELECTOR" or "back", and the screen it lands on.
struct Step {
    std::string action;
    std::string screen;
};

// A route: the steps from the menu to where it starts (not measured), then the measured one.
struct Route {
    std::string name;
    std::vector<Step> before;
    Step step;
};

std::vector<Route> routes() {
    std::vector<Route> r;
    for (const std::string site : {"geoCentrum", "geoTurmina", "geoMorwinia", "geoOrdawice"}) {
        const Step home{"tap:name:tile." + site, "geoObiekt"};
        const Step explore{"tap:name:obiekt.tile.zwiedzaj", "geoZwiedz"};
        r.push_back({"menu>geoObiekt:" + site, {}, home});
        r.push_back({"geoObiekt>geoZwiedz:" + site, {home}, explore});
        r.push_back({"geoZwiedz>geoObiekt:" + site, {home, explore}, {"tap:name:zwiedz.back", "geoObiekt"}});
        r.push_back({"geoObiekt>menu:" + site, {home}, {"back", "menu"}});
    }
    const Step panel{"panel", "menu"};
    const Step settings{"tap:name:menu.row.5", "geoUstawienia"}, page{"tap:name:menu.row.2", "geoPrzegladarkaWWW"};
    r.push_back({"menu>geoUstawienia", {panel}, settings});
    r.push_back({"geoUstawienia>menu", {panel, settings}, {"back", "menu"}});
    r.push_back({"menu>geoPrzegladarkaWWW", {panel}, page});
    r.push_back({"geoPrzegladarkaWWW>menu", {panel, page}, {"back", "menu"}});

    // The screens of the map, the galleries, the reservations and the information pages.
    const Step ordawice{"tap:name:tile.geoOrdawice", "geoObiekt"};
    const Step grid{"tap:name:obiekt.tile.galeria", "geoGaleria"}, photo{"tap:name:galeria.frame.2", "geoGaleriaObrazek"};
    const Step tour{"tap:name:obiekt.tile.zwiedzaj", "geoZwiedz"}, map{"tap:name:zwiedz.mapTile", "geoMap"};
    const Step more{"tap:name:obiekt.tile.wiecej", "geoWiecej2"};
    r.push_back({"geoObiekt>geoGaleria:geoOrdawice", {ordawice}, grid});
    r.push_back({"geoGaleria>geoGaleriaObrazek:geoOrdawice", {ordawice, grid}, photo});
    r.push_back({"geoGaleriaObrazek>geoGaleria:geoOrdawice", {ordawice, grid, photo}, {"back", "geoGaleria"}});
    r.push_back({"geoObiekt>geoWiecej2:geoOrdawice", {ordawice}, more});
    r.push_back({"geoZwiedz>geoMap:geoOrdawice", {ordawice, tour}, map});
    r.push_back({"geoZwiedz>geoObrazek:geoOrdawice", {ordawice, tour}, {"tap:name:zwiedz.picture.1", "geoObrazek"}});
    const Step booking{"tap:name:menu.row.4", "geoCentrumRezerwacje"};
    r.push_back({"menu>geoCentrumRezerwacje", {panel}, booking});
    r.push_back({"geoCentrumRezerwacje>geoCentrumWyslijRezerwacje", {panel, booking},
                 {"tap:name:rez.tile.rezerwuj", "geoCentrumWyslijRezerwacje"}});
    const Step hub{"tap:name:tile.geoPraktyczne", "geoPraktyczne"};
    r.push_back({"menu>geoPraktyczne", {}, hub});
    r.push_back({"geoPraktyczne>geoPraktCoZwiedzic", {hub}, {"tap:name:prakt.coZwiedzic", "geoPraktCoZwiedzic"}});
    r.push_back({"geoPraktyczne>geoGeologiaDravna", {hub}, {"tap:name:prakt.geologia", "geoGeologiaDravna"}});
    r.push_back({"geoPraktyczne>geoPraktOdleglosci", {hub}, {"tap:name:prakt.odleglosci", "geoPraktOdleglosci"}});
    r.push_back({"menu>geoOgrodBotaniczny", {panel}, {"tap:name:menu.row.3", "geoOgrodBotaniczny"}});
    return r;
}

class Visitor {
public:
    explicit Visitor(const Effect& effect) : driver_(stenwald::appHooks()) {
        driver_.put("ustawienia.json", std::string(R"({"language":"pl","AnimationTime":)") +
                                           std::to_string(effect.time) + R"(,"AnimationType":")" + effect.type +
                                           "\"}");
        driver_.online(false);
        driver_.start();
        settle();
    }
    sw::Driver& driver() { return driver_; }

    // One frame: the loop advanced by 1/60 s (16 or 17 ms), then a paint.
    void frame() {
        driver_.wait(frames_++ % 3 == 2 ? 16 : 17);
        paint();
    }
    void paint() {
        auto* graphics = dynamic_cast<sw::QtGraphics*>(driver_.platform().graphics);
        target_.fill(Qt::black);
        QPainter painter(&target_);
        graphics->paint(painter, *driver_.platform().stage, QSizeF(target_.size()));
        painter.end();
        benchmark::DoNotOptimize(target_.constBits());
    }
    // Frames until no transition runs, and a few more (timers, panels sliding).
    void settle() {
        paint();
        for (int i = 0; i < 40 || driver_.headless().screens().inTransition(); ++i) frame();
    }
    void act(const Step& step) {
        if (step.action == "back") {
            driver_.back();
        } else if (step.action == "panel") {
            // Opens the menu's side panel. After a screen left from the open panel the menu
            // comes back with the panel closed while it still counts as open, and the first
            // tap on its button is taken as closing it: the button is tapped until the
            // panel's rows are on the screen.
            for (int i = 0; i < 3 && !panelOpen(); ++i) {
                driver_.tap("name:menu.headerButton");
                settle();
            }
        } else {
            driver_.tap(step.action.substr(4));
        }
    }
    bool panelOpen() {
        const sw::DisplayObject* row = driver_.find("name:menu.row.5");
        if (!row) return false;
        const sw::Bounds b = row->contentBounds();
        return (b.left + b.right) / 2 < driver_.headless().stage().contentWidth();
    }
    bool walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            act(s);
            settle();
            if (driver_.screen() != s.screen) return false;
        }
        return true;
    }
    // Back to the menu as a visitor goes: the back key until it is shown.
    void home() {
        for (int i = 0; i < 5 && driver_.screen() != "menu"; ++i) {
            driver_.back();
            settle();
        }
    }

    // After a route that went through the menu's panel, the menu counts the panel as open
    // and takes the next tap as closing it: the panel is opened and closed by its first row,
    // so that the next route's tile tap is a tile tap.
    void closePanel() {
        act({"panel", "menu"});
        driver_.tap("name:menu.row.1");
        settle();
    }

private:
    sw::Driver driver_;
    int frames_ = 0;
    QImage target_{720, 1280, QImage::Format_ARGB32_Premultiplied};
};

}  // namespace walk
