/*
 * Runs the main menu: a header picture, a column of site tiles that ends with the weather, and a
 * panel of rows that slides in from the right. create makes the objects, willShow replaces the
 * header pictures and places the rest for the current orientation, and shown attaches the taps and
 * starts the timers. One timer refreshes the weather, the other moves the panel. The chosen header
 * and the panel's state live in menuState(), outside this object, so willShow can put an open
 * panel back in its place.
 */
#include "menu/menu.hpp"

#include <algorithm>
#include <cmath>

#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "menu/menu_state.hpp"

namespace stenwald {

namespace {

// The weather timer pauses itself after each refresh, so this is the delay after the screen
// appears or the weather is tapped, not a steady rate.
constexpr Millis kWeatherPeriodMs = 300;
// The time between two steps of the sliding panel; step_ gives the distance of each.
constexpr Millis kPanelPeriodMs = 10;
constexpr Millis kOverlayFadeMs = 800;
// Rows count from 1, and rowPressed needs a case for each, so this number and that switch change
// together.
constexpr int kPanelRows = 7;


}  // namespace

Menu::~Menu() {
    // The timer callbacks hold a bare pointer to this object, so they must not run after it is
    // gone.
    if (weatherTimer_) weatherTimer_->cancel();
    if (panelTimer_) panelTimer_->cancel();
}

void Menu::create(sw::Group& view, const Params&) {
    auto& p = sw::platform();
    auto& g = globals;

    // Drawn once and kept in the shared state, so the same header picture stays when the menu is
    // built again. Numbers start at 1, and the maximum keeps the range valid for a count of 0.
    if (!menuState().imgheadframenum)
        menuState().imgheadframenum = p.random->uniform(1, std::max(1, g.imgheadframecount));

    // These frames serve as a measure: their size gives the portrait container's height and the
    // header button's width. layoutHeader replaces them before the screen is shown.
    for (const auto& path : g.head) {
        auto frame = parkedImage(path, "menu.header");
        frames_.push_back(frame);
        view.insert(frame);
    }

    // Both containers are sized for their own orientation, whatever the orientation now.
    const double portraitW = std::min(contentW(), contentH());
    const double portraitH = std::max(contentW(), contentH());
    const double headerH =
        frames_.empty() ? 0 : frames_[0]->height() * scaleTo(portraitW, frames_[0]->width());
    // On a screen of 640 by 960 with a header 200 high at full width, the portrait container is
    // 640 by 760 and the landscape one 480 by 640. A header taller than the screen gives a height
    // of 0, not a negative one.
    containerV_ = sw::Container::create(portraitW, std::max(0.0, portraitH - headerH));
    containerH_ = sw::Container::create(portraitH / 2, portraitW);
    for (auto* c : {containerV_.get(), containerH_.get()}) {
        c->background = Color{0, 0, 0, 1};
        // Both wait far to the right of the screen until layoutTiles brings one of them in.
        c->x = 5 * c->width();
    }
    containerV_->name = "menu.containerV";
    containerH_->name = "menu.containerH";
    view.insert(containerV_);
    view.insert(containerH_);

    struct TileSpec {
        std::string key, picture, icon;
    };
    // The sites in the menu's order, then the practical-information tile.
    std::vector<TileSpec> specs;
    for (const auto& key : siteKeys()) {
        // The result is used without a test, so each key from siteKeys must be one that findSite
        // knows.
        const SiteRecord& site = *findSite(key);
        // The tile keeps the site's name as its key, and the titles below look it up with findSite
        // again.
        specs.push_back({site.name, site.menuTile, site.menuIcon});
    }
    // This tile does not depend on the sites, so tiles_ is never empty and its first element can
    // be used as a measure.
    specs.push_back({nav::geoPraktyczne, g.minformacje, g.minformacjeico});
    for (const auto& s : specs) {
        Tile t;
        t.key = s.key;
        t.picture = parkedImage(s.picture, "tile." + s.key);
        t.icon = parkedImage(s.icon, "icon." + s.key);
        tiles_.push_back(std::move(t));
    }
    weatherTile_ = parkedImage(g.mpogoda, "tile.pogoda");

    // The first tile must have its scale before it is measured; a scaled height of 100 gives all
    // labels a size of 35.
    ustawSkaleEkranUklad(tiles_[0].picture.get());
    const double labelSize = 0.35 * heightScale(tiles_[0].picture.get());
    auto label = [&](const std::string& text, const std::string& style, const std::string& name) {
        auto t = newText_1(text, labelSize, style);
        t->anchorX = 0;
        t->name = name;
        return t;
    };
    // For a title of one part, second stays null; the layout and the tap handlers test for that.
    for (auto& t : tiles_) {
        if (t.key == nav::geoPraktyczne) {
            auto [a, b] = trPair("geoPraktyczneMText");
            // Which part is bold depends on the language here: the second in Polish, the first
            // otherwise.
            const bool pl = globals.language == "pl";
            t.first = label(a, pl ? "fsThin" : "fsBold", "label.geoPraktyczne");
            t.second = label(b, pl ? "fsBold" : "fsThin", "label.geoPraktyczne.2");
            continue;
        }
        // A title of two parts is a thin and a bold text; a title of one part is bold.
        auto [a, b] = trPair(findSite(t.key)->titleKey);
        if (b.empty()) {
            t.first = label(a, "fsBold", "label." + t.key);
        } else {
            t.first = label(a, "fsThin", "label." + t.key);
            t.second = label(b, "fsBold", "label." + t.key + ".2");
        }
    }

    // The weather texts hold one space until the first Display.
    const double wh = weatherTile_->height();
    sw::TextOptions o = textOptions(" ", "robotoThin", 0.3 * wh);
    o.x = o.y = -999;
    weatherDescription_ = sw::Text::createEmbossed(o);
    weatherDescription_->fill = Color::grey(0.6);
    weatherDescription_->highlight = Color{0.2, 0.2, 0.2, 1};
    weatherDescription_->shadow = Color{1, 1, 1, 1};
    // The same options serve both texts: only font and size change, while the single space and the
    // place off the screen carry over.
    o.font = zwrocFont("robotoBold");
    o.fontSize = 0.5 * wh;
    weatherTemperature_ = sw::Text::createEmbossed(o);
    weatherTemperature_->fill = Color{0.9, 0.25, 0, 1};
    weatherTemperature_->highlight = Color{0.5, 0.05, 0, 1};
    weatherTemperature_->shadow = Color{1, 1, 1, 1};
    for (auto* t : {weatherDescription_.get(), weatherTemperature_.get()}) {
        t->anchorX = 0;
        t->x = t->y = -999;
    }
    weatherDescription_->name = "weather.description";
    weatherTemperature_->name = "weather.temperature";

    sw::ButtonOptions bo;
    bo.defaultFile = g.mbtnNaglowek;
    // Made at the header picture's unscaled width, then scaled in willShow to cover the header; a
    // width of 640 gives a height of about 94.
    bo.width = frames_.empty() ? 0 : frames_[0]->width();
    bo.height = 0.147 * bo.width;
    bo.onPress = [this] { openPanel(); };
    headerButton_ = sw::Button::create(bo);
    headerButton_->name = "menu.headerButton";
    headerButton_->x = headerButton_->y = -999;
    view.insert(headerButton_);

    // Inserted after the containers so that it covers the tiles, and before the panel, which stays
    // above it.
    overlay_ = parkedImage(g.mTlo, "menu.overlay");
    view.insert(overlay_);

    sw::TableViewOptions to;
    to.width = portraitW / 2;
    to.height = portraitH;
    to.noLines = true;
    to.isLocked = true;
    to.backgroundColor = Color{1, 1, 1, 1};
    to.onRowRender = [this](sw::TableRow& row) { renderRow(row); };
    to.onRowTouch = [this](const sw::RowTouchEvent& e) {
        if (e.phase == sw::RowTouchEvent::Phase::Release && e.row) rowPressed(e.row->index);
    };
    panel_ = sw::TableView::create(to);
    panel_->name = "menu.panel";
    sw::RowOptions ro;
    // Seven rows of 8% take 56% of the panel's height, so they all fit in the locked list.
    ro.rowHeight = 0.08 * portraitH;
    ro.rowColor = Color{1, 1, 1, 1};
    ro.rowOverColor = Color{1, 0.5, 0, 0.2};
    for (int i = 0; i < kPanelRows; ++i) panel_->insertRow(ro);
    panel_->x = contentW() + widthScale(panel_.get()) / 2;
    panel_->y = heightScale(panel_.get()) / 2;
    view.insert(panel_);

    step_ = 0.1 * contentW();
    weather_ = std::make_shared<Weather>();
    weather_->attach(weatherTile_, weatherDescription_, weatherTemperature_);
}

void Menu::layoutHeader(sw::Group& view, bool landscape) {
    // Portrait and landscape have picture lists of their own, so the frames are made anew at each
    // showing instead of being moved.
    for (auto& f : frames_) f->removeSelf();
    frames_.clear();
    const auto& paths = landscape ? globals.headH : globals.head;
    const int shown = menuState().imgheadframenum.value_or(1);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto frame = sw::Image::create(paths[i]);
        frame->name = "menu.header";
        frame->alpha = 0;
        ustawSkaleEkranUklad(frame.get());
        frame->x = landscape ? contentW() / 4 : contentW() / 2;
        frame->y = heightScale(frame.get()) / 2;
        // All frames are loaded but just one is visible. A number beyond the end of the list
        // leaves them all at alpha 0.
        if (static_cast<int>(i) + 1 == shown) frame->alpha = 1;
        // Inserting at index i puts the frames at the bottom of the view, beneath the objects from
        // create.
        view.insert(i, frame);
        frames_.push_back(frame);
    }
}

