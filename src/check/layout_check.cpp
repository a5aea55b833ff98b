#include "check/layout_check.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/start.hpp"
#include "kit/nav.hpp"
#include "platform/controls.hpp"
#include "platform/graphics.hpp"
#include "platform/headless/driver.hpp"
#include "platform/json_limits.hpp"
#include "platform/screen_manager.hpp"
#include "platform/stage.hpp"
#include "site/tour_points.hpp"
#include "frame/sites.hpp"
#include "frame/globals.hpp"
#include "frame/translations.hpp"

namespace sw::check {

namespace {

namespace fs = std::filesystem;

// Long enough for a screen change with transitions off and for a screen's first timers.
constexpr Millis kSettle = 1200;

struct Orientation {
    const char* name;
    double width, height;
};
constexpr Orientation kOrientations[] = {{"portrait", 720, 1280}, {"landscape", 1280, 720}};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The length of a localised JSON array as the app reads it in a language (the "_en" variant
// in English when there is one); 0 when it cannot be read.
std::size_t listLength(const std::string& dir, const std::string& rel, const std::string& language) {
    std::string file = rel;
    if (language == "en") {
        const std::string en = rel.substr(0, rel.size() - 5) + "_en.json";
        std::error_code ec;
        if (fs::is_regular_file(fs::path(dir) / en, ec)) file = en;
    }
    auto j = sw::parseJson(readAll(fs::path(dir) / file));
    return j && j->is_array() ? j->size() : 0;
}

// The first n characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) break;
    return text.substr(0, i);
}

std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// A text of the app's translation table or of the running park's own texts (its sites' titles
// and names), in any language.
bool appText(const std::string& text) {
    for (const auto& [key, entry] : stenwald::globals.parkTexts)
        for (const auto& [language, localised] : entry.byLanguage)
            if (std::find(localised.parts.begin(), localised.parts.end(), text) != localised.parts.end())
                return true;
    static const std::set<std::string> all = [] {
        std::set<std::string> out;
        for (const auto& key : stenwald::translations.keys()) {
            const auto& entry = stenwald::translations[key];
            for (const auto& [language, localised] : entry.byLanguage) out.insert(localised.parts.begin(), localised.parts.end());
            for (const auto& row : entry.rows)
                for (const auto& [language, value] : row) out.insert(value);
        }
        return out;
    }();
    return all.count(text) != 0;
}

bool shown(const DisplayObject& object) {
    for (const DisplayObject* o = &object; o; o = o->parent())
        if (!o->isVisible || o->alpha <= 0.05) return false;
    return true;
}

// What a text's place shows wrongly: the least share of its width it was squeezed to, and the
// first way it was cut, each with the screen that did it.
struct Problem {
    double squeeze = 1;
    std::string squeezedWhere;
    std::string cut, cutWhere;
    std::size_t fits = 0;  // characters that fitted where it was cut short
};

class Inspector {
public:
    Inspector(const std::vector<ShownText>& texts, std::map<std::string, Problem>& problems,
              std::map<std::string, const ShownText*>& byKey)
        : texts_(texts), problems_(problems), byKey_(byKey) {}

    std::string language;
    const std::vector<ShownText>& texts() const { return texts_; }

    // Looks at every text on the stage that shows a text of the content.
    void inspect(Driver& d, const std::string& where) {
        auto& stage = *d.platform().stage;
        visit(stage.root(), [&](DisplayObject& o) {
            if (auto* t = dynamic_cast<Text*>(&o)) look(d, *t, where);
        });
    }

