/*
 * Builds the settings screen, lays it out and stores the visitor's choice. The radio buttons hold
 * the pending choice from create onwards, and save reads them back into globals and the settings
 * record. willShow places the objects from the top down, each against one placed before it, so its
 * order of steps matters. The offline section exists only when the platform has a store; a change
 * in the store's status lays it out again in the column remembered from the last layout.
 */
#include "menu/geoUstawienia.hpp"

#include <algorithm>

#include "frame/translations.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "platform/json_limits.hpp"
#include "platform/numbers.hpp"

namespace stenwald {

namespace {

constexpr Millis kSaveFadeMs = 800;

// One choice of screen transition: id names the radio button and key its text, while time and type
// are the values that save stores.
struct Animation {
    const char* id;
    const char* key;
    Millis time;
    const char* type;
};
// The order must match animations_, because save uses a radio button's index to find its row here.
// The row with time 0 carries a type as well, so that a saved record gets both values.
constexpr Animation kAnimations[] = {
    {"off", "AnimacjeBrak", 0, "zoomInOutFade"},
    {"zoom", "Animacje1", 400, "zoomInOutFade"},
    {"flip", "Animacje2", 400, "flipFadeOutIn"},
};

// A time of 0 alone decides for "off", since that row shares its type with "zoom". With
// AnimationTime 400 and type "flipFadeOutIn" only "flip" is on; a non-zero time with a type
// outside the table gives false for every row.
bool initiallyOn(const Animation& a) {
    if (a.time == 0) return globals.AnimationTime == 0;
    return globals.AnimationTime != 0 && globals.AnimationType == a.type;
}

// The offline section's sizes, in content units.
constexpr double kOfflineTextSize = 30, kOfflineStatusSize = 26;
constexpr double kOfflinePadding = 16, kOfflineBarHeight = 14;

// A plain white text that wraps at width (0: one line), parked off the screen.
sw::TextPtr wrappedText(const std::string& name, double size, double width) {
    sw::TextOptions t;
    t.font = zwrocFont("roboto");
    t.fontSize = size;
    t.width = width;
    auto text = sw::Text::create(t);
    text->name = name;
    text->anchorX = 0;
    text->x = text->y = -999;
    return text;
}

// The same text wrapping at another width, in its place in the view (a text's wrap width is
// fixed when it is made, and the column is narrower in landscape).
void rewrap(sw::TextPtr& text, double width) {
    // Layouts repeat at each status change, mostly with the same width; the text object is then
    // kept.
    if (text->wrapWidth() == width) return;
    auto other = wrappedText(text->name, text->fontSize(), width);
    // Only name, font size, width and text pass to the new object. Its alpha starts afresh, so
    // layoutOffline rewraps before showOfflineStatus sets it.
    other->setText(text->text());
    if (sw::Group* parent = text->parent()) {
        // Taking over the old index keeps the drawing order, with the text above the row box that
        // was inserted before it.
        parent->insert(parent->indexOf(text.get()), other);
        text->removeSelf();
    }
    text = std::move(other);
}

// Megabytes as the visitor reads them: one decimal, with a decimal comma in Polish.
std::string megabytes(std::int64_t bytes, int decimals) {
    // A megabyte is 1,000,000 bytes here: 12,340,000 with one decimal gives "12.3", or "12,3" in
    // Polish.
    std::string text = sw::formatFixed(static_cast<double>(bytes) / 1e6, decimals);
    if (globals.language == "pl") std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Replaces the first occurrence only; a text without the field comes back unchanged.
std::string filledIn(std::string text, const std::string& field, const std::string& value) {
    if (const auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
    return text;
}

// "{total}" as a whole number of megabytes (at least 1) and "{stored}" with one decimal.
std::string offlineText(const std::string& key, const sw::OfflineStore::Status& s) {
    // A no-break space keeps the number and its unit on one line.
    const std::int64_t wholeMb = std::max<std::int64_t>(1, (s.totalBytes + 500000) / 1000000);
    // Adding half a megabyte before the integer division rounds to the nearest: 12,600,000 bytes
    // give 13, while 300,000 give 0, which the maximum raises to 1. Only "PobierzPark" shows this
    // whole number; for other keys the total has one decimal.
    std::string total = std::to_string(wholeMb);
    if (key != "PobierzPark") total = megabytes(s.totalBytes, 1);
    return filledIn(filledIn(tr(key), "{total}", total), "{stored}", megabytes(s.storedBytes, 1));
}

}  // namespace

Json settingsRecordToSave(std::optional<Json> record, const std::string& language,
                          std::optional<std::pair<Millis, std::string>> animation) {
    // A settings file that exists but cannot be decoded gives no record: start from the default
    // text's, so that the visitor's choice is what gets written.
    Json r = (record && record->is_object()) ? *record : firstStartSettings();
    r["language"] = language;
    // Without an animation the record keeps the time and type it had, so the two change together
    // or not at all.
    if (animation) {
        r["AnimationTime"] = animation->first;
        r["AnimationType"] = animation->second;
    }
    return r;
}

void GeoUstawienia::create(sw::Group& view, const Params&) {
    auto& p = sw::platform();
    p.stage->setBackground(globals.kolorCentrum);
    // The home site's bar: the park's own screens wear its look.
    const SiteRecord* home = homeSite();
    // The same picture serves the header and the Save bar; without a home site both fall back to
    // nagUniwersal.
    const std::string bar = home ? home->geoZwiedzPusty : globals.nagUniwersal;
    bar_.create(view, {.picture = bar,
                       .name = "settings",
                       .title = tr("Ustawienia"),
                       .titleStyle = "fsThin",
                       .titleFactor = 0.45,
                       .titleOfLaidOutHeight = true,
                       .titleLeftAnchored = false,
                       .titleAt = -0.25});
    // Taken from the finished header so that the Save text matches its title; bar_.create has to
    // run before this.
    const double titleSize = bar_.title->fontSize();

    // The shorter side counts, so the size is the same in both orientations: 640 by 960 gives 32,
    // and so does 960 by 640.
    const double textSize = 0.05 * std::min(p.stage->contentWidth(), p.stage->contentHeight());
    auto label = [&](const std::string& key, const std::string& name) {
        auto t = newText_1(tr(key), textSize, "fsNormal");
        t->name = name;
        return t;
    };
    languageLabel_ = label("WybierzJezyk", "settings.label.language");
    languageLabel_->anchorX = 0;
    animationLabel_ = label("WybierzAnimacje", "settings.label.animation");
    animationLabel_->anchorX = 0;

    // Each call makes a switch group of its own, so the choices within one list exclude each other
    // while the language and the animation stay independent.
    auto makeChoices = [&](std::vector<Choice>& out,
                           const std::vector<std::tuple<std::string, std::string, bool>>& specs) {
        auto group = sw::SwitchGroup::create();
        for (const auto& [id, key, on] : specs) {
            sw::SwitchOptions so;
            so.style = sw::SwitchStyle::Radio;
            so.id = id;
            so.initialSwitchState = on;
            so.group = group;
            Choice c;
            c.id = id;
            c.radio = sw::Switch::create(so);
            c.radio->name = "settings.radio." + id;
            c.label = label(key, "settings.text." + id);
            out.push_back(std::move(c));
        }
    };
    // Polish must stay first: save reads languages_[0] as "pl" and takes everything else as "en".
    makeChoices(languages_,
                {{"pl", "Polski", globals.language == "pl"}, {"en", "Angielski", globals.language == "en"}});
    std::vector<std::tuple<std::string, std::string, bool>> anims;
    for (const auto& a : kAnimations) anims.emplace_back(a.id, a.key, initiallyOn(a));
    makeChoices(animations_, anims);

    saveBar_ = sw::Image::create(bar);
    saveBar_->name = "settings.save";
    saveText_ = newText_1(tr("Zapisz"), titleSize, "fsThin");
    saveText_->name = "settings.saveText";

    for (auto obj : std::vector<sw::DisplayObjectPtr>{languageLabel_, animationLabel_, saveBar_, saveText_})
        view.insert(obj);
    for (auto* list : {&languages_, &animations_}) {
        for (auto& c : *list) {
            view.insert(c.radio);
            view.insert(c.label);
        }
    }
    // Without a store offline_.row stays null, and that null is what layoutOffline,
    // showOfflineStatus and shown test for.
    if (p.offline) createOffline(view);
}

void GeoUstawienia::createOffline(sw::Group& view) {
    auto& o = offline_;
    const double textSize = 0.05 * std::min(sw::platform().stage->contentWidth(), sw::platform().stage->contentHeight());
    o.heading = newText_1(tr("OfflineNaglowek"), textSize, "fsNormal");
    o.heading->name = "settings.label.offline";
    o.heading->anchorX = 0;

    // With anchorX 0 a box's x is its left edge, so the bar and its fill can share one x and the
    // fill grows to the right. The size of 1 by 1 is a placeholder until the first layout.
    auto box = [](const std::string& name, Color fill, double radius) {
        auto r = sw::Rectangle::create(-999, -999, 1, 1);
        r->name = name;
        r->fill = fill;
        r->cornerRadius = radius;
        r->anchorX = 0;
        return r;
    };
    const Color green = globals.kolorCentrum;
    o.row = box("settings.offline", Color{green.r * 0.6, green.g * 0.6, green.b * 0.6, 1}, 12);
    o.row->stroke = Color{1, 1, 1, 0.7};
    o.row->strokeWidth = 2;
    // The column is not known yet, so the width of 0 stands until layoutOffline rewraps the text.
    o.text = wrappedText("settings.offline.text", kOfflineTextSize, 0);
    o.bar = box("settings.offline.bar", Color{1, 1, 1, 0.25}, kOfflineBarHeight / 2);
    o.fill = box("settings.offline.fill", Color{1, 1, 1, 1}, kOfflineBarHeight / 2);
    o.status = wrappedText("settings.offline.status", kOfflineStatusSize, 0);
    o.cancel = box("settings.offline.cancel", Color{green.r * 0.6, green.g * 0.6, green.b * 0.6, 1}, 10);
    o.cancel->stroke = Color{1, 1, 1, 0.7};
    o.cancel->strokeWidth = 2;
    sw::TextOptions c;
    c.text = tr("Anuluj");
    c.font = zwrocFont("robotoBold");
    c.fontSize = kOfflineTextSize;
    o.cancelText = sw::Text::create(c);
    o.cancelText->name = "settings.offline.cancelText";
    o.cancelText->x = o.cancelText->y = -999;
    // The order of insertion is the order of drawing: each box comes before the text that lies on
    // it, and the bar before its fill.
    for (auto obj : std::vector<sw::DisplayObjectPtr>{o.heading, o.row, o.text, o.bar, o.fill, o.status, o.cancel,
                                                      o.cancelText})
        view.insert(obj);
}

void GeoUstawienia::layoutOffline(double left, double top, double width) {
    auto& o = offline_;
    if (!o.row) return;
    o.left = left;
    o.top = top;
    o.width = width;
    // The text wraps inside the row's padding: a column of 580 leaves it 548.
    rewrap(o.text, width - 2 * kOfflinePadding);
    rewrap(o.status, width);
    // The texts must have their wrap width and their content before anything is measured, because
    // their heights set the row's height and the place of everything below it. The column is
    // stored before this call, which needs o.width for the fill.
    showOfflineStatus();
    o.heading->x = left;
    o.heading->y = top + o.heading->height() / 2;
    const double rowTop = top + o.heading->height() + 12;
    o.row->setSize(width, o.text->height() + 2 * kOfflinePadding);
    o.row->x = left;
    o.row->y = rowTop + o.row->height() / 2;
    o.text->x = left + kOfflinePadding;
    o.text->y = o.row->y;
    const double barTop = rowTop + o.row->height() + 20;
    o.bar->setSize(width, kOfflineBarHeight);
    o.bar->x = left;
    o.bar->y = barTop + kOfflineBarHeight / 2;
    o.fill->x = left;
    o.fill->y = o.bar->y;
    o.status->x = left;
    o.status->y = barTop + kOfflineBarHeight + 12 + o.status->height() / 2;
    // The button grows with the translated word, with 24 units on either side and 10 above and
    // below, and ends at the column's right edge.
    o.cancel->setSize(o.cancelText->width() + 2 * 24, o.cancelText->height() + 2 * 10);
    o.cancel->x = left + width - o.cancel->width();
    o.cancel->y = o.status->y + o.status->height() / 2 + 16 + o.cancel->height() / 2;
    o.cancelText->x = o.cancel->x + o.cancel->width() / 2;
    o.cancelText->y = o.cancel->y;
}

void GeoUstawienia::showOfflineStatus() {
    auto& o = offline_;
    const sw::OfflineStore* store = sw::platform().offline;
    if (!o.row || !store) return;
    const sw::OfflineStore::Status s = store->status();
    o.text->setText(offlineText("PobierzPark", s));
    // The row starts or resumes a download; while one runs, or once all is stored, it rests.
    o.row->alpha = o.text->alpha = (s.downloading || s.complete()) ? globals.alphaNieaktywny : 1;
    // The order settles which message wins when several conditions hold: a running check hides the
    // rest, and a complete store hides an error. For an error the visitor sees that the download
    // broke off and how much is stored, not the store's own error text.
    std::string status;
    if (s.checking)
        status = tr("OfflineSprawdzanie");
    else if (s.complete())
        status = tr("OfflineCaly");
    else if (!s.error.empty())
        status = tr("OfflinePrzerwane") + "\n" + offlineText("OfflineZapisano", s);
    else
        status = offlineText("OfflineZapisano", s);
    o.status->setText(status);
    // An unknown total of 0 gives a share of 0 instead of a division by zero, and the clamp stops
    // the fill at the bar's end if more is stored than the total says.
    const double share =
        s.totalBytes > 0 ? std::clamp(static_cast<double>(s.storedBytes) / static_cast<double>(s.totalBytes), 0.0, 1.0)
                         : 0.0;
    o.bar->isVisible = !s.checking;
    o.fill->isVisible = !s.checking && share > 0;
    // With 45 of 180 MB stored and a column of 580, the share is 0.25 and the fill 145 wide. It
    // never gets narrower than the bar's height of 14, so its rounded ends of radius 7 still fit.
    o.fill->setSize(std::max(kOfflineBarHeight, share * o.width), kOfflineBarHeight);
    o.cancel->isVisible = o.cancelText->isVisible = s.downloading;
}

void GeoUstawienia::offlineTapped() {
    sw::OfflineStore* store = sw::platform().offline;
    if (!store) return;
    const sw::OfflineStore::Status s = store->status();
    // Dimming the row does not detach its tap handler, so the states in which no download may
    // start are tested at the tap itself.
    if (s.downloading || s.complete() || s.checking) return;
    store->download();
}

void GeoUstawienia::willShow(sw::Group&, const Params&) {
    auto& p = sw::platform();
    p.stage->setBackground(globals.kolorCentrum);
    const double W = p.stage->contentWidth();

    bar_.layout();
    // The gaps follow the header's height, so bar_.layout has to come first: a bar 100 high adds
    // 35 above a section's label and 30 above each choice.
    const double h = bar_.bar->height();
    auto sectionBelow = [&](const sw::DisplayObject* above, sw::Text& label) {
        ustawObiektObok(above, &label, "D");
        label.x = 30;
        label.y += 0.35 * h;
    };
    // Each radio button hangs on the one before it and each label on its own button, so the object
    // passed as above must already have its place.
    auto stack = [&](const sw::DisplayObject* above, std::vector<Choice>& choices) {
        for (auto& c : choices) {
            ustawObiektObok(above, c.radio.get(), "D");
            c.radio->y += 0.3 * h;
            ustawObiektObok(c.radio.get(), c.label.get(), "P");
            above = c.radio.get();
        }
    };
    sectionBelow(bar_.bar.get(), *languageLabel_);
    stack(languageLabel_.get(), languages_);
    sectionBelow(languages_.back().label.get(), *animationLabel_);
    stack(animationLabel_.get(), animations_);

    ustawSkaleEkranUklad(saveBar_.get());
    stretchToWidth(saveBar_.get(), W);
    obiektDoEkranu(saveBar_.get(), "LD");
    // The text is not a child of the bar, so it takes the bar's position once that is final.
    saveText_->x = saveBar_->x;
    saveText_->y = saveBar_->y;

    // The offline section: below the animations, or in landscape the right half beside them.
    if (ukladH()) {
        // In landscape the column starts level with the language label. With W at 960 it runs from
        // 510 to 930, which leaves 30 units to the middle and to the right edge.
        const sw::Bounds top = languageLabel_->contentBounds();
        layoutOffline(W / 2 + 30, top.top, W / 2 - 60);
    } else {
        const sw::Bounds last = animations_.back().radio->contentBounds();
        layoutOffline(30, last.bottom + 0.35 * h, W - 60);
    }
}

void GeoUstawienia::shown(sw::Group&, const Params&) {
    bar_.onBack(*this, [] { gotoScreen(nav::menu); });
    onTap(saveBar_, [this] { save(); });
    // The text lies over the bar as an object of its own, so both need the handler.
    onTap(saveText_, [this] { save(); });
    if (auto* store = sw::platform().offline; store && offline_.row) {
        onTap(offline_.row, [this] { offlineTapped(); });
        onTap(offline_.cancel, [store] {
            // The download may have ended since the button was last drawn, so the status is asked
            // again.
            if (store->status().downloading) store->cancel();
        });
        // A whole layout is needed, not just new texts: a status of another length can wrap to
        // more or fewer lines and so move the cancel button.
        keepUntilHidden(store->changed.connect([this] {
            const auto& o = offline_;
            layoutOffline(o.left, o.top, o.width);
        }));
    }
}

void GeoUstawienia::save() {
    auto& loop = *sw::platform().loop;
    // A fade left from an earlier press would go on driving alpha against the new one, so it is
    // cancelled before the bar is set to 0.
    loop.cancelTransitions(saveBar_.get());
    saveBar_->alpha = 0;
    sw::TweenTo to;
    to.alpha = 1;
    loop.transitionTo(saveBar_, to, kSaveFadeMs);

    const std::string language = languages_[0].radio->isOn() ? "pl" : "en";
    std::optional<std::pair<Millis, std::string>> animation;
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].radio->isOn())
            animation = std::make_pair(kAnimations[i].time, std::string(kAnimations[i].type));
    }
    // The record and the globals below must get the same values, or the running app and the next
    // start would differ.
    Json record = settingsRecordToSave(pobierzUstawienia(), language, animation);

    // The menu reads globals.language when it builds its texts, so the globals are set before
    // gotoScreen.
    globals.language = language;
    if (animation) {
        globals.AnimationTime = animation->first;
        globals.AnimationType = animation->second;
        // efekt2 repeats the type and time, so it has to change along with the two fields above.
        // With no radio button on, all three stay as they were.
        globals.efekt2 = TransitionRecord{animation->second, animation->first};
    }
    zapiszUstawienia(record);
    gotoScreen(nav::menu);
}

}  // namespace stenwald
