#include "frame/globals.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/json_limits.hpp"

namespace stenwald {

Globals globals;

namespace {

// The duration of a transition through the record efekt2 when a settings file named an effect
// but no time: the same 400 ms as the zoom and flip choices of the settings screen.
constexpr Millis kTimeWhenMissing = 400;

// The longest transition that a settings file can ask for. The settings screen offers 0 and
// 400 ms; a file holding a day (or the clock's largest value) would leave every start on a
// black screen for that long, with no way to reach the settings and repair it. Times read
// from a file are clamped into 0..kMaxAnimationTime, so 0 and 400 stay exact.
constexpr Millis kMaxAnimationTime = 5000;

sw::Platform& p() { return sw::platform(); }

// A settings member that is a number of milliseconds, rounded to a whole one and clamped into
// 0..kMaxAnimationTime, or nothing for any other value (text, booleans, NaN).
std::optional<Millis> millisOf(const Json& value) {
    if (value.is_number_unsigned())
        return std::min<std::uint64_t>(value.get<std::uint64_t>(), kMaxAnimationTime);
    if (value.is_number_integer()) return std::clamp<Millis>(value.get<Millis>(), 0, kMaxAnimationTime);
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) return std::nullopt;
        return static_cast<Millis>(std::llround(std::clamp(d, 0.0, double(kMaxAnimationTime))));
    }
    return std::nullopt;
}

// The settings record with the three known members kept only when they have a usable type:
// "language" and "AnimationType" texts, "AnimationTime" a number of milliseconds. Other
// members are kept as they are.
Json sanitizedSettings(Json record) {
    if (record.contains("language") && !record["language"].is_string()) record.erase("language");
    if (record.contains("AnimationType") && !record["AnimationType"].is_string())
        record.erase("AnimationType");
    if (record.contains("AnimationTime")) {
        if (auto ms = millisOf(record["AnimationTime"]))
            record["AnimationTime"] = *ms;
        else
            record.erase("AnimationTime");
    }
    return record;
}

}  // namespace

std::vector<std::string> Globals::allPicturePaths() const {
    std::vector<std::string> out{mbtnNaglowek,
                                 minformacje,
                                 mpogoda,
                                 minformacjeico,
                                 negativeicon,
                                 trzykropki,
                                 trzykropkiBiale,
                                 mTlo,
                                 nagUniwersal,
                                 geoNag,
                                 geoNagCzarny,
                                 wstecz,
                                 lewo,
                                 prawo,
                                 cenZwiedzMapka3,
                                 pin,
                                 pin_ob_gray,
                                 pin_ob_red,
                                 krzyzykZamknij,
                                 lupkaMinus,
                                 lupkaPlus,
                                 cenGaleria,
                                 cenRezerwujTerminDodaj,
                                 praktNazwa,
                                 praktGeologia,
                                 praktCoZwiedzic,
                                 praktPuste,
                                 praktOdleg,
                                 praktKompas,
                                 praktPociagnij,
                                 strzalkaWDol,
                                 chmura};
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), headH.begin(), headH.end());
    for (const auto& key : siteKeys()) {
        auto it = params_.find(key);
        if (it == params_.end()) continue;
        const SiteRecord& r = it->second;
        for (const std::string* path : {&r.baner, &r.wiecej, &r.zwiedzaj, &r.zameldujFB, &r.geoZwiedzMapa,
                                        &r.geoZwiedzPusty, &r.menuTile, &r.menuIcon})
            out.push_back(*path);
    }
    return out;
}

void usePark(const ParkLoad& load) {
    const Park& park = load.park;
    globals.params_.clear();
    globals.siteOrder.clear();
    for (const auto& site : park.sites) {
        globals.params_[site.name] = site;
        globals.siteOrder.push_back(site.name);
    }
    globals.homeSiteKey = park.homeSite;
    globals.parkTexts = park.texts;
    globals.parkErrors = load.errors;
    if (!park.name.empty()) globals.AppName = park.name;
    globals.listaPanoram.clear();
    for (const auto& name : park.panoramas)
        globals.listaPanoram += (globals.listaPanoram.empty() ? "" : ";") + name;
    if (const SiteRecord* home = homeSite()) globals.kolorCentrum = home->bgrdColor;
}

void loadGlobals(sw::Platform& platform) {
    globals = Globals{};
    ParkLoad park;
    const std::optional<std::string> text =
        platform.files ? platform.files->read(sw::Folder::Resources, kParkFile) : std::nullopt;
    if (text)
        park = parsePark(*text);
    else
        park.errors.push_back({kParkFile, "", "is missing"});
    usePark(park);
    for (const auto& error : park.errors) consoleLine("Park file: " + parkErrorLine(error));
    if (platform.config) {
        globals.rezerwacjeEmail = platform.config->get("reservations.email");
        globals.FBAppID = platform.config->get("facebook.appId");
        globals.parkWebSite = platform.config->get("park.webSite");
    }
    if (platform.system) globals.isSimulator = platform.system->isSimulator();
    if (platform.stage) globals.wysNagl = 0.09 * platform.stage->contentHeight();
}