void Menu::layoutTiles(bool landscape) {
    auto& active = landscape ? containerH_ : containerV_;
    auto& parked = landscape ? containerV_ : containerH_;
    const int shown = menuState().imgheadframenum.value_or(1);
    // The number counts from 1, so header 3 is frames_[2]. Out of range the pointer is null, and
    // the container gets a fixed place instead of one beside the header.
    const sw::DisplayObject* frame =
        (shown >= 1 && shown <= static_cast<int>(frames_.size())) ? frames_[shown - 1].get() : nullptr;

    if (frame) {
        ustawObiektObok(frame, active.get(), landscape ? "P" : "D");
    } else {
        active->x = landscape ? contentW() * 0.75 : contentW() / 2;
        active->y = active->height() / 2;
    }
    // Beside the header the container still starts at the top edge, whatever height the picture
    // has.
    if (landscape) active->y = active->height() / 2;
    parked->x = 5 * parked->width();

    // The one set of objects goes into whichever container is active. Pictures go in first, then
    // icons, then texts, so that the later ones are drawn on top.
    for (auto& t : tiles_) active->insert(t.picture);
    active->insert(weatherTile_);
    for (auto& t : tiles_) active->insert(t.icon);
    for (auto& t : tiles_) {
        active->insert(t.first);
        if (t.second) active->insert(t.second);
    }
    active->insert(weatherDescription_);
    active->insert(weatherTemperature_);

    // The tiles alike: the container's width, and an equal share of its height each (a sixth
    // with four sites). The second tile's picture gives the height (the first's when it is the
    // only one).
    const double xs = scaleTo(active->width(), tiles_[0].picture->width());
    // The extra 1 is the weather tile: five tiles in a container 760 high get about 127 each.
    // Width and height are scaled separately, so the pictures stretch to fill their share.
    const double ys = scaleTo(active->height() / static_cast<double>(tiles_.size() + 1),
                              tiles_[std::min<std::size_t>(1, tiles_.size() - 1)].picture->height());
    std::vector<sw::Image*> column;
    for (auto& t : tiles_) column.push_back(t.picture.get());
    column.push_back(weatherTile_.get());
    for (std::size_t i = 0; i < column.size(); ++i) {
        column[i]->xScale = xs;
        column[i]->yScale = ys;
        // Only the first tile has coordinates of its own; the others hang on the one before, so
        // each needs its scale before the next is placed.
        if (i == 0) {
            column[i]->x = widthScale(column[i]) / 2;
            column[i]->y = heightScale(column[i]) / 2;
        } else {
            ustawObiektObok(column[i - 1], column[i], "D");
        }
    }

    for (auto& t : tiles_) {
        ustawNaObiekcie(t.picture.get(), t.icon.get(), 0.38, 0);
        ustawNaObiekcie(t.picture.get(), t.first.get(), -0.45, 0);
        if (t.second) {
            // The limit is the icon's left edge, so the icon and the first text must already be in
            // place.
            fitBefore(*t.first, *t.second, t.icon->x - widthScale(t.icon.get()) / 2);
        }
    }
}

