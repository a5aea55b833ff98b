/*
 * Turns the JSON text of a park file into a Park and a list of errors, and does the arithmetic of
 * map bounds. The texts are read first, then the sites, then the home site, because sites look up
 * text keys and the home site is looked up among the stored sites. Readers for nested objects
 * write to one shared error list, while each keeps its own verdict on its object. Reading goes on
 * after a bad member, so one load can report many mistakes. A text or site with such an error is
 * left out, so the returned park may be partly filled and its errors have to be checked.
 */
#include "frame/park.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <set>

#include "frame/content_json.hpp"
#include "platform/json_limits.hpp"
#include "platform/numbers.hpp"

namespace stenwald {

namespace {

using sw::Json;

// A number as the errors show it: up to eight decimals, trailing zeros dropped, a decimal
// point whatever the locale.
std::string numberText(double v) {
    std::string s = sw::formatFixed(v, 8);
    // Zeros are cut only when there is a point, otherwise 90 written without decimals would become
    // 9. The point also stops the loop: 52.50000000 becomes 52.5, and 90.00000000 becomes "90."
    // and then loses the point too.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// The outermost object has an empty path, so its members show as "name" and not ".name"; deeper
// ones build up to paths such as "sites.geoLas.locGPS.latitude".
std::string joined(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

// Reads the members of one JSON object, each by its expected type, and reports every member
// that is missing, of another type, of an impossible value or unknown.
class ObjectReader {
public:
    // Only the path is copied. The object, the error list and the file name are held by reference
    // and must outlive the reader, because its destructor still uses them.
    ObjectReader(const Json& object, std::string path, std::vector<ParkError>& errors,
                 const std::string& file)
        : object_(object), path_(std::move(path)), errors_(errors), file_(file) {}

    // Reports the members that were never asked for (a misspelt name would be dropped
    // silently otherwise). These do not make the object unsound.
    ~ObjectReader() {
        // Goes straight to the list instead of through error(), which would clear sound_. A member
        // counts as known once get() was called for it, so a new member of the format has to be
        // asked for even where its value is optional.
        for (const auto& [name, value] : object_.items())
            if (!asked_.count(name))
                errors_.push_back({file_, joined(path_, name), "is not a member of the park file"});
    }
    // A copy would have a destructor of its own and report the unknown members a second time.
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    // Whether no member so far had an error.
    bool sound() const { return sound_; }
    // Also called from outside for rules that a single member can't show, such as a repeated site
    // key. It clears sound_, which nothing sets back to true.
    void error(const std::string& name, const std::string& what) {
        errors_.push_back({file_, joined(path_, name), what});
        sound_ = false;
    }
    std::string path(const std::string& name) const { return joined(path_, name); }

    // The name is noted before the lookup and whether or not the member is required. The pointer
    // refers into the JSON object, so it is valid only as long as that object is; null means
    // absent, which is an error only for a required member.
    const Json* get(const std::string& name, bool required) {
        asked_.insert(name);
        auto it = object_.find(name);
        if (it == object_.end()) {
            if (required) error(name, "is missing");
            return nullptr;
        }
        return &*it;
    }

    std::optional<std::string> text(const std::string& name, bool required = true) {
        const Json* v = get(name, required);
        if (!v) return std::nullopt;
        if (!v->is_string()) return fail<std::string>(name, "is not a text");
        std::string s = v->get<std::string>();
        // A text of nothing but blanks counts as empty, but a text that passes is returned with
        // its outer blanks kept.
        if (s.find_first_not_of(" \t\r\n") == std::string::npos) return fail<std::string>(name, "is empty");
        return s;
    }

    // A resource path: a file inside the content folder, as the platform's files open them.
    std::optional<std::string> filePath(const std::string& name) {
        auto s = text(name);
        // When text() has failed, s is empty and its error is already in the list, so the path
        // test is skipped and no second error is added.
        if (s && !insideFolder(*s))
            return fail<std::string>(name, "\"" + *s + "\" is not a path inside the content folder");
        return s;
    }

    std::optional<bool> flag(const std::string& name) {
        const Json* v = get(name, true);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) return fail<bool>(name, "is not true or false");
        return v->get<bool>();
    }

    std::optional<sw::Color> colour(const std::string& name) {
        const Json* v = get(name, true);
        if (!v) return std::nullopt;
        // The order of the tests matters: the type and the length come first, and each element is
        // known to be a number before get<double>() reads it. Whole numbers pass too, so [1, 0,
        // 0.5] is a colour.
        const bool ok =
            v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), [](const Json& c) {
                return c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1;
            });
        if (!ok) return fail<sw::Color>(name, "is not a colour: [red, green, blue], each from 0 to 1");
        return sw::Color{(*v)[0].get<double>(), (*v)[1].get<double>(), (*v)[2].get<double>()};
    }