sw::TransitionOptions defaultTransition(Params params) {
    sw::TransitionOptions o;
    o.effect = globals.AnimationType;
    // Always AnimationTime: after a settings file that named an effect but no time it is 0,
    // so these transitions switch at once, as the settings screen's "off" choice then says.
    o.time = globals.AnimationTime;
    o.params = params.is_object() ? std::move(params) : Json::object();
    return o;
}

sw::TransitionOptions efekt2Options(Params params) {
    sw::TransitionOptions o;
    o.effect = globals.efekt2.effect;
    o.time = globals.efekt2.time.value_or(kTimeWhenMissing);
    o.params = params.is_object() ? std::move(params) : Json::object();
    return o;
}

void gotoScreen(const std::string& name, Params params) {
    p().screens->gotoScreen(name, defaultTransition(std::move(params)));
}

// --- settings file

std::string firstStartLanguage(const std::vector<std::string>& deviceLanguages) {
    if (deviceLanguages.empty()) return "pl";
    std::string first = deviceLanguages.front().substr(0, deviceLanguages.front().find_first_of("-_"));
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    return first == "pl" ? "pl" : "en";
}

Json firstStartSettings() {
    Json record = Json::parse(kDefaultSettingsText);
    if (const sw::System* system = p().system) {
        record["language"] = firstStartLanguage(system->preferredLanguages());
        if (system->prefersReducedMotion()) record["AnimationTime"] = 0;
    }
    return record;
}

std::optional<Json> pobierzUstawienia() {
    auto& files = *p().files;
    std::optional<std::string> content = files.read(sw::Folder::Documents, globals.nazwaPlikuUstawien);
    if (!content) content = files.read(sw::Folder::Resources, globals.nazwaPlikuUstawien);
    if (!content) return sanitizedSettings(firstStartSettings());
    // Empty or damaged content, content nested deeper than the JSON depth limit, or JSON that
    // is not a record (an array, a number): absent.
    std::optional<Json> record = sw::parseJson(*content);
    if (!record || !record->is_object()) return std::nullopt;
    return sanitizedSettings(std::move(*record));
}

void wczytajUstawienia() {
    const std::optional<Json> record = pobierzUstawienia();
    if (!record) {
        globals.language = "pl";
        globals.AnimationTime = 0;
        globals.AnimationType = "zoomInOutFade";
        globals.efekt2 = TransitionRecord{"zoomInOutFade", 0};
        return;
    }
    const Json& r = *record;
    if (auto it = r.find("language"); it != r.end()) {
        const std::string& lang = it->get_ref<const std::string&>();
        if (lang == "pl" || lang == "en") globals.language = lang;
    }
    std::optional<Millis> time;
    if (auto it = r.find("AnimationTime"); it != r.end()) {
        time = it->get<Millis>();
        globals.AnimationTime = *time;
        globals.efekt2 = TransitionRecord{"zoomInOutFade", *time};
    }
    if (auto it = r.find("AnimationType"); it != r.end()) {
        globals.AnimationType = it->get<std::string>();
        globals.efekt2 = TransitionRecord{globals.AnimationType, time};
    }
}

void zapiszUstawienia(const Json& record) {
    // A failed write leaves the file as it was and is not reported; the in-memory settings
    // were set by the caller and stay.
    (void)p().files->write(globals.nazwaPlikuUstawien, record.dump());
}

// --- content files

std::optional<Json> pobierzPlik(const std::string& path) {
    std::string name = path;
    static const std::string kJson = ".json", kEnJson = "_en.json";
    const bool endsWithJson =
        name.size() >= kJson.size() && name.compare(name.size() - kJson.size(), kJson.size(), kJson) == 0;
    if (globals.language == "en" && endsWithJson) {
        const std::string english = name.substr(0, name.size() - kJson.size()) + kEnJson;
        if (doesFileExist(english, sw::Folder::Resources)) name = english;
    }
    const std::optional<std::string> content = p().files->read(sw::Folder::Resources, name);
    if (!content) return std::nullopt;
    return sw::parseJson(*content);
}

bool doesFileExist(const std::string& name, sw::Folder folder) {
    const bool found = p().files->exists(folder, name);
    consoleLine((found ? "File found: " : "File does not exist: ") + name);
    return found;
}

void testConection(std::function<void(bool)> onResult) {
    auto& platform = p();
    const std::string host = platform.config ? platform.config->get("connectivity.host") : "";
    if (!platform.connectivity || host.empty()) {
        // Nothing to connect to: the answer is "no connection", delivered later like a
        // real probe's.
        platform.loop->post([onResult = std::move(onResult)] {
            if (onResult) onResult(false);
        });
        return;
    }
    const int port = platform.config->getInt("connectivity.port", 80);
    const int seconds = platform.config->getInt("connectivity.timeoutSeconds", 10);
    platform.connectivity->probe(host, port, static_cast<Millis>(seconds) * 1000,
                                 [onResult = std::move(onResult)](bool connected) {
                                     if (onResult) onResult(connected);
                                 });
}

void consoleLine(const std::string& line) {
    if (sw::hasPlatform() && sw::platform().console) sw::platform().console->print(line);
}

}  // namespace stenwald