// Puts overlay and panel straight into the state that menuState holds, without a slide, so a panel
// that was open before a turn is open after it.
void Menu::layoutPanel() {
    const double W = contentW(), H = contentH();
    stretchToWidth(overlay_.get(), W);
    overlay_->yScale = scaleTo(H, overlay_->height());
    overlay_->y = H / 2;
    const double pw = widthScale(panel_.get());
    panel_->y = heightScale(panel_.get()) / 2;
    if (menuState().jestMenuOpcjeDodatkowe) {
        overlay_->x = W / 2;
        overlay_->alpha = 1;
        panel_->x = W - pw / 2;
    } else {
        // On a screen 640 wide this centre is 960, so the closed overlay begins at the right edge
        // and cannot take touches meant for the tiles.
        overlay_->x = W + W / 2;
        overlay_->alpha = 0;
        panel_->x = W + pw / 2;
    }
}

void Menu::willShow(sw::Group& view, const Params&) {
    const bool landscape = ukladH();
    // The header must come first, because layoutTiles places the container against a frame made
    // here.
    layoutHeader(view, landscape);
    layoutTiles(landscape);

    const double layoutW = landscape ? contentW() / 2 : contentW();
    ustawSkale(headerButton_.get(), scaleTo(layoutW, headerButton_->width()));
    headerButton_->x = landscape ? contentW() / 4 : contentW() / 2;
    headerButton_->y = heightScale(headerButton_.get()) / 2;

    layoutPanel();
}

