#include "check/content_check.hpp"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/entry.hpp"
#include "frame/content_json.hpp"
#include "frame/globals.hpp"
#include "gallery/galeria.hpp"
#include "site/tour_points.hpp"
#include "platform/json_limits.hpp"

namespace sw::check {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Size2 {
    int w = 0, h = 0;
    bool operator==(const Size2&) const = default;
};

// The largest thumbnail, in pixels on its longer side: a grid cell is 360 units of a 720-unit
// wide screen, and the grid shows the thumbnails, never the photos.
constexpr int kThumbnailMax = 400;

std::string sizeText(Size2 s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Ten significant digits with a decimal point, whatever the process's locale.
std::string numberText(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    std::vector<Fault> faults;

    void fault(const std::string& path, const std::string& what) { faults.push_back({path, what}); }
    void warning(const std::string& path, const std::string& what) { faults.push_back({path, what, true}); }

    fs::path full(const std::string& rel) const { return fs::path(dir_) / rel; }

    bool exists(const std::string& rel) const {
        std::error_code ec;
        return fs::is_regular_file(full(rel), ec);
    }

    // The natural size of a picture, or nothing (with a fault) when it is missing or unreadable.
    std::optional<Size2> picture(const std::string& rel, const std::string& kind = "picture") {
        if (auto it = sizes_.find(rel); it != sizes_.end()) return it->second;
        std::optional<Size2> result;
        if (!exists(rel)) {
            fault(rel, "missing " + kind);
        } else {
            QImageReader reader(QString::fromStdString(full(rel).string()));
            const QSize s = reader.size();
            if (!s.isValid() || s.isEmpty()) {
                fault(rel, kind + " is not a readable picture");
            } else {
                result = Size2{s.width(), s.height()};
                decodeWhole(rel, kind);
                tooBig(rel, kind, *result);
            }
        }
        sizes_[rel] = result;
        return result;
    }

    // The parsed JSON of a file, or nothing (with a fault).
    std::optional<json> readJson(const std::string& rel, bool required = true) {
        const std::optional<std::string> text = stenwald::readDiskFile(full(rel).string());
        if (!text) {
            if (required) fault(rel, "missing file");
            return std::nullopt;
        }
        std::optional<json> j = sw::parseJson(*text);
        if (!j) {
            fault(rel, "does not parse as JSON");
            return std::nullopt;
        }
        return j;
    }

    // The English variant of a localised file: "_en" before ".json"; and back.
    static std::string englishOf(const std::string& rel) {
        return rel.substr(0, rel.size() - 5) + "_en.json";
    }
    static std::string polishOf(const std::string& en) {
        return en.ends_with("_en.json") ? en.substr(0, en.size() - 8) + ".json" : en;
    }

    // Checks that element has member name of the wanted kind; reports where it does not.
    bool member(const json& element, const std::string& name, const char* kind, const std::string& rel,
                const std::string& where) {
        const auto it = element.find(name);
        bool ok = it != element.end();
        if (ok) {
            const std::string k = kind;
            ok = (k == "string" && it->is_string()) || (k == "number" && it->is_number());
        }
        if (!ok) fault(rel, where + ": no " + kind + " member " + name);
        return ok;
    }

    const std::string& dir() const { return dir_; }

private:
    // A picture whose header reads may still be cut short or damaged further on: decode it
    // whole and take what the decoder says on the way.
    void decodeWhole(const std::string& rel, const std::string& kind) {
        decoderMessages().clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                decoderMessages() += (decoderMessages().empty() ? "" : "; ") + message.trimmed().toStdString();
            });
        QImageReader reader(QString::fromStdString(full(rel).string()));
        const QImage image = reader.read();
        qInstallMessageHandler(previous);
        if (image.isNull())
            fault(rel, kind + " cannot be decoded: " + reader.errorString().toStdString());
        else if (!decoderMessages().empty())
            fault(rel, kind + " is truncated or corrupt (decoder: " + decoderMessages() + ")");
    }
    static std::string& decoderMessages() {
        static std::string messages;
        return messages;
    }

