#include "menu/geoUstawienia.hpp"

#include <algorithm>

#include "frame/translations.hpp"
#include "kit/nav.hpp"
#include "kit/picture.hpp"
#include "platform/json_limits.hpp"

namespace stenwald {

namespace {

constexpr Millis kSaveFadeMs = 800;

struct Animation {
    const char* id;
    const char* key;
    Millis time;
    const char* type;
};
constexpr Animation kAnimations[] = {
    {"off", "AnimacjeBrak", 0, "zoomInOutFade"},
    {"zoom", "Animacje1", 400, "zoomInOutFade"},
    {"flip", "Animacje2", 400, "flipFadeOutIn"},
};

bool initiallyOn(const Animation& a) {
    if (a.time == 0) return globals.AnimationTime == 0;
    return globals.AnimationTime != 0 && globals.AnimationType == a.type;
}

}  // namespace

Json settingsRecordToSave(std::optional<Json> record, const std::string& language,
                          std::optional<std::pair<Millis, std::string>> animation) {
    // A settings file that exists but cannot be decoded gives no record: start from the default
    // text's, so that the visitor's choice is what gets written.
    Json r = (record && record->is_object()) ? *record : firstStartSettings();
    r["language"] = language;
    if (animation) {
        r["AnimationTime"] = animation->first;
        r["AnimationType"] = animation->second;
    }
    return r;
}

void GeoUstawienia::create(sw::Group& view, const Params&) {
    auto& p = sw::platform();
    p.stage->setBackground(globals.kolorCentrum);
    const std::string bar = findSite("geoCentrum")->geoZwiedzPusty;
    bar_.create(view, {.picture = bar,
                       .name = "settings",
                       .title = tr("Ustawienia"),
                       .titleStyle = "fsThin",
                       .titleFactor = 0.45,
                       .titleOfLaidOutHeight = true,
                       .titleLeftAnchored = false,
                       .titleAt = -0.25});
    const double titleSize = bar_.title->fontSize();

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
}

void GeoUstawienia::willShow(sw::Group&, const Params&) {
    auto& p = sw::platform();
    p.stage->setBackground(globals.kolorCentrum);
    const double W = p.stage->contentWidth();

    bar_.layout();
    const double h = bar_.bar->height();
    auto sectionBelow = [&](const sw::DisplayObject* above, sw::Text& label) {
        ustawObiektObok(above, &label, "D");
        label.x = 30;
        label.y += 0.35 * h;
    };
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
    saveText_->x = saveBar_->x;
    saveText_->y = saveBar_->y;
}

void GeoUstawienia::didShow(sw::Group&, const Params&) {
    bar_.onBack(*this, [] { gotoScreen(nav::menu); });
    onTap(saveBar_, [this] { save(); });
    onTap(saveText_, [this] { save(); });
    reloadOnOrientation();
}

void GeoUstawienia::save() {
    auto& loop = *sw::platform().loop;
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
    Json record = settingsRecordToSave(pobierzUstawienia(), language, animation);

    globals.language = language;
    if (animation) {
        globals.AnimationTime = animation->first;
        globals.AnimationType = animation->second;
        globals.efekt2 = TransitionRecord{animation->second, animation->first};
    }
    zapiszUstawienia(record);
    gotoScreen(nav::menu);
}

}  // namespace stenwald