void Menu::shown(sw::Group&, const Params&) {
    auto& p = sw::platform();

    auto tapTile = [this](const std::shared_ptr<sw::DisplayObject>& object,
                          std::function<void(const sw::TapEvent&)> action) {
        // A title of one part passes a null second text.
        if (!object) return;
        registrations_ += object->addTapListener([action = std::move(action)](const sw::TapEvent& e) {
            action(e);
            // Picture, icon and texts overlap; returning true keeps one tap from also reaching the
            // object beneath.
            return true;
        });
    };
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        auto action = [this, i](const sw::TapEvent& e) {
            // A tap that carries the same time as the last touch end on the overlay comes from
            // that touch, so the tile ignores it.
            if (closingTouchEnd_ && *closingTouchEnd_ == e.time) return;
            tileTapped(tiles_[i]);
        };
        tapTile(tiles_[i].picture, action);
        tapTile(tiles_[i].icon, action);
        tapTile(tiles_[i].first, action);
        tapTile(tiles_[i].second, action);
    }
    auto weatherTap = [this](const sw::TapEvent& e) {
        if (closingTouchEnd_ && *closingTouchEnd_ == e.time) return;
        // The timer rests after its last refresh; resuming it brings one more.
        if (tilesReact() && weatherTimer_) weatherTimer_->resume();
    };
    tapTile(weatherTile_, weatherTap);
    tapTile(weatherDescription_, weatherTap);
    tapTile(weatherTemperature_, weatherTap);

    // The overlay takes every touch on the dimmed screen. A touch that closes the panel keeps
    // the touch focus, so that its end (and the tap the stage makes of it) cannot reach the
    // tile that lies under the overlay once the overlay has moved away.
    onTouch(overlay_, [this](const sw::TouchEvent& e) {
        // opcjeAktywne turns false when the panel reaches its open place, so a touch while it is
        // still sliding in closes nothing but is swallowed all the same.
        if (e.phase == sw::TouchPhase::Began && !menuState().opcjeAktywne) {
            closePanel(false);
            sw::platform().stage->setFocus(overlay_, e.id);
        } else if (e.phase == sw::TouchPhase::Ended || e.phase == sw::TouchPhase::Cancelled) {
            closingTouchEnd_ = e.time;
        }
        return true;
    });
    registrations_ += overlay_->addTapListener([](const sw::TapEvent&) { return true; });

    onBackKey([this] { backKey(); });

    // Timers of an earlier showing are cancelled before their pointers are overwritten, since
    // nothing could stop them here afterwards.
    if (weatherTimer_) weatherTimer_->cancel();
    if (panelTimer_) panelTimer_->cancel();
    weatherTimer_ = p.loop->addTimer(kWeatherPeriodMs, 0, [this](sw::Timer& t) {
        weather_->refresh();
        t.pause();
    });
    panelTimer_ = p.loop->addTimer(kPanelPeriodMs, 0, [this](sw::Timer&) { panelTick(); });
    // Left running, it would slide the panel in at once, and tilesReact would take the panel as
    // moving.
    panelTimer_->pause();
}