    std::optional<GeoPoint> position(const std::string& name) {
        const Json* v = get(name, true);
        if (!v) return std::nullopt;
        if (!v->is_object()) return fail<GeoPoint>(name, "is not a position {\"latitude\", \"longitude\"}");
        // The nested reader adds to the same error list under a longer path, but has its own
        // soundness, which has to be handed on to this reader by hand.
        ObjectReader p(*v, path(name), errors_, file_);
        // Both coordinates are read before either is tested, so a position with two bad values
        // gives two errors.
        auto lat = p.degrees("latitude", 90);
        auto lon = p.degrees("longitude", 180);
        // Called without a message: the nested reader has already said what is wrong, and only
        // this object's verdict still has to change.
        if (!p.sound() || !lat || !lon) return fail<GeoPoint>();
        return GeoPoint{*lat, *lon};
    }

    std::optional<GeoBounds> bounds(const std::string& name, bool required) {
        const Json* v = get(name, required);
        if (!v) return std::nullopt;
        if (!v->is_object())
            return fail<GeoBounds>(
                name,
                "is not map bounds {\"lefttop_lat\", \"lefttop_lon\", \"rightbottom_lat\", "
                "\"rightbottom_lon\"}");
        ObjectReader b(*v, path(name), errors_, file_);
        auto ltLat = b.degrees("lefttop_lat", 90), ltLon = b.degrees("lefttop_lon", 180);
        auto rbLat = b.degrees("rightbottom_lat", 90), rbLon = b.degrees("rightbottom_lon", 180);
        if (!b.sound() || !ltLat || !ltLon || !rbLat || !rbLon) return fail<GeoBounds>();
        GeoBounds out{*ltLat, *ltLon, *rbLat, *rbLon};
        // Reached only when all four numbers are in range. The order of the corners is checked
        // here, so bounds that come out of this method have a width and a height above zero, as
        // pixelOf needs.
        const auto wrong = boundsErrors(out);
        for (const auto& what : wrong) error(name, what);
        if (!wrong.empty()) return std::nullopt;
        return out;
    }

    // A list of resource paths (may be empty).
    std::optional<std::vector<std::string>> paths(const std::string& name, bool required = true) {
        const Json* v = get(name, required);
        // An absent optional list becomes an empty list, so the caller can tell it from a failed
        // one, which is nullopt.
        if (!v)
            return required ? std::nullopt
                            : std::optional<std::vector<std::string>>(std::vector<std::string>{});
        if (!v->is_array()) return fail<std::vector<std::string>>(name, "is not a list of file names");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            // Entries are counted from 1 in the errors: the second photo is "photos[2]". The loop
            // carries on after a bad entry so that each bad one is named.
            const std::string where = name + "[" + std::to_string(i + 1) + "]";
            if (!e.is_string() || e.get<std::string>().empty())
                error(where, "is not a file name");
            else if (!insideFolder(e.get<std::string>()))
                error(where, "\"" + e.get<std::string>() + "\" is not a path inside the content folder");
            else
                out.push_back(e.get<std::string>());
        }
        if (!sound_) return std::nullopt;
        return out;
    }

private:
    // Lets a reader report and return in one statement. T has to be written out at the call
    // because no argument shows it; an empty message only marks the object unsound.
    template <class T>
    std::optional<T> fail(const std::string& name = "", const std::string& what = "") {
        if (!what.empty()) error(name, what);
        sound_ = false;
        return std::nullopt;
    }