    // Pictures far bigger than any screen shows them (more than twice the largest size drawn)
    // cost decoding time and memory for nothing.
    void tooBig(const std::string& rel, const std::string& kind, Size2 size) {
        int largest = 0;
        if (kind == "gallery photo" || kind == "full-size tour picture" || kind == "sight photo" ||
            kind == "panorama picture" || kind == "picture")
            largest = 1280;  // the longer side of the logical screen
        else if (kind == "tour picture")
            largest = 720;  // a tour band, at most the shorter side (thumbnails have a limit of their own)
        if (largest == 0 || std::max(size.w, size.h) <= 2 * largest) return;
        const double f = static_cast<double>(largest) / std::max(size.w, size.h);
        warning(rel, kind + " is " + sizeText(size) + ", far bigger than any screen shows it: use " +
                         sizeText({static_cast<int>(size.w * f + 0.5), static_cast<int>(size.h * f + 0.5)}));
    }

    std::string dir_;
    std::map<std::string, std::optional<Size2>> sizes_;
};

// ---------------------------------------------------------------------------- pictures

void checkPictures(Checker& c, const stenwald::Globals& g) {
    for (const auto& path : g.allPicturePaths()) c.picture(path);
    // The weather icons of the service's codes ship at the resource root, so the weather box
    // has an icon before any download.
    for (const char* code : {"01", "02", "03", "04", "09", "10", "11", "13", "50"})
        for (const char* dn : {"d", "n"}) c.picture(std::string(code) + dn + ".png", "weather icon");
}

// ---------------------------------------------------------------------------- tour points

struct TourPoint {
    std::string picture;
    std::optional<double> lat, lon, x, y;
    std::optional<std::string> adres;
    std::optional<std::string> name, opis;
};

// A text with nothing a visitor could read in it.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\u00a0") == std::string::npos; }

// A text member that is present but blank is a fault: the visitor sees an empty name or page.
std::optional<std::string> textMember(Checker& c, const json& e, const std::string& name, const std::string& rel,
                                      const std::string& where) {
    if (!c.member(e, name, "string", rel, where)) return std::nullopt;
    std::string text = e[name].get<std::string>();
    if (blank(text)) c.fault(rel, where + ": " + name + " is empty");
    return text;
}

// An English text that is the Polish one, or reads as Polish, is a warning; so is a Polish text
// that reads as English.
void compareTexts(Checker& c, const std::string& en, const std::string& where, const std::optional<std::string>& pl,
                  const std::optional<std::string>& english) {
    if (english && !blank(*english)) {
        if (pl && *pl == *english && guessLanguage(*english) != "")
            c.warning(en, where + ": the English text is the Polish one");
        else if (guessLanguage(*english) == "pl")
            c.warning(en, where + ": the English text reads as Polish");
    }
    if (pl && guessLanguage(*pl) == "en")
        c.warning(Checker::polishOf(en), where + ": the Polish text reads as English");
}

std::optional<std::vector<TourPoint>> readTour(Checker& c, const std::string& rel, const stenwald::SiteRecord& site,
                                               bool required) {
    auto j = c.readJson(rel, required);
    if (!j) return std::nullopt;
    if (!j->is_array() || j->empty()) {
        c.fault(rel, "is not a non-empty array of tour points");
        return std::nullopt;
    }
    const bool centre = site.indoor;
    std::vector<TourPoint> points;
    std::optional<Size2> firstSize;
    std::string firstPicture;
    int n = 0;
    for (const auto& e : *j) {
        ++n;
        const std::string where = "point " + std::to_string(n);
        TourPoint p;
        if (!e.is_object()) {
            c.fault(rel, where + ": is not an object");
            points.push_back(p);
            continue;
        }
        p.name = textMember(c, e, "nazwaPunktu", rel, where);
        p.opis = textMember(c, e, "opis", rel, where);
        if (c.member(e, "nazwaZdjecia", "string", rel, where)) {
            p.picture = e["nazwaZdjecia"].get<std::string>();
            const std::string thumb = "galeria/" + p.picture;
            const std::string fullPath = stenwald::fullPictureOf(thumb);
            auto size = c.picture(thumb, "tour picture");
            if (fullPath != thumb) c.picture(fullPath, "full-size tour picture");
            if (size) {
                if (!firstSize) {
                    firstSize = size;
                    firstPicture = thumb;
                } else if (!(*size == *firstSize)) {
                    c.fault(rel, where + ": picture " + thumb + " is " + sizeText(*size) + ", not " +
                                     sizeText(*firstSize) + " like " + firstPicture);
                }
            }
        }
        if (centre) {
            if (c.member(e, "x", "number", rel, where)) p.x = e["x"].get<double>();
            if (c.member(e, "y", "number", rel, where)) p.y = e["y"].get<double>();
            if (c.member(e, "adres", "string", rel, where)) p.adres = e["adres"].get<std::string>();
        } else {
            if (c.member(e, "pozSzerokosc", "number", rel, where)) p.lat = e["pozSzerokosc"].get<double>();
            if (c.member(e, "pozDlugosc", "number", rel, where)) p.lon = e["pozDlugosc"].get<double>();
        }
        points.push_back(p);
    }
    // Two points of one file at one beacon or one position: explore mode could never tell them
    // apart (the later one would always win).
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            const auto& a = points[k];
            const auto& b = points[i];
            const std::string pair = "points " + std::to_string(k + 1) + " and " + std::to_string(i + 1);
            if (centre && a.adres && b.adres && *a.adres == *b.adres)
                c.fault(rel, pair + " have the same beacon " + *a.adres);
            if (!centre && a.lat && a.lon && b.lat && b.lon && *a.lat == *b.lat && *a.lon == *b.lon)
                c.fault(rel, pair + " stand at the same position");
        }
    }
    // Positions: a reserve's points inside its map bounds, the centre's inside its map picture.
    if (centre) {
        if (auto map = c.picture(site.geoZwiedzMapa)) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto& p = points[i];
                if (p.x && p.y && (*p.x < 0 || *p.y < 0 || *p.x > map->w || *p.y > map->h))
                    c.fault(rel, "point " + std::to_string(i + 1) + ": (" + numberText(*p.x) + ", " +
                                     numberText(*p.y) + ") is outside the map picture " + site.geoZwiedzMapa + " (" +
                                     sizeText(*map) + ")");
            }
        }
    } else if (site.graniceGPS) {
        const auto& b = *site.graniceGPS;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            if (p.lat && p.lon && !b.contains(*p.lat, *p.lon))
                c.fault(rel, "point " + std::to_string(i + 1) + ": (" + numberText(*p.lat) + ", " +
                                 numberText(*p.lon) + ") is outside the map bounds of " + site.name);
        }
    }
    return points;
}

}  // namespace