    // Looks at one text object only.
    void look(Driver& d, Text& t, const std::string& where) {
        if (!shown(t) || t.text().empty()) return;
        const ShownText* match = nullptr;
        bool cutShort = false;
        for (const auto& s : texts_) {
            if (s.language != language) continue;
            if (s.text == t.text()) {
                match = &s;
                cutShort = false;
                break;
            }
            // A text cut short by the screen: the start of a content text, not one of its
            // paragraphs (the long-text panels show one object per paragraph) nor a text of the
            // app's own that happens to begin it (the title "Centrum " of a description that
            // begins so).
            if (!match && characters(t.text()) >= 4 && s.text.size() > t.text().size() &&
                s.text.starts_with(t.text()) && s.text[t.text().size()] != '\n' && !appText(t.text())) {
                match = &s;
                cutShort = true;
            }
        }
        if (!match) return;
        const std::string key = placeText(match->place);
        byKey_[key] = match;
        Problem& p = problems_[key];

        const Point o = t.localToContent({0, 0}), ox = t.localToContent({1, 0}), oy = t.localToContent({0, 1});
        const double sx = std::hypot(ox.x - o.x, ox.y - o.y), sy = std::hypot(oy.x - o.x, oy.y - o.y);
        const double squeeze = sy > 0 ? sx / sy : 1;
        if (squeeze < kLeastSqueeze && squeeze < p.squeeze) {
            p.squeeze = squeeze;
            p.squeezedWhere = where;
        }
        if (!p.cut.empty()) return;
        if (cutShort) {
            p.cut = "cut to \"" + t.text() + "\"";
            p.cutWhere = where;
            p.fits = characters(t.text());
            return;
        }
        // The whole text, as laid out, against what is in sight of it.
        auto& stage = *d.platform().stage;
        double height = t.height();
        if (t.boxHeight() > 0 && t.wrapWidth() > 0)
            height = d.platform().graphics->measureText(t.text(), t.font(), t.fontSize(), t.wrapWidth(), 0).height;
        constexpr double slack = 1;
        // A text in a box of its own height cuts what does not fit, wherever the box stands.
        if (t.boxHeight() > 0 && height > t.boxHeight() + slack) {
            p.cut = "cut off at the bottom of its box";
            p.cutWhere = where;
            p.fits = static_cast<std::size_t>(std::floor(characters(t.text()) * t.boxHeight() / height));
            return;
        }
        const Bounds drawn = t.contentBox(t.width(), std::min(height, t.boxHeight() > 0 ? t.boxHeight() : height));
        Bounds sight{0, 0, stage.contentWidth(), stage.contentHeight()};
        bool vertical = true;
        for (const DisplayObject* a = t.parent(); a; a = a->parent()) {
            // Content that scrolls is read by scrolling down: only its sides count.
            const bool scrolls = a->typeName() == "scrollView";
            const auto* c = dynamic_cast<const Container*>(a);
            if (!c || !c->clip) continue;
            const Bounds b = c->contentBounds();
            sight.left = std::max(sight.left, b.left);
            sight.right = std::min(sight.right, b.right);
            if (vertical && !scrolls) {
                sight.top = std::max(sight.top, b.top);
                sight.bottom = std::min(sight.bottom, b.bottom);
            }
            if (scrolls) vertical = false;
        }
        const bool sides = drawn.left < sight.left - slack || drawn.right > sight.right + slack;
        const bool ends = vertical && (drawn.top < sight.top - slack || drawn.bottom > sight.bottom + slack);
        if (sides || ends) {
            p.cut = sides ? "cut off at the side" : "cut off at the bottom of its box";
            p.cutWhere = where;
        }
    }

private:
    static void visit(DisplayObject& object, const std::function<void(DisplayObject&)>& f) {
        f(object);
        if (Group* g = object.asGroup())
            for (std::size_t i = 0; i < g->numChildren(); ++i) visit(*g->child(i), f);
    }