    std::optional<double> degrees(const std::string& name, double limit) {
        const Json* v = get(name, true);
        if (!v) return std::nullopt;
        if (!v->is_number()) return fail<double>(name, "is not a number");
        const double d = v->get<double>();
        // Written as a negated range test so that a NaN, for which both comparisons are false, is
        // rejected too. The limits themselves pass: latitude 90 is accepted, while 91 gives "91 is
        // not between -90 and 90 degrees".
        if (!(d >= -limit && d <= limit))
            return fail<double>(name, numberText(d) + " is not between " + numberText(-limit) + " and " +
                                          numberText(limit) + " degrees");
        return d;
    }

    // No absolute path, no empty or ".." part and no backslash: the platform's files refuse
    // those, so the app would find nothing there.
    static bool insideFolder(const std::string& p) {
        if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
        std::size_t begin = 0;
        // The bound is <= so that the empty part after a final slash is seen: "img/" splits into
        // "img" and "" and is refused, as is "a//b". After the last part begin is size + 1, which
        // ends the loop.
        while (begin <= p.size()) {
            std::size_t end = p.find('/', begin);
            if (end == std::string::npos) end = p.size();
            const std::string part = p.substr(begin, end - begin);
            if (part.empty() || part == "." || part == "..") return false;
            begin = end + 1;
        }
        return true;
    }

    const Json& object_;
    std::string path_;
    std::vector<ParkError>& errors_;
    const std::string& file_;
    std::set<std::string> asked_;
    bool sound_ = true;
};

// One entry of the park's texts: {"pl": TEXT or [PART, ...], "en": the same}.
std::optional<TranslationEntry> textEntry(const Json& value, const std::string& path,
                                          std::vector<ParkError>& errors, const std::string& file) {
    if (!value.is_object()) {
        errors.push_back({file, path, "is not {\"pl\": ..., \"en\": ...}"});
        return std::nullopt;
    }
    ObjectReader r(value, path, errors, file);
    TranslationEntry entry;
    // Both languages are required. A bad one is skipped with continue, so the other is still
    // checked before the entry is given up.
    for (const char* language : {"pl", "en"}) {
        const Json* v = r.get(language, true);
        if (!v) continue;
        Localized l;
        if (v->is_string()) {
            // A single text is stored as a list of one part, so users of the entry deal with one
            // form. Unlike ObjectReader::text, an empty string is accepted here, while an empty
            // list is not.
            l.parts.push_back(v->get<std::string>());
        } else if (v->is_array() && !v->empty() &&
                   std::all_of(v->begin(), v->end(), [](const Json& p) { return p.is_string(); })) {
            for (const auto& p : *v) l.parts.push_back(p.get<std::string>());
        } else {
            r.error(language, "is not a text or a list of texts");
            continue;
        }
        entry.byLanguage[language] = std::move(l);
    }
    if (!r.sound()) return std::nullopt;
    return entry;
}