void Menu::willHide(sw::Group& view) {
    if (panelTimer_) panelTimer_->pause();
    if (weatherTimer_) weatherTimer_->pause();
    AppScreen::willHide(view);
}

void Menu::afterHidden(sw::Group& view) {
    (void)view;
    if (panelTimer_) panelTimer_->cancel();
    if (weatherTimer_) weatherTimer_->cancel();
}

// The weather box shows only its tile until the reloaded menu fills it for the new layout.
void Menu::turned() { weather_->takeOffScreen(); }

bool Menu::tilesReact() const {
    // The flag is false while the panel is open, and the active timer covers the time it slides,
    // when the flag still has its old value.
    return menuState().opcjeAktywne && !(panelTimer_ && panelTimer_->isActive());
}

void Menu::tileTapped(const Tile& tile) {
    if (!tilesReact()) return;
    if (tile.key == nav::geoPraktyczne) {
        gotoScreen(nav::geoPraktyczne);
    } else {
        gotoScreen(nav::geoObiekt, nav::params(nav::sceneName(tile.key)));
    }
}

void Menu::openPanel() {
    if (!panelTimer_) return;  // not shown
    auto& loop = *sw::platform().loop;
    // A positive step moves the panel to the left. closePanel leaves the step negative and a turn
    // changes the width, so it is set anew at each opening.
    step_ = 0.1 * contentW();
    loop.cancelTransitions(overlay_.get());
    overlay_->alpha = 0;
    overlay_->x = contentW() / 2;
    panelTimer_->resume();
    loop.transitionTo(overlay_, sw::TweenTo{.alpha = 1.0, .x = {}, .y = {}}, kOverlayFadeMs);
}