    const std::vector<ShownText>& texts_;
    std::map<std::string, Problem>& problems_;
    std::map<std::string, const ShownText*>& byKey_;
};

// Runs step and gives the app time to settle; a step that cannot be carried out (a screen
// that the broken content keeps from opening, which other rules report) is left out.
bool attempt(Driver& d, const std::function<void()>& step) {
    try {
        step();
        d.wait(kSettle);
        return true;
    } catch (const DriverError&) {
        return false;
    }
}

void walkScreens(Driver& d, Inspector& in, const std::string& dir, const std::string& language,
                 const std::string& orientation) {
    const auto label = [&](const std::string& screen) { return screen + " (" + orientation + ")"; };
    for (const auto& key : stenwald::siteKeys()) {
        const auto* site = stenwald::findSite(key);
        if (!attempt(d, [&] { d.tap("name:tile." + key); })) continue;
        in.inspect(d, label("the site's home screen"));
        if (attempt(d, [&] { d.tap("name:obiekt.tile.wiecej"); })) {
            in.inspect(d, label("the learn-more page"));
            attempt(d, [&] { d.back(); });
        }
        if (attempt(d, [&] { d.tap("name:obiekt.tile.zwiedzaj"); })) {
            const std::size_t points = site ? listLength(dir, site->punktyOpisy, language) : 0;
            for (std::size_t n = 1; n <= points; ++n) {
                in.inspect(d, label("the explore screen"));
                if (attempt(d, [&] { d.tap("name:zwiedz.mapTile"); })) {
                    in.inspect(d, label("the map's band"));
                    attempt(d, [&] { d.back(); });
                }
                if (n < points && !attempt(d, [&] { d.tap("name:zwiedz.right"); })) break;
            }
            attempt(d, [&] { d.back(); });
        }
        attempt(d, [&] { d.back(); });
    }

    if (attempt(d, [&] { d.tap("name:tile.geoPraktyczne"); })) {
        in.inspect(d, label("the practical hub"));
        if (attempt(d, [&] { d.tap("name:prakt.coZwiedzic"); })) {
            in.inspect(d, label("the sights' list"));
            const std::size_t sights = listLength(dir, "praktyczne/coZwiedzic.json", language);
            for (std::size_t i = 1; i <= sights; ++i)
                if (attempt(d, [&] {
                        d.platform().screens->gotoScreen(
                            stenwald::nav::geoPraktCoZwiedzicSzczeg,
                            {"", 0, stenwald::nav::params(stenwald::nav::obiektIndeks(static_cast<int>(i)))});
                    }))
                    in.inspect(d, label("the sight's details"));
            attempt(d, [&] { d.platform().screens->gotoScreen(stenwald::nav::geoPraktyczne, {"", 0, Json::object()}); });
        }
        // The curiosity box shows one curiosity drawn at random: each one is put in its place
        // in turn, laid out by the box as it is.
        if (attempt(d, [&] { d.tap("name:prakt.more"); })) {
            if (auto* box = dynamic_cast<Text*>(d.find("name:ciekawostka.text"))) {
                const std::string drawn = box->text();
                for (const auto& s : in.texts())
                    if (s.language == language && s.place.path.starts_with("praktyczne/ciekawostki")) {
                        box->setText(s.text);
                        in.look(d, *box, label("the curiosity box"));
                    }
                box->setText(drawn);
            }
            attempt(d, [&] { d.back(); });
        }
        if (attempt(d, [&] { d.tap("name:prakt.geologia"); })) {
            in.inspect(d, label("the geology page"));
            attempt(d, [&] { d.back(); });
        }
        attempt(d, [&] { d.back(); });
    }
    if (attempt(d, [&] { d.tap("name:menu.headerButton"); }) && attempt(d, [&] { d.tap("name:menu.row.3"); }))
        in.inspect(d, label("the botanical garden"));
}

}  // namespace

void checkTextFit(const std::string& dir, const std::vector<ShownText>& texts, Findings& findings) {
    std::map<std::string, Problem> problems;
    std::map<std::string, const ShownText*> byKey;
    Inspector in(texts, problems, byKey);
    for (const char* language : {"pl", "en"}) {
        in.language = language;
        for (const auto& o : kOrientations) {
            DriverOptions options;
            options.resourcesDir = dir;
            options.width = o.width;
            options.height = o.height;
            Driver d(stenwald::appHooks(), options);
            d.put("ustawienia.json", std::string(R"({"language":")") + language +
                                         R"(","AnimationTime":0,"AnimationType":"zoomInOutFade"})");
            try {
                d.start();
                d.wait(kSettle);
            } catch (const std::exception&) {
                continue;
            }
            walkScreens(d, in, dir, language, o.name);
        }
    }
    for (const auto& s : texts) {
        const std::string key = placeText(s.place);
        auto it = problems.find(key);
        if (it == problems.end() || byKey[key] != &s) continue;
        const Problem& p = it->second;
        const std::string quoted = "\"" + (characters(s.text) > 40 ? firstCharacters(s.text, 40) + "…" : s.text) + "\"";
        if (p.squeeze < kLeastSqueeze) {
            const auto fit = static_cast<std::size_t>(std::floor(characters(s.text) * p.squeeze / kLeastSqueeze));
            findings.add("text.too-long", s.place,
                         quoted + " is squeezed to " + std::to_string(int(std::lround(p.squeeze * 100))) +
                             " % of its width on " + p.squeezedWhere,
                         "shorten it to about " + std::to_string(fit) + " characters");
        }
        if (!p.cut.empty())
            findings.add("text.too-long", s.place, quoted + " is " + p.cut + " on " + p.cutWhere,
                         p.fits ? "shorten it so that it shows whole (about " + std::to_string(p.fits) +
                                      " characters fit there)"
                                : std::string("shorten it so that it shows whole"));
    }
}

}  // namespace sw::check