// Members that fail get a plain default and reading goes on, so the errors of the whole site are
// gathered in one pass. The defaults do not get out, because an unsound reader makes the result
// nullopt.
std::optional<SiteRecord> readSite(const Json& value, const std::string& path, const Park& park,
                                   std::vector<ParkError>& errors, const std::string& file) {
    if (!value.is_object()) {
        errors.push_back({file, path, "is not a site {\"key\", ...}"});
        return std::nullopt;
    }
    ObjectReader r(value, path, errors, file);
    SiteRecord s;
    s.name = r.text("key").value_or("");
    // The park holds just the sound sites read so far, so the key is compared with those and not
    // with sites that were rejected.
    if (!s.name.empty() && park.find(s.name)) r.error("key", s.name + " is the key of an earlier site too");
    // A missing flag counts as outdoor below, so nearKey and graniceGPS are then required as well
    // and can add errors of their own.
    s.indoor = r.flag("indoor").value_or(false);
    // The text keys name entries of the translation table or of the park's own texts.
    auto key = [&](const std::string& name, bool required) {
        // An absent optional key gives an empty string without an error. An unknown key also gives
        // an empty string, but its error makes the site unsound.
        auto k = r.text(name, required);
        if (k && !translations.contains(*k) && !park.texts.count(*k)) {
            r.error(name, "no text " + *k + " in the translation table or the park's texts");
            return std::string();
        }
        return k.value_or("");
    };
    s.titleKey = key("titleKey", true);
    s.fullNameKey = key("fullNameKey", true);
    // Outdoor sites take part in the distances page's "you're near" line.
    s.nearKey = key("nearKey", !s.indoor);
    s.placeName = r.text("placeName").value_or("");
    if (auto c = r.colour("bgrdColor")) s.bgrdColor = *c;
    if (auto c = r.colour("galleryColour")) s.galleryColour = *c;
    // Pairs each file member with the field it fills, so a new file is one more row here. The
    // pointers refer to the local record and are used only inside this loop.
    for (auto [name, field] : {std::pair{"baner", &s.baner},
                               {"wiecej", &s.wiecej},
                               {"zwiedzaj", &s.zwiedzaj},
                               {"zameldujFB", &s.zameldujFB},
                               {"geoZwiedzMapa", &s.geoZwiedzMapa},
                               {"geoZwiedzPusty", &s.geoZwiedzPusty},
                               {"punktyOpisy", &s.punktyOpisy},
                               {"menuTile", &s.menuTile},
                               {"menuIcon", &s.menuIcon}})
        *field = r.filePath(name).value_or("");
    if (auto p = r.position("locGPS")) s.locGPS = *p;
    // An outdoor site's map stands on its bounds; an indoor site's map places its points by
    // their pixel, so it needs none.
    s.graniceGPS = r.bounds("graniceGPS", !s.indoor);
    s.photos = r.paths("photos").value_or(std::vector<std::string>{});
    if (!r.sound()) return std::nullopt;
    return s;
}

}  // namespace

bool GeoBounds::hasExtent() const {
    return std::abs(rightbottom_lon - lefttop_lon) > 0 && std::abs(rightbottom_lat - lefttop_lat) > 0;
}

bool GeoBounds::contains(double latitude, double longitude) const {
    // The edges belong to the area. Corners in the wrong order contain no point, and neither does
    // an area that would cross the 180 degree meridian, since longitudes are compared as plain
    // numbers.
    return latitude <= lefttop_lat && latitude >= rightbottom_lat && longitude >= lefttop_lon &&
           longitude <= rightbottom_lon;
}

std::optional<sw::Point> GeoBounds::pixelOf(double latitude, double longitude, double w, double h) const {
    // Without this test a zero width or height would be a divisor below.
    if (!hasExtent()) return std::nullopt;
    const double dLon = std::abs(rightbottom_lon - lefttop_lon),
                 dLat = std::abs(rightbottom_lat - lefttop_lat);
    // Linear in both axes, with the origin at the left top corner and y growing southwards. With
    // latitudes 52 to 50, longitudes 18 to 20 and a 200 x 100 picture, the point 51.5, 19.5 gives
    // x = 1.5 / 2 * 200 = 150 and y = 0.5 / 2 * 100 = 25. Points outside the bounds are not
    // clamped.
    return sw::Point{(longitude - lefttop_lon) / dLon * w, (lefttop_lat - latitude) / dLat * h};
}