void Menu::closePanel(bool byBackKey) {
    if (!panelTimer_) return;
    // A touch on the overlay or on row 1 reverses the step. The back key forces it negative, so
    // that pressing it again while the panel slides out does not turn the panel round.
    step_ = byBackKey ? -std::abs(step_) : -step_;
    sw::platform().loop->cancelTransitions(overlay_.get());
    overlay_->alpha = 0;
    // The overlay leaves at once, while the panel still needs its ticks to slide out.
    overlay_->x = contentW() + contentW() / 2;
    panelTimer_->resume();
}

void Menu::panelTick() {
    const double W = contentW();
    const double pw = widthScale(panel_.get());
    panel_->x -= step_;
    // With W at 640, a panel 320 wide starts at x 800 and moves 64 a tick. After five ticks its
    // right edge is exactly at 640, which does not count yet; the sixth passes it, and x is set
    // back to 480. Closing mirrors this, and the flags change only when the slide ends.
    if (panel_->x + pw / 2 < W) {
        panelTimer_->pause();
        panel_->x = W - pw / 2;
        menuState().opcjeAktywne = false;
        menuState().jestMenuOpcjeDodatkowe = true;
    } else if (panel_->x - pw / 2 > W) {
        panelTimer_->pause();
        panel_->x = W + pw / 2;
        menuState().opcjeAktywne = true;
        menuState().jestMenuOpcjeDodatkowe = false;
    }
}

void Menu::backKey() {
    // With the panel open, the back key closes it; only with the panel closed does it ask about
    // leaving the app.
    if (!menuState().opcjeAktywne) {
        closePanel(true);
        return;
    }
    auto [no, yes] = trPair("TAK/NIE");
    // Buttons count from 1 in the order of this list, so the 2 tested below is yes; the list and
    // the test must change together.
    sw::platform().alerts->show(tr("Wyjscie"), tr("WyjsciePotwierdzenie"), {no, yes}, [](int button) {
        if (button == 2) sw::platform().system->exitApp();
    });
}

void Menu::renderRow(sw::TableRow& row) {
    row.view->name = "menu.row." + std::to_string(row.index);
    auto text = sw::Text::create(textOptions(menuRow(row.index), "robotoThin", 0.4 * row.contentHeight));
    text->fill = Color::grey(0);
    text->anchorX = 0;
    text->x = 0.05 * row.contentWidth;
    text->y = row.contentHeight / 2;
    row.view->insert(text);
    if (row.index == 1) {
        auto dots = sw::Image::create(globals.trzykropki);
        dots->name = "menu.row.1.dots";
        ustawSkale(dots.get(), scaleTo(row.contentHeight / 2, dots->height()));
        // x is the picture's centre, so half its width stays free at the row's right end.
        dots->x = row.contentWidth - widthScale(dots.get());
        dots->y = row.contentHeight / 2;
        row.view->insert(dots);
    }
}

void Menu::rowPressed(int index) {
    // Every language other than "pl" gets the English pages, but an empty one gets the Polish.
    const bool english = !globals.language.empty() && globals.language != "pl";
    auto page = [&](const char* title, const std::string& pl, const std::string& en) {
        gotoScreen(nav::geoPrzegladarkaWWW,
                   nav::params(nav::kolorOkna(globals.kolorCentrum), nav::nazwaOkna(title),
                               nav::adresWWW(english ? en : pl)));
    };
    switch (index) {
        case 1:
            closePanel(false);
            break;
        case 2:
            page("OStenwaldu", "oStenwaldu/stenwald.html", "oStenwaldu/stenwald_en.html");
            break;
        case 3:
            sw::platform().screens->gotoScreen(nav::geoOgrodBotaniczny, efekt2Options());
            break;
        case 4:
            gotoScreen(nav::geoCentrumRezerwacje);
            break;
        case 5:
            gotoScreen(nav::geoUstawienia);
            break;
        case 6:
            page("OAplikacji", "oAplikacji/index.html", "oAplikacji/index_en.html");
            break;
        case 7:
            page("Pomoc", "pomoc/index.html", "pomoc/index_en.html");
            break;
        default:
            break;
    }
}

}  // namespace stenwald