std::vector<Fault> checkMapBounds(const std::string& key, double ltLat, double ltLon, double rbLat, double rbLon) {
    std::vector<Fault> out;
    for (const auto& what : stenwald::boundsErrors({ltLat, ltLon, rbLat, rbLon}))
        out.push_back({key, "map bounds: " + what});
    return out;
}

namespace {

void compareTours(Checker& c, const std::string& en, const std::vector<TourPoint>& pl,
                  const std::vector<TourPoint>& eng) {
    if (pl.size() != eng.size()) {
        c.fault(en, "lists " + std::to_string(eng.size()) + " point(s), the Polish file " + std::to_string(pl.size()));
        return;
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        const std::string where = "point " + std::to_string(i + 1);
        const auto& a = pl[i];
        const auto& b = eng[i];
        if (a.picture != b.picture)
            c.fault(en, where + ": picture " + b.picture + " differs from the Polish " + a.picture);
        if (a.lat != b.lat || a.lon != b.lon || a.x != b.x || a.y != b.y)
            c.fault(en, where + ": position differs from the Polish file");
        if (a.adres != b.adres) c.fault(en, where + ": beacon identifier differs from the Polish file");
        compareTexts(c, en, where + " nazwaPunktu", a.name, b.name);
        compareTexts(c, en, where + " opis", a.opis, b.opis);
    }
    // A beacon that one language's tour knows and the other's does not.
    std::set<std::string> plIds, enIds;
    for (const auto& p : pl)
        if (p.adres) plIds.insert(*p.adres);
    for (const auto& p : eng)
        if (p.adres) enIds.insert(*p.adres);
    for (const auto& id : plIds)
        if (!enIds.count(id)) c.fault(en, "beacon " + id + " is in the Polish tour only");
    for (const auto& id : enIds)
        if (!plIds.count(id)) c.fault(en, "beacon " + id + " is in the English tour only");
}

void checkTours(Checker& c, const stenwald::Globals& g) {
    for (const auto& key : stenwald::siteKeys()) {
        auto it = g.params_.find(key);
        if (it == g.params_.end()) {
            c.fault(key, "no site record");
            continue;
        }
        const auto& site = it->second;
        // (The park file's loader has checked the map bounds.)
        const std::string en = Checker::englishOf(site.punktyOpisy);
        auto pl = readTour(c, site.punktyOpisy, site, true);
        auto eng = readTour(c, en, site, false);
        if (!c.exists(en)) c.fault(en, "missing English variant");
        if (pl && eng) compareTours(c, en, *pl, *eng);
    }
}

// ---------------------------------------------------------------------------- galleries, panoramas

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

void checkPanoramas(Checker& c, const stenwald::Globals& g) {
    for (const auto& name : split(g.listaPanoram, ';')) {
        const std::string stem = name.substr(0, name.rfind('.'));
        c.picture("galeria/" + name, "panorama picture");
        std::optional<int> height;
        std::string first;
        for (int k = 1; k <= 15; ++k) {
            const std::string tile = "galeria/panoramy/" + stem + "_p_" + std::to_string(k) + ".jpg";
            auto size = c.picture(tile, "panorama tile");
            if (!size) continue;
            if (!height) {
                height = size->h;
                first = tile;
            } else if (size->h != *height) {
                c.fault(tile, "panorama tile is " + std::to_string(size->h) + " high, " + first + " " +
                                  std::to_string(*height));
            }
        }
    }
}

// ---------------------------------------------------------------------------- text files

// A localised list file: the Polish and the English variant, each an array whose elements are
// checked by `each` (which returns the element's texts by member name), then the two compared:
// the same length, and per element the English texts neither the Polish ones nor Polish.
using Texts = std::map<std::string, std::optional<std::string>>;
void checkLocalisedList(Checker& c, const std::string& rel, const std::string& noun,
                        const std::function<Texts(const json&, const std::string&, const std::string&)>& each) {
    std::vector<Texts> lists[2];
    bool read[2] = {false, false};
    const std::string paths[2] = {rel, Checker::englishOf(rel)};
    for (int language = 0; language < 2; ++language) {
        auto j = c.readJson(paths[language]);
        if (!j) continue;
        if (!j->is_array() || j->empty()) {
            c.fault(paths[language], "is not a non-empty array");
            continue;
        }
        read[language] = true;
        int n = 0;
        for (const auto& e : *j) {
            const std::string where = noun + " " + std::to_string(++n);
            if (!e.is_object()) {
                c.fault(paths[language], where + ": is not an object");
                lists[language].push_back({});
                continue;
            }
            lists[language].push_back(each(e, paths[language], where));
        }
    }
    if (!read[0] || !read[1]) return;
    if (lists[0].size() != lists[1].size()) {
        c.fault(paths[1], "lists " + std::to_string(lists[1].size()) + " " + noun + "(s), the Polish file " +
                              std::to_string(lists[0].size()));
        return;
    }
    for (std::size_t i = 0; i < lists[0].size(); ++i)
        for (const auto& [name, text] : lists[1][i]) {
            auto pl = lists[0][i].find(name);
            compareTexts(c, paths[1], noun + " " + std::to_string(i + 1) + " " + name,
                         pl == lists[0][i].end() ? std::nullopt : pl->second, text);
        }
}

void checkTexts(Checker& c) {
    // The site descriptions: one text per site key.
    Texts descriptions[2];
    const std::string files[2] = {"zwiedzanie/opisMiejsc.json", "zwiedzanie/opisMiejsc_en.json"};
    for (int language = 0; language < 2; ++language) {
        auto j = c.readJson(files[language]);
        if (!j) continue;
        if (!j->is_object()) {
            c.fault(files[language], "is not an object");
            continue;
        }
        for (const auto& key : stenwald::siteKeys())
            descriptions[language][key] = textMember(c, *j, key, files[language], "site description");
    }
    for (const auto& key : stenwald::siteKeys())
        compareTexts(c, files[1], "site description " + key, descriptions[0][key], descriptions[1][key]);

    checkLocalisedList(c, "praktyczne/ciekawostki.json", "curiosity",
                       [&](const json& e, const std::string& path, const std::string& where) {
                           return Texts{{"opis", textMember(c, e, "opis", path, where)}};
                       });
    checkLocalisedList(c, "praktyczne/coZwiedzic.json", "sight",
                       [&](const json& e, const std::string& path, const std::string& where) {
                           Texts t{{"nazwa", textMember(c, e, "nazwa", path, where)}};
                           c.member(e, "adres", "string", path, where);
                           if (c.member(e, "zdjecie", "string", path, where))
                               c.picture("praktyczne/" + e["zdjecie"].get<std::string>(), "sight photo");
                           // A sight may go without a description; the details then show none.
                           if (e.contains("opis") && !e["opis"].is_string()) {
                               c.fault(path, where + ": opis is not a string");
                           } else if (!e.contains("opis") || blank(e["opis"].get<std::string>())) {
                               c.warning(path, where + ": has no description");
                           } else {
                               t["opis"] = e["opis"].get<std::string>();
                           }
                           return t;
                       });
    for (const auto& [file, caption] : {std::pair{"praktyczne/geologia.json", true}, {"praktyczne/ogrod.json", false}}) {
        checkLocalisedList(c, file, "element",
                           [&, caption = caption](const json& e, const std::string& path, const std::string& where) {
                               Texts t{{"opis", textMember(c, e, "opis", path, where)}};
                               if (caption) t["adres"] = textMember(c, e, "adres", path, where);
                               return t;
                           });
    }
    c.picture("praktyczne/geologia.jpg");
    c.picture("praktyczne/ogrod.jpg");
}

// ---------------------------------------------------------------------------- HTML pages

bool isLocalReference(const std::string& ref) {
    if (ref.empty() || ref[0] == '#') return false;
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return !std::regex_search(ref, scheme) && ref.rfind("//", 0) != 0;
}

// What a visitor reads of a page: its text without tags, scripts and styles.
std::string pageText(const std::string& html) {
    static const std::regex hidden(R"((<script[\s\S]*?</script>)|(<style[\s\S]*?</style>)|(<!--[\s\S]*?-->))",
                                   std::regex::icase);
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(std::regex_replace(html, hidden, " "), tag, " ");
}

void checkPageText(Checker& c, const std::string& page, const std::string& html) {
    if (blank(pageText(html))) c.fault(page, "page shows no text");
    // The page's language: its <html lang>, which must be the file's ("_en" pages English).
    const std::string expected = std::string(page).find("_en.html") != std::string::npos ? "en" : "pl";
    static const std::regex lang(R"re(<html\b[^>]*\blang\s*=\s*["']?([A-Za-z-]+))re", std::regex::icase);
    std::smatch m;
    if (!std::regex_search(html, m, lang))
        c.fault(page, "page has no lang attribute (\"" + expected + "\")");
    else if (m[1].str().substr(0, 2) != expected)
        c.fault(page, "page says lang \"" + m[1].str() + "\", not \"" + expected + "\"");
}

void checkPages(Checker& c) {
    static const std::regex attribute(R"re(\b(src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    const fs::path root = fs::weakly_canonical(fs::path(c.dir()));
    for (const auto& [pl, en] : {std::pair{"oStenwaldu/stenwald.html", "oStenwaldu/stenwald_en.html"},
                                 {"oAplikacji/index.html", "oAplikacji/index_en.html"},
                                 {"pomoc/index.html", "pomoc/index_en.html"}}) {
        std::ifstream a(c.full(pl), std::ios::binary), b(c.full(en), std::ios::binary);
        if (!a || !b) continue;
        std::stringstream x, y;
        x << a.rdbuf();
        y << b.rdbuf();
        if (x.str() == y.str()) c.fault(en, "the English page is the Polish page");
    }
    for (const char* page : {"oStenwaldu/stenwald.html", "oStenwaldu/stenwald_en.html", "oAplikacji/index.html",
                             "oAplikacji/index_en.html", "pomoc/index.html", "pomoc/index_en.html"}) {
        std::ifstream in(c.full(page), std::ios::binary);
        if (!in) {
            c.fault(page, "missing page");
            continue;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string html = buffer.str();
        checkPageText(c, page, html);
        const fs::path base = fs::path(page).parent_path();
        for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute); it != std::sregex_iterator(); ++it) {
            const std::string kind = (*it)[1].str();
            std::string ref = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
            if (!isLocalReference(ref)) continue;
            ref = ref.substr(0, ref.find_first_of("?#"));
            if (ref.empty()) continue;
            const std::string target = (base / ref).lexically_normal().generic_string();
            const fs::path resolved = fs::weakly_canonical(c.full(target));
            const auto rel = resolved.lexically_relative(root);
            if (rel.empty() || rel.native().rfind("..", 0) == 0) {
                c.fault(page, kind + " " + ref + " leads outside the resources");
                continue;
            }
            const bool isPicture = std::regex_search(kind, std::regex("src", std::regex::icase));
            if (!c.exists(target)) {
                c.fault(page, std::string(isPicture ? "picture " : "link ") + ref + " does not resolve");
            } else if (isPicture) {
                c.picture(target, "page picture");
            }
        }
    }
}

}  // namespace

std::vector<Fault> checkGallery(const std::string& dir, const std::string& key, const std::vector<std::string>& photos) {
    Checker c(dir);
    // An odd list is laid out with the larger half in the first row; an empty one shows nothing.
    if (photos.empty()) c.fault(key, "gallery list holds no photo");
    for (const auto& photo : photos) {
        const auto full = c.picture(photo, "gallery photo");
        const std::string thumbnail = stenwald::miniaturaZdjecia(photo);
        const auto small = c.picture(thumbnail, "thumbnail");
        // The grid shows every thumbnail at once: each must be a small file of its own.
        if (small && std::max(small->w, small->h) > kThumbnailMax)
            c.fault(thumbnail, "thumbnail is " + sizeText(*small) + ", larger than " + std::to_string(kThumbnailMax) +
                                   " on its longer side");
        else if (small && full && (small->w >= full->w || small->h >= full->h))
            c.fault(thumbnail, "thumbnail is " + sizeText(*small) + ", not smaller than its photo (" +
                                   sizeText(*full) + ")");
    }
    return c.faults;
}

std::vector<Fault> checkContent(const std::string& dir) {
    Checker c(dir);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        c.fault(dir, "not a folder");
        return c.faults;
    }
    // The constants as the app loads them (no platform needed for these), then the folder's
    // park file, each of its errors a fault of park.json.
    sw::Platform none;
    stenwald::loadGlobals(none);
    const stenwald::ParkLoad park = stenwald::loadParkFolder(dir);
    for (const auto& e : park.errors) c.fault(e.file, (e.key.empty() ? "" : e.key + ": ") + e.what);
    stenwald::usePark(park);
    const stenwald::Globals g = stenwald::globals;