std::string SiteRecord::shortName() const {
    // rfind from position 0 can match only at the start, so this is a prefix test: "geoLas"
    // becomes "las", while "Lasgeo" keeps its "geo".
    std::string s = name.rfind("geo", 0) == 0 ? name.substr(3) : name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The pointer refers into the sites vector, so adding a site may make it invalid; look the site up
// again after a change. Null means no such key.
const SiteRecord* Park::find(const std::string& key) const {
    for (const auto& s : sites)
        if (s.name == key) return &s;
    return nullptr;
}

std::vector<std::string> boundsErrors(const GeoBounds& b) {
    std::vector<std::string> out;
    // Equal values fail as well, since the area would have no height. Both axes are tested on
    // their own, so the result has zero, one or two messages.
    if (!(b.lefttop_lat > b.rightbottom_lat))
        out.push_back("lefttop_lat " + numberText(b.lefttop_lat) + " is not north of rightbottom_lat " +
                      numberText(b.rightbottom_lat));
    if (!(b.lefttop_lon < b.rightbottom_lon))
        out.push_back("lefttop_lon " + numberText(b.lefttop_lon) + " is not west of rightbottom_lon " +
                      numberText(b.rightbottom_lon));
    return out;
}

ParkLoad parsePark(const std::string& text, const std::string& file) {
    ParkLoad load;
    auto& errors = load.errors;
    const std::optional<Json> decoded = sw::parseJson(text);
    if (!decoded) {
        errors.push_back({file, "", "does not parse as JSON"});
        return load;
    }
    if (!decoded->is_object()) {
        errors.push_back({file, "", "is not an object {\"name\", \"homeSite\", \"sites\", ...}"});
        return load;
    }
    Park& park = load.park;
    ObjectReader r(*decoded, "", errors, file);
    park.name = r.text("name").value_or("");
    // The texts first: the sites' text keys may name them.
    if (const Json* texts = r.get("texts", false)) {
        if (!texts->is_object()) {
            r.error("texts", "is not an object of texts by key");
        } else {
            // An entry that fails is not stored, so a site that names it gets an error too unless
            // the translation table has that key.
            for (const auto& [key, value] : texts->items())
                if (auto entry = textEntry(value, "texts." + key, errors, file))
                    park.texts[key] = std::move(*entry);
        }
    }
    if (const Json* sites = r.get("sites", true)) {
        if (!sites->is_array() || sites->empty()) {
            r.error("sites", "is not a list of one site or more");
        } else {
            for (std::size_t i = 0; i < sites->size(); ++i) {
                const Json& site = (*sites)[i];
                // A site is named by its key in the errors once it has a usable one.
                const auto key = textMember(site, "key");
                // Without a usable key the place in the list is used, counted from 1: a third site
                // without one is reported as "sites.3".
                const std::string path = "sites." + (key && !key->empty() ? *key : std::to_string(i + 1));
                if (auto record = readSite(site, path, park, errors, file))
                    park.sites.push_back(std::move(*record));
            }
        }
    }
    // Has to come after the sites, since only stored sites can be found. The home site of a
    // rejected record is therefore an error too, and homeSite then keeps its default.
    if (auto home = r.text("homeSite")) {
        if (park.find(*home))
            park.homeSite = *home;
        else
            r.error("homeSite", *home + " is not a sound site of the park");
    }
    if (auto panoramas = r.paths("panoramas", false)) park.panoramas = std::move(*panoramas);
    return load;
}

ParkLoad loadParkFolder(const std::string& dir) {
    const std::string path = dir + "/" + kParkFile;
    const auto text = readDiskFile(path);
    if (!text) {
        ParkLoad load;
        // The error carries the bare file name without the folder, as the errors from parsePark
        // do.
        load.errors.push_back({kParkFile, "", "is missing"});
        return load;
    }
    return parsePark(*text, kParkFile);
}

std::string parkErrorLine(const ParkError& e) {
    // Errors about the file as a whole have no key, so the middle part is dropped with its colon:
    // "FILE: is missing" against "FILE: sites.3.key: is missing".
    return e.file + ": " + (e.key.empty() ? "" : e.key + ": ") + e.what;
}

}  // namespace stenwald
