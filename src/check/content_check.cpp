#include "check/content_check.hpp"

#include <QCoreApplication>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/entry.hpp"
#include "frame/globals.hpp"
#include "gallery/galeria.hpp"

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

std::string numberText(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    std::vector<Fault> faults;

    void fault(const std::string& path, const std::string& what) { faults.push_back({path, what}); }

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
            if (!s.isValid() || s.isEmpty())
                fault(rel, kind + " is not a readable picture");
            else
                result = Size2{s.width(), s.height()};
        }
        sizes_[rel] = result;
        return result;
    }

    // The parsed JSON of a file, or nothing (with a fault).
    std::optional<json> readJson(const std::string& rel, bool required = true) {
        std::ifstream in(full(rel), std::ios::binary);
        if (!in) {
            if (required) fault(rel, "missing file");
            return std::nullopt;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        json j = json::parse(buffer.str(), nullptr, false);
        if (j.is_discarded()) {
            fault(rel, "does not parse as JSON");
            return std::nullopt;
        }
        return j;
    }

    // The English variant of a localised file: "_en" before ".json".
    static std::string englishOf(const std::string& rel) {
        return rel.substr(0, rel.size() - 5) + "_en.json";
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
};

std::optional<std::vector<TourPoint>> readTour(Checker& c, const std::string& rel, const stenwald::SiteRecord& site,
                                               bool required) {
    auto j = c.readJson(rel, required);
    if (!j) return std::nullopt;
    if (!j->is_array() || j->empty()) {
        c.fault(rel, "is not a non-empty array of tour points");
        return std::nullopt;
    }
    const bool centre = !site.graniceGPS.has_value();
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
        c.member(e, "nazwaPunktu", "string", rel, where);
        c.member(e, "opis", "string", rel, where);
        if (c.member(e, "nazwaZdjecia", "string", rel, where)) {
            p.picture = e["nazwaZdjecia"].get<std::string>();
            const std::string thumb = "galeria/" + p.picture;
            std::string fullPath = thumb;
            const std::string z = "_z.jpg";
            if (fullPath.size() >= z.size() && fullPath.compare(fullPath.size() - z.size(), z.size(), z) == 0)
                fullPath = fullPath.substr(0, fullPath.size() - z.size()) + ".jpg";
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
    } else {
        const auto& b = *site.graniceGPS;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            if (p.lat && p.lon &&
                (*p.lat > b.lefttop_lat || *p.lat < b.rightbottom_lat || *p.lon < b.lefttop_lon ||
                 *p.lon > b.rightbottom_lon))
                c.fault(rel, "point " + std::to_string(i + 1) + ": (" + numberText(*p.lat) + ", " +
                                 numberText(*p.lon) + ") is outside the map bounds of " + site.name);
        }
    }
    return points;
}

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
    }
}

void checkTours(Checker& c, const stenwald::Globals& g) {
    for (const auto& key : stenwald::siteKeys()) {
        auto it = g.params_.find(key);
        if (it == g.params_.end()) {
            c.fault(key, "no site record");
            continue;
        }
        const auto& site = it->second;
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

void checkLocalised(Checker& c, const std::string& rel, const std::function<void(const json&, const std::string&)>& each) {
    for (const std::string& path : {rel, Checker::englishOf(rel)}) {
        if (auto j = c.readJson(path)) each(*j, path);
    }
}

void checkTexts(Checker& c) {
    checkLocalised(c, "zwiedzanie/opisMiejsc.json", [&](const json& j, const std::string& path) {
        if (!j.is_object()) {
            c.fault(path, "is not an object");
            return;
        }
        for (const auto& key : stenwald::siteKeys()) c.member(j, key, "string", path, "site description");
    });
    checkLocalised(c, "praktyczne/ciekawostki.json", [&](const json& j, const std::string& path) {
        if (!j.is_array() || j.empty()) {
            c.fault(path, "is not a non-empty array");
            return;
        }
        int n = 0;
        for (const auto& e : j) {
            ++n;
            if (!e.is_object())
                c.fault(path, "curiosity " + std::to_string(n) + ": is not an object");
            else
                c.member(e, "opis", "string", path, "curiosity " + std::to_string(n));
        }
    });
    checkLocalised(c, "praktyczne/coZwiedzic.json", [&](const json& j, const std::string& path) {
        if (!j.is_array() || j.empty()) {
            c.fault(path, "is not a non-empty array");
            return;
        }
        int n = 0;
        for (const auto& e : j) {
            const std::string where = "sight " + std::to_string(++n);
            if (!e.is_object()) {
                c.fault(path, where + ": is not an object");
                continue;
            }
            c.member(e, "nazwa", "string", path, where);
            c.member(e, "adres", "string", path, where);
            if (c.member(e, "zdjecie", "string", path, where))
                c.picture("praktyczne/" + e["zdjecie"].get<std::string>(), "sight photo");
            if (e.contains("opis") && !e["opis"].is_string()) c.fault(path, where + ": opis is not a string");
        }
    });
    for (const auto& [file, caption] : {std::pair{"praktyczne/geologia.json", true}, {"praktyczne/ogrod.json", false}}) {
        checkLocalised(c, file, [&, caption = caption](const json& j, const std::string& path) {
            if (!j.is_array() || j.empty() || !j[0].is_object()) {
                c.fault(path, "is not an array that starts with an object");
                return;
            }
            c.member(j[0], "opis", "string", path, "element 1");
            if (caption) c.member(j[0], "adres", "string", path, "element 1");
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

void checkPages(Checker& c) {
    static const std::regex attribute(R"re(\b(src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    const fs::path root = fs::weakly_canonical(fs::path(c.dir()));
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
    if (photos.empty() || photos.size() % 2 != 0)
        c.fault(key, "gallery list holds " + std::to_string(photos.size()) + " photos, not an even number");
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
    // The site records and constants as the app loads them (no platform needed for these).
    sw::Platform none;
    stenwald::loadGlobals(none);
    const stenwald::Globals g = stenwald::globals;

    checkPictures(c, g);
    const auto& cat = stenwald::galeria();
    for (const auto& key : stenwald::siteKeys()) {
        if (const auto* list = cat.pliki(key)) {
            auto more = checkGallery(dir, key + "Pliki", *list);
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

std::string faultLine(const Fault& fault) { return "FAULT: " + fault.path + ": " + fault.what; }

}  // namespace sw::check

namespace sw {

int runContentCheck(const std::string& dir) {
    // Reading JPEG sizes needs Qt's image plugins, which need an application object.
    std::optional<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "stenwald";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    const auto faults = check::checkContent(dir);
    for (const auto& f : faults) std::cout << check::faultLine(f) << '\n';
    if (faults.empty())
        std::cout << "Content check: no faults in " << dir << std::endl;
    else
        std::cout << "Content check: " << faults.size() << " fault(s) in " << dir << std::endl;
    return faults.empty() ? 0 : 1;
}

}  // namespace sw