    checkPictures(c, g);
    const auto& cat = stenwald::galeria();
    for (const auto& key : stenwald::siteKeys()) {
        if (const auto* list = cat.pliki(key)) {
            auto more = checkGallery(dir, key + ".photos", *list);
            c.faults.insert(c.faults.end(), more.begin(), more.end());
        }
    }
    checkTours(c, g);
    checkPanoramas(c, g);
    checkTexts(c);
    checkPages(c);
    if (auto j = c.readJson("config.json"); j && !j->is_object()) c.fault("config.json", "is not an object");
    return c.faults;
}

std::string faultLine(const Fault& fault) {
    return std::string(fault.warning ? "WARNING: " : "FAULT: ") + fault.path + ": " + fault.what;
}

std::string faultsJson(const std::vector<Fault>& faults) {
    json out = json::array();
    for (const auto& f : faults)
        out.push_back({{"severity", f.warning ? "warning" : "fault"}, {"path", f.path}, {"what", f.what}});
    return out.dump(1);
}

std::string guessLanguage(const std::string& text) {
    // Short words that stand in nearly every sentence of one language and in no sentence of the
    // other; place names (Polish in both variants) do not count.
    static const std::set<std::string> polish{"i", "w", "na", "się", "jest", "oraz", "nie", "że", "do", "z",
                                              "są", "od", "po", "przez", "dla", "to", "jak", "przy", "ze", "ich"};
    static const std::set<std::string> english{"the", "and", "is", "of", "with", "are", "in", "this",
                                               "from", "to", "a", "it", "by", "for", "was", "on"};
    std::set<std::string> pl, en;
    std::string word;
    auto take = [&] {
        if (word.empty()) return;
        std::string lower;
        for (unsigned char ch : word) lower += static_cast<char>(ch < 0x80 ? std::tolower(ch) : ch);
        if (polish.count(lower)) pl.insert(lower);
        if (english.count(lower)) en.insert(lower);
        word.clear();
    };
    for (unsigned char ch : text) {
        if (std::isalpha(ch) || ch >= 0x80)
            word += static_cast<char>(ch);
        else
            take();
    }
    take();
    if (pl.size() >= 3 && pl.size() > 2 * en.size()) return "pl";
    if (en.size() >= 3 && en.size() > 2 * pl.size()) return "en";
    return "";
}

}  // namespace sw::check

namespace sw {

int runContentCheck(const std::string& dir, bool asJson) {
    // Reading JPEG sizes needs Qt's image plugins, which need an application object.
    std::optional<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "stenwald";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    const auto findings = check::checkContent(dir);
    const auto faults = std::count_if(findings.begin(), findings.end(), [](const auto& f) { return !f.warning; });
    const auto warnings = static_cast<std::ptrdiff_t>(findings.size()) - faults;
    if (asJson) {
        std::cout << check::faultsJson(findings) << std::endl;
    } else {
        for (const auto& f : findings) std::cout << check::faultLine(f) << '\n';
        std::cout << "Content check: " << faults << " fault(s) and " << warnings << " warning(s) in " << dir
                  << std::endl;
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace sw
