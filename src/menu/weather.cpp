/*
 * Fills the menu's weather box from a cached or newly requested reply. Control starts in
 * refresh(), which either goes straight to show() or sends a POST; that reply is cached and leads
 * to a GET for the icon, whose arrival calls show(). Results and failures alike end in display().
 * The reply text travels in held_, and show() decodes it again rather than being handed an
 * observation. Request ids wait in inFlight_ so that the destructor can cancel what is left.
 * attach() must come first, since display() does nothing without the tile and both texts.
 */
#include "menu/weather.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "frame/globals.hpp"
#include "frame/layout.hpp"
#include "frame/translations.hpp"
#include "kit/fit.hpp"
#include "platform/json_limits.hpp"
#include "platform/numbers.hpp"

namespace stenwald {

namespace {

std::optional<Json> decode(const std::string& text) { return sw::parseJson(text); }

// The icon file comes from the network. Scaled to the tile's height, a picture of another
// shape (a 60000 x 1 strip) would cover the box and squeeze both texts to nothing, and a huge
// one would be decoded whole before it is scaled down; such a picture is not an icon.
bool isIconShaped(const sw::Image& icon) {
    // Multiplying instead of dividing tests both orientations without a quotient: 100 x 50 passes
    // (100 <= 2 * 50), 101 x 50 does not.
    const double w = icon.width(), h = icon.height();
    if (!(w > 0 && h > 0)) return false;
    return w <= Weather::kMaxIconAspect * h && h <= Weather::kMaxIconAspect * w &&
           w * h <= Weather::kMaxIconPixels;
}

// dt is a number of seconds; some replies carry it as a text. Only values that a whole number
// of seconds can hold count: converting any other would be undefined.
std::optional<std::int64_t> secondsOf(double d) {
    // The negated form also refuses NaN, for which both comparisons are false. The cast then drops
    // the fraction: 12.9 becomes 12.
    if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<std::int64_t> readSeconds(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) return secondsOf(v.get<double>());
    if (v.is_string()) {
        // from_chars reads the text whatever the process's locale, and wholly or not at all.
        const std::string& s = v.get_ref<const std::string&>();
        const char* first = s.data();
        const char* last = s.data() + s.size();
        std::int64_t n = 0;
        // The text must be used up to its end: "1700000000" is taken here, while "1700000000.5"
        // stops at the point and goes on to parseDecimal().
        if (auto r = std::from_chars(first, last, n); r.ec == std::errc() && r.ptr == last) return n;
        if (auto d = sw::parseDecimal(s)) return secondsOf(*d);
    }
    return std::nullopt;
}

}  // namespace

Weather::~Weather() {
    // Without a platform or an HTTP service there is nothing to cancel with, so the destructor
    // leaves before it would dereference null.
    if (!sw::hasPlatform()) return;
    auto* http = sw::platform().http;
    if (!http) return;
    for (int id : inFlight_) http->cancel(id);
}

// Only replaces the targets; nothing is drawn or moved until the next display().
void Weather::attach(const std::shared_ptr<sw::Image>& tile, const std::shared_ptr<sw::Text>& description,
                     const std::shared_ptr<sw::Text>& temperature) {
    tile_ = tile;
    description_ = description;
    temperature_ = temperature;
}

// An empty language falls back to the file of "pl". Reading and writing both take the name from
// here, so they agree on the file.
std::string Weather::cacheFileName(const std::string& language) {
    return "pogoda_" + (language.empty() ? std::string("pl") : language) + ".txt";
}

std::string Weather::formatTemperature(double celsius) {
    // snprintf bounds the write: a huge temperature from a reply is cut to 63 characters instead
    // of overrunning buf. 21.6 gives "22°C".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", celsius);
    return std::string(buf) + "\u00B0C";
}

bool Weather::isValidIconCode(const std::string& code) {
    if (code.empty() || code.size() > 8) return false;
    // Explicit ranges do not depend on the locale, as isalnum would, and leave out dots and
    // slashes: "10d" passes, "../x" does not.
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string Weather::weatherUrl(const sw::Config& config, const std::string& language) {
    // The settings are joined as they stand, without percent-encoding, so their values must
    // already fit into a URL.
    return config.get("weather.apiBase") + "/data/2.5/weather?lat=" + config.get("weather.latitude") +
           "&lon=" + config.get("weather.longitude") + "&mode=json&units=metric&lang=" + language +
           "&APPID=" + config.get("weather.apiKey");
}

std::string Weather::iconUrl(const sw::Config& config, const std::string& code) {
    return config.get("weather.iconBase") + "/img/w/" + code + ".png";
}

// Each level's type is checked before it is read, because the JSON library throws when a value is
// converted to the wrong type. The description and the icon are optional: when missing or not text
// they stay empty, and an empty icon code later leads to the failure icon.
std::optional<Weather::Observation> Weather::readObservation(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto dt = reply.find("dt");
    auto weather = reply.find("weather");
    auto main = reply.find("main");
    if (dt == reply.end() || weather == reply.end() || main == reply.end()) return std::nullopt;
    auto seconds = readSeconds(*dt);
    if (!seconds) return std::nullopt;
    if (!weather->is_array() || weather->empty() || !(*weather)[0].is_object()) return std::nullopt;
    if (!main->is_object()) return std::nullopt;
    auto temp = main->find("temp");
    if (temp == main->end() || !temp->is_number()) return std::nullopt;

    Observation o;
    o.dt = *seconds;
    o.temp = temp->get<double>();
    const Json& first = (*weather)[0];
    if (auto d = first.find("description"); d != first.end() && d->is_string())
        o.description = d->get<std::string>();
    if (auto i = first.find("icon"); i != first.end() && i->is_string()) o.icon = i->get<std::string>();
    return o;
}

void Weather::refresh() {
    auto& p = sw::platform();
    const std::string language = globals.language;
    const std::string cacheName = cacheFileName(language);

    // An empty held_ is the sign further down that a request must go out.
    held_.clear();
    if (auto cached = p.files->read(sw::Folder::Documents, cacheName)) {
        held_ = *cached;
        auto decoded = decode(held_);
        if (!decoded) {
            showFailure(kFailureText);
            // held_ keeps the undecodable text, so this round ends in show() and the failure text,
            // without a request; once the file is removed, the next refresh() asks the network. An
            // empty file differs: held_ is empty as well, so the request goes out at once.
            p.files->remove(cacheName);
        } else {
            auto obs = readObservation(*decoded);
            // A reply without an observation (an error reply) is never trusted: ask again.
            // now - dt > the limit, written so that no dt from a file can overflow it.
            if (!obs || obs->dt < p.clock->unixSeconds() - kMaxAgeSeconds) held_.clear();
        }
    }
    if (held_.empty()) {
        sendWeatherRequest(language);
    } else {
        show();
    }
}

void Weather::sendWeatherRequest(const std::string& language) {
    auto& p = sw::platform();
    sw::HttpRequest request;
    request.method = "POST";
    request.url = weatherUrl(*p.config, language);
    std::weak_ptr<Weather> self = weak_from_this();
    // The id exists only once request() has returned, so the callback shares an int that is filled
    // in afterwards. This counts on the reply coming after that return.
    auto id = std::make_shared<int>(0);
    *id = p.http->request(request, [self, language, id](const sw::HttpResponse& reply) {
        if (auto w = self.lock()) {
            // The finished id goes first, before the handler adds the id of the icon request.
            w->forget(*id);
            w->onWeatherReply(language, reply);
        }
    });
    inFlight_.push_back(*id);
}

void Weather::onWeatherReply(const std::string& language, const sw::HttpResponse& reply) {
    auto& p = sw::platform();
    if (reply.isError) {
        showFailure(tr("BladSieci"));
        return;
    }
    held_ = reply.body;
    // Written before any check, so an error reply is cached too; refresh() later finds no
    // observation in it and asks again. The language is the one captured at sending, so a change
    // made meanwhile does not file the reply under another language.
    p.files->write(cacheFileName(language), held_);
    if (held_.empty()) return;

    auto decoded = decode(held_);
    if (!decoded) return;  // cached as received; the next refresh finds it undecodable
    auto obs = readObservation(*decoded);
    if (!obs) {
        showFailure(kFailureText);
        return;
    }
    if (!isValidIconCode(obs->icon)) {
        show();  // no request for a code that cannot name a file: the failure icon
        return;
    }
    sw::HttpRequest request;
    request.method = "GET";
    request.url = iconUrl(*p.config, obs->icon);
    // show() builds the same name from the code, which is how display() finds the saved icon.
    request.saveToDocument = obs->icon + ".png";
    std::weak_ptr<Weather> self = weak_from_this();
    auto id = std::make_shared<int>(0);
    *id = p.http->request(request, [self, id](const sw::HttpResponse& iconReply) {
        if (auto w = self.lock()) {
            w->forget(*id);
            w->onIconReply(iconReply);
        }
    });
    inFlight_.push_back(*id);
}

void Weather::onIconReply(const sw::HttpResponse& reply) {
    if (reply.isError) {
        // The network message replaces the whole box although the weather reply is already cached;
        // a later refresh() can show that reply while it is recent.
        showFailure(tr("BladSieci"));
        return;
    }
    show();
}

void Weather::show() {
    auto decoded = decode(held_);
    if (!decoded) {
        showFailure(kFailureText);
        return;
    }
    auto obs = readObservation(*decoded);
    if (!obs) {
        showFailure(kFailureText);
        return;
    }
    // An empty name makes display() skip both folders and take the failure picture.
    std::string iconFile = isValidIconCode(obs->icon) ? obs->icon + ".png" : std::string();
    display(obs->description, formatTemperature(obs->temp), iconFile);
}

void Weather::showFailure(const std::string& text) { display(text, "", ""); }

void Weather::removeIcon() {
    // icon_ does not keep the picture alive, so one that was destroyed with its view is passed
    // over.
    if (auto icon = icon_.lock()) icon->removeSelf();
    icon_.reset();
}

void Weather::takeOffScreen() {
    removeIcon();
    // The texts are moved rather than removed because display() places the same two objects again,
    // while it makes a new icon each time.
    for (auto& weak : {description_, temperature_}) {
        if (auto text = weak.lock()) {
            text->x = -999;
            text->y = -999;
        }
    }
}

void Weather::display(const std::string& description, const std::string& temperature,
                      const std::string& iconFile) {
    auto tile = tile_.lock();
    auto desc = description_.lock();
    auto temp = temperature_.lock();
    // Checked before anything changes: when a part of the box is gone, the rest stays as it is.
    if (!tile || !desc || !temp) return;
    auto& p = sw::platform();

    // Without this, each refill would leave the previous icon under the new one.
    removeIcon();

    desc->setText(description);
    ustawNaObiekcie(tile.get(), desc.get(), -0.45, 0);

    std::shared_ptr<sw::Image> icon;
    // The downloaded file is tried first, then a resource of the same name; when that gives no
    // picture, or one of a refused shape, the failure picture stands in.
    if (!iconFile.empty()) {
        if (p.files->exists(sw::Folder::Documents, iconFile))
            icon = sw::Image::create(iconFile, sw::Folder::Documents);
        if (!icon || !icon->isLoaded()) icon = sw::Image::create(iconFile, sw::Folder::Resources);
    }
    if (!icon || !isIconShaped(*icon)) icon = sw::Image::create(globals.negativeicon);
    icon->name = "weather.icon";
    // Scales the icon to 85 % of the tile's height: for a tile 100 high and an icon 50 high the
    // factor is 0.85 * 100 / 50 = 1.7. Scale and position must be set before the texts are fitted,
    // since iconLeft is derived from both.
    if (icon->height() > 0) ustawSkale(icon.get(), 0.85 * tile->height() / icon->height());
    ustawNaObiekcie(tile.get(), icon.get(), 0.38, 0);

    temp->setText(temperature.empty() ? std::string(" ") : temperature);

    // Both texts end before the icon: squeeze their widths by one factor when they do not fit.
    const double iconLeft = icon->x - widthScale(icon.get()) / 2;
    fitBefore(*desc, *temp, iconLeft);
    // Moves the temperature right until it ends at the icon: with iconLeft at 260 and a width of
    // 60, x becomes 200 unless it is already larger.
    temp->x = std::max(iconLeft - widthScale(temp.get()), temp->x);

    // The tile's parent is the container of the current layout, so the texts follow the tile when
    // the layout changes.
    if (auto* container = tile->parent()) {
        container->insert(desc);
        container->insert(temp);
        container->insert(icon);
    }
    icon_ = icon;
}

void Weather::forget(int requestId) {
    inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), requestId), inFlight_.end());
}

}  // namespace stenwald
