/*
 * Reads a content folder much as the app would and turns what is missing, unreadable, out of range
 * or at odds between the Polish and English variants into findings. One Checker carries a run: the
 * check functions ask it for pictures, JSON documents and page texts, and it caches pictures and
 * documents, notes the paths asked for, collects visitor texts and gathers the findings. The order
 * of calls matters: the text-fit check needs the texts that the tour and text checks collect, and
 * the search for unused files must come last. checkContent runs that sequence, checkFolder then
 * applies the ignore file, and runContentCheck prints the outcome and turns it into an exit code.
 */
#include "check/content_check.hpp"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "check/json_places.hpp"
#include "check/layout_check.hpp"
#include "check/text_rules.hpp"
#include "frame/globals.hpp"
#include "frame/park.hpp"
#include "gallery/galeria.hpp"
#include "platform/entry.hpp"
#include "platform/qt/qt_graphics.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

namespace sw::check {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Equality needs both sides to match, so 800x600 and 600x800 count as different sizes when the
// pictures of a tour are compared.
struct Size2 {
    int w = 0, h = 0;
    bool operator==(const Size2&) const = default;
};

// The largest thumbnail, in pixels on its longer side: a grid cell is 360 units of a 720-unit
// wide screen, and the grid shows the thumbnails, never the photos.
constexpr int kThumbnailMax = 400;

// Two reserve points nearer than this (metres) cannot be told apart by a phone's position,
// which is good to about 10 m.
constexpr double kTooClose = 20;

std::string sizeText(Size2 s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Ten significant digits with a decimal point, whatever the process's locale.
std::string numberText(double v) {
    // General format drops trailing zeros, so 20.0 prints as "20" and 52.1234567891 as
    // "52.12345679". A sign, ten digits, a point and an exponent fit well inside 32 characters, so
    // the "?" is only a fallback.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Fixed notation with one digit after the point, so 12.34 gives "12.3". A very large value would
// not fit the buffer and would give "?"; the one caller passes distances below kTooClose, which
// stay short.
std::string oneDecimal(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Binary mode keeps the bytes as they are on disk, so that offsets into the string still lead to
// the right line and column. A file that cannot be opened gives an empty string, the same as an
// empty file, which is why the callers test exists() first.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state of one run. Lookups of pictures, documents and texts go through exists(), which is
// what marks a path as used; a check that opened a file in another way would leave it to be
// reported as an orphan.
class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    // This list may only grow during a run: PictureState holds indexes into it, and removing or
    // reordering entries would attach a picture's users to some other finding.
    Findings findings;
    std::set<std::string> used;     // every resource path the content names, found or not
    std::vector<ShownText> texts;   // every text a visitor reads, for the layout check

    fs::path full(const std::string& rel) const { return fs::path(dir_) / rel; }
    const std::string& dir() const { return dir_; }

    // The path is normalised before it is noted, so "pomoc/../img/a.png" is kept as "img/a.png",
    // the form in which checkOrphans looks files up. A folder counts as not existing, and the
    // error_code overload turns a file system error into false instead of an exception.
    bool exists(const std::string& rel) {
        used.insert(fs::path(rel).lexically_normal().generic_string());
        std::error_code ec;
        return fs::is_regular_file(full(rel), ec);
    }

    // The natural size of a picture, or nothing (with a finding) when it is missing or
    // unreadable. usedBy is where the content names it; a picture named in several places
    // is reported once, with each of them.
    std::optional<Size2> picture(const std::string& rel, const std::string& kind = "picture",
                                 const std::optional<Place>& usedBy = std::nullopt) {
        // The cache is keyed by the path as written, and a hit ignores kind: whoever asks first
        // settles the wording of the findings and the size limit. A later user is added to the
        // stored finding if there is one; for a picture without a finding there is nothing to add
        // it to.
        if (auto it = pictures_.find(rel); it != pictures_.end()) {
            if (usedBy && it->second.finding) findings.all()[*it->second.finding].usedBy.push_back(*usedBy);
            return it->second.size;
        }
        // The count before the checks marks where this picture's own findings start, so that the
        // loop below does not pick up a finding of an earlier picture.
        PictureState state;
        const std::size_t before = findings.all().size();
        if (!exists(rel)) {
            findings.add("file.missing", {rel}, "missing " + kind);
        } else {
            // Asking the reader for its size normally needs only the header and no full decode. An
            // invalid or empty size means that Qt could not make out a picture there.
            QImageReader reader(QString::fromStdString(full(rel).string()));
            const QSize s = reader.size();
            if (!s.isValid() || s.isEmpty()) {
                findings.add("picture.unreadable", {rel}, kind + " is not a readable picture");
            } else {
                // The size is kept before the full decode is tried, so a picture that turns out
                // damaged still returns its size and still takes part in the size comparisons of
                // the callers.
                state.size = Size2{s.width(), s.height()};
                decodeWhole(rel, kind, *state.size, reader.format().toStdString());
                tooBig(rel, kind, *state.size);
            }
        }
        // The first finding about the file itself (not the size warning) carries its users.
        for (std::size_t i = before; i < findings.all().size(); ++i)
            if (!findings.all()[i].warning()) {
                // An index rather than a pointer, because adding findings later may move the list
                // in memory. The loop stops at the first match, so the users gather on one
                // finding.
                state.finding = i;
                if (usedBy) findings.all()[i].usedBy.push_back(*usedBy);
                break;
            }
        // Failures are stored as well: a second request for a missing picture returns nothing at
        // once and adds no second finding.
        pictures_[rel] = state;
        return state.size;
    }

    // A JSON file of the content, decoded, with the places of its values; nothing (with a
    // finding) when it is missing or does not parse.
    const JsonDocument* document(const std::string& rel, bool required = true) {
        // An empty slot means that the file was asked for before and gave no document, so the
        // caller gets null and the fault is not reported twice. This also holds when the first
        // request was made with required false: a later one with required true stays silent.
        if (auto it = documents_.find(rel); it != documents_.end()) return it->second ? &*it->second : nullptr;
        // The slot is created before the file is looked at, so the early return below leaves the
        // failure on record. Entries of a std::map do not move when others are added and none is
        // erased here, so the pointers handed out stay valid as long as the Checker.
        std::optional<JsonDocument>& slot = documents_[rel];
        if (!exists(rel)) {
            if (required) findings.add("file.missing", {rel}, "missing file");
            return nullptr;
        }
        slot = readJsonDocument(readAll(full(rel)), rel, findings);
        return slot ? &*slot : nullptr;
    }

    // The text of a file of the content (nothing when it is missing).
    std::optional<std::string> text(const std::string& rel) {
        // Unlike pictures and documents, a text is not cached: each call reads the file again. It
        // adds no finding either, so a caller that needs the file has to report its absence.
        if (!exists(rel)) return std::nullopt;
        return readAll(full(rel));
    }

    // Checks that element (at pointer in doc) has member name of the wanted kind.
    bool member(const JsonDocument& doc, const std::string& pointer, const json& element, const std::string& name,
                const char* kind, const std::string& where) {
        // A member of the wrong type gets the same finding as an absent one: "x": "12" is no
        // number. "string" and "number" are the kinds known here; with another word the test would
        // fail for any value. True means that the caller may call get on the member without a type
        // error.
        const auto it = element.find(name);
        bool ok = it != element.end();
        if (ok) {
            const std::string k = kind;
            ok = (k == "string" && it->is_string()) || (k == "number" && it->is_number());
        }
        if (!ok) findings.add("json.member", doc.place(pointer + "/" + pointerPart(name)), where + ": no " + kind + " member " + name);
        return ok;
    }

    // The checks every text a visitor reads goes through: empty (unless it may be), mojibake,
    // placeholders, opening hours out of range; and it is noted for the layout check.
    void visitorText(const JsonDocument& doc, const std::string& pointer, const std::string& value,
                     const std::string& language, const std::string& where, bool mayBeEmpty = false) {
        const Place place = doc.place(pointer);
        textRules(place, value, where, mayBeEmpty);
        // The text is noted whatever the rules found, blank ones included, together with its
        // language and place, so that the layout check can point back at the source.
        texts.push_back({language, value, place});
    }

    // Kept apart from visitorText so that page text can pass through the same rules without being
    // noted for the layout check. A blank text ends here, since the other rules have nothing to
    // look at.
    void textRules(const Place& place, const std::string& value, const std::string& where, bool mayBeEmpty) {
        if (blank(value)) {
            if (!mayBeEmpty) findings.add("text.empty", place, where + " is empty");
            return;
        }
        // One garbled run is reported per text, while placeholders and bad hours below get a
        // finding each. A result of "?" stands for a letter that cannot be recovered, so the
        // advice changes from replacing the run to retyping the letter.
        if (auto m = findMojibake(value)) {
            const std::string meant = unmojibake(m->text);
            findings.add("text.mojibake", place,
                         where + ": \"" + m->text + "\"" +
                             (meant == "?" ? std::string(" is a replacement character (a letter lost in a conversion)")
                                           : " is \"" + meant + "\" read in the wrong encoding"),
                         meant == "?" ? "retype the lost letter"
                                      : "write \"" + meant + "\" in place of \"" + m->text + "\" (and look for more)");
        }
        for (const auto& p : findPlaceholders(value))
            findings.add("text.placeholder", place, where + ": the placeholder \"" + p.text + "\" is shown as it stands");
        for (const auto& h : findBadHours(value))
            findings.add("value.range", place, where + ": the opening hours \"" + h.text + "\" name no time of day",
                         "write hours from 0:00 to 24:00");
    }

private:
    // An empty size means missing or unreadable; an empty finding means that nothing but perhaps a
    // warning was reported. A damaged picture can have both set.
    struct PictureState {
        std::optional<Size2> size;
        std::optional<std::size_t> finding;
    };

    // A picture whose header reads may still be cut short or damaged further on: decode it
    // whole, as the app decodes what it shows, and take what the decoder says on the way.
    void decodeWhole(const std::string& rel, const std::string& kind, Size2 size, const std::string& format) {
        QtGraphics::applyDecodeLimit();
        // The messages live in one shared string, so what the decoder said about the picture
        // before must go, or this one would be called corrupt for it.
        decoderMessages().clear();
        // Qt has one message handler for the whole process. While this one is installed it
        // collects messages of any type, joined with "; ", so it stays in place for the read alone
        // and the previous handler is put back straight after.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                decoderMessages() += (decoderMessages().empty() ? "" : "; ") + message.trimmed().toStdString();
            });
        QImageReader reader(QString::fromStdString(full(rel).string()));
        // Four bytes per pixel: a 4000x3000 picture takes 48,000,000 bytes, about 45.8 MiB. The
        // factor 4.0 also makes the product a double, so large sides cannot overflow an int.
        const double mib = 4.0 * size.w * size.h / (1024.0 * 1024.0);
        const bool overLimit = mib > QtGraphics::kDecodeLimitMiB;
        // A JPEG larger than a whole decode may take is decoded scaled, as the app decodes it
        // for the screen (it never shows a picture at more than the screen's size).
        if (overLimit && (format == "jpeg" || format == "jpg")) {
            // Memory grows with the area, so the square root gives the scale that would just fit
            // the limit, and half of it leaves room. A picture of four times the limit gets f =
            // 0.25, a sixteenth of its area and so a quarter of the limit. The lower bound of 1
            // keeps a very narrow picture from getting a side of zero.
            const double f = std::sqrt(QtGraphics::kDecodeLimitMiB / mib) / 2;
            reader.setScaledSize(QSize(std::max(1, int(size.w * f)), std::max(1, int(size.h * f))));
        }
        // The result is judged in order: no image and too large for a format that is not scaled,
        // then no image for another reason, then an image that came with complaints. The last case
        // catches a file cut short, for which the decoder may still deliver a picture with part of
        // it blank.
        const QImage image = reader.read();
        qInstallMessageHandler(previous);
        if (image.isNull() && overLimit && format != "jpeg" && format != "jpg")
            findings.add("picture.corrupt", {rel},
                         kind + " is " + sizeText(size) + ", which takes " + std::to_string(int(std::ceil(mib))) +
                             " MiB decoded, more than the " + std::to_string(QtGraphics::kDecodeLimitMiB) +
                             " MiB the app decodes",
                         "scale it down, or save it as a JPEG");
        else if (image.isNull())
            findings.add("picture.corrupt", {rel}, kind + " cannot be decoded: " + reader.errorString().toStdString());
        else if (!decoderMessages().empty())
            findings.add("picture.corrupt", {rel}, kind + " is truncated or corrupt (decoder: " + decoderMessages() + ")");
    }
    // A function with a static string, because Qt takes a plain function pointer as its handler:
    // the lambda can capture nothing and so cannot reach a member of this object.
    static std::string& decoderMessages() {
        static std::string messages;
        return messages;
    }

    // Pictures far bigger than any screen shows them (more than twice the largest size drawn)
    // cost decoding time and memory for nothing.
    void tooBig(const std::string& rel, const std::string& kind, Size2 size) {
        // Zero means no limit. Thumbnails, panorama tiles, weather icons and page pictures fall
        // through to it; the checks that ask for thumbnails and tiles compare their sizes
        // themselves.
        int largest = 0;
        if (kind == "gallery photo" || kind == "full-size tour picture" || kind == "sight photo" ||
            kind == "panorama picture" || kind == "picture")
            largest = 1280;  // the longer side of the logical screen
        else if (kind == "tour picture")
            largest = 720;  // a tour band, at most the shorter side (thumbnails have a limit of their own)
        // Twice the limit still passes: with 1280, a side of 2560 is accepted and 2561 is not.
        if (largest == 0 || std::max(size.w, size.h) <= 2 * largest) return;
        // The longer side is brought down to the limit and the other follows in proportion:
        // 4000x3000 gives f = 0.32 and the advice 1280x960. Adding 0.5 before the cast rounds to
        // the nearest pixel.
        const double f = static_cast<double>(largest) / std::max(size.w, size.h);
        const std::string to =
            sizeText({static_cast<int>(size.w * f + 0.5), static_cast<int>(size.h * f + 0.5)});
        findings.add("picture.too-big", {rel},
                     kind + " is " + sizeText(size) + ", far bigger than any screen shows it: use " + to,
                     "scale it down to " + to);
    }

    std::string dir_;
    std::map<std::string, PictureState> pictures_;
    // An empty value records that the file was asked for and gave no document. document() hands
    // out pointers into this map, so entries must not be erased or replaced during a run.
    std::map<std::string, std::optional<JsonDocument>> documents_;
};

// The English variant of a localised file: "_en" before ".json".
std::string englishOf(const std::string& rel) { return rel.substr(0, rel.size() - 5) + "_en.json"; }

// ---------------------------------------------------------------------------- pictures

void checkPictures(Checker& c, const stenwald::Globals& g) {
    // As this check runs first, these paths enter the cache with the general kind "picture" and
    // its limit of 1280. When a tour or gallery check asks for one of them later, it gets the
    // stored size and no second decode.
    for (const auto& path : g.allPicturePaths()) c.picture(path);
    // The weather icons of the service's codes ship at the resource root, so the weather box
    // has an icon before any download.
    for (const char* code : {"01", "02", "03", "04", "09", "10", "11", "13", "50"})
        for (const char* dn : {"d", "n"}) c.picture(std::string(code) + dn + ".png", "weather icon");
}

// ---------------------------------------------------------------------------- texts in two languages

// A translated text and where it stands.
struct Localised {
    // Empty when the member was absent or not a string. textMember has reported that by then, so
    // compareTexts stays silent about it.
    std::optional<std::string> text;
    Place place;
};

// An English text that is the Polish one, or reads as Polish, is a warning; so is a Polish
// text that reads as English. Short texts (names) are compared too: identical short names in
// both languages, or a short English name that reads as Polish.
void compareTexts(Checker& c, const std::string& where, const Localised& pl, const Localised& en) {
    if (en.text && !blank(*en.text)) {
        // Texts without letters, such as "12-14", may rightly be the same in both languages. Bytes
        // from 0x80 up count as letters because UTF-8 writes the Polish ones that way, and the
        // unsigned char parameter keeps isalpha from getting a negative value.
        const bool hasLetter = std::any_of(en.text->begin(), en.text->end(),
                                           [](unsigned char ch) { return std::isalpha(ch) || ch >= 0x80; });
        // The cases exclude each other, so an English text gets at most one finding. An exact copy
        // comes first as the clearest fault; the test for short texts is tried only when the
        // language guess gives no answer.
        if (pl.text && *pl.text == *en.text && hasLetter)
            c.findings.add("text.same-both-languages", en.place, where + ": the English text is the Polish one");
        else if (guessLanguage(*en.text) == "pl")
            c.findings.add("text.wrong-language", en.place, where + ": the English text reads as Polish");
        else if (guessLanguage(*en.text).empty() && shortTextReadsPolish(*en.text))
            c.findings.add("text.wrong-language", en.place, where + ": the English text \"" + *en.text + "\" reads as Polish");
    }
    // Independent of the English text, so a pair of swapped texts can give a finding on each side.
    if (pl.text && guessLanguage(*pl.text) == "en")
        c.findings.add("text.wrong-language", pl.place, where + ": the Polish text reads as English");
}

// ---------------------------------------------------------------------------- tour points

struct TourPoint {
    // As written in the JSON, relative to the galeria folder; empty when the member is missing or
    // no string.
    std::string picture;
    // An outdoor site's points fill lat and lon in degrees, an indoor site's points fill x and y
    // in pixels of its map picture; the other pair stays empty. Within the pair in use, an empty
    // value means that the member was missing or not a number.
    std::optional<double> lat, lon, x, y;
    std::optional<std::string> adres;
    Localised name, opis;
};

// A text member that is present is checked as a visitor reads it.
Localised textMember(Checker& c, const JsonDocument& doc, const std::string& element, const json& e,
                     const std::string& name, const std::string& language, const std::string& where) {
    // The place is set before the member is checked, so a comparison can still point at the right
    // spot when the text itself is missing.
    Localised out{std::nullopt, doc.place(element + "/" + name)};
    if (!c.member(doc, element, e, name, "string", where)) return out;
    out.text = e[name].get<std::string>();
    c.visitorText(doc, element + "/" + name, *out.text, language, where + ": " + name);
    return out;
}

std::string languageOf(const std::string& rel) { return rel.ends_with("_en.json") ? "en" : "pl"; }

// Both limits belong to the range: a zone radius of 1 or 1000 passes and 0.5 is reported. The
// value is only reported and never corrected, so callers go on with it as it stands in the file.
void valueInRange(Checker& c, const JsonDocument& doc, const std::string& pointer, double v, double low, double high,
                  const std::string& what) {
    if (v >= low && v <= high) return;
    c.findings.add("value.range", doc.place(pointer),
                   what + " " + numberText(v) + " is not between " + numberText(low) + " and " + numberText(high));
}

// Gives nothing when the file is missing, does not parse or is no filled array. Otherwise the
// result has one entry per array element, so that index i is element i of the file for the pair
// checks below and for compareTours.
std::optional<std::vector<TourPoint>> readTour(Checker& c, const std::string& rel, const stenwald::SiteRecord& site,
                                               bool required) {
    const JsonDocument* doc = c.document(rel, required);
    if (!doc) return std::nullopt;
    const json& j = doc->value;
    if (!j.is_array() || j.empty()) {
        c.findings.add("json.shape", doc->place(""), "is not a non-empty array of tour points");
        return std::nullopt;
    }
    const std::string language = languageOf(rel);
    // An indoor site is checked by map pixels and beacon identifiers, an outdoor one by latitude
    // and longitude. The choice comes from the site's record, so coordinates of the other sort in
    // the file are not looked at.
    const bool centre = site.indoor;
    std::vector<TourPoint> points;
    std::optional<Size2> firstSize;
    std::string firstPicture;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string where = "point " + std::to_string(i + 1);
        const std::string at = "/" + std::to_string(i);
        TourPoint p;
        if (!e.is_object()) {
            c.findings.add("json.shape", doc->place(at), where + ": is not an object");
            // An empty point keeps the place of the faulty element. Without it the later points
            // would move up by one and be compared with the wrong partner in the other language.
            points.push_back(p);
            continue;
        }
        p.name = textMember(c, *doc, at, e, "nazwaPunktu", language, where);
        p.opis = textMember(c, *doc, at, e, "opis", language, where);
        if (c.member(*doc, at, e, "nazwaZdjecia", "string", where)) {
            p.picture = e["nazwaZdjecia"].get<std::string>();
            const std::string thumb = "galeria/" + p.picture;
            // The full-size path is derived from the thumbnail's. When both come out the same, the
            // condition below avoids asking again, which would list this point twice as a user of
            // one finding.
            const std::string fullPath = stenwald::fullPictureOf(thumb);
            const Place from = doc->place(at + "/nazwaZdjecia");
            auto size = c.picture(thumb, "tour picture", from);
            if (fullPath != thumb) c.picture(fullPath, "full-size tour picture", from);
            if (size) {
                // The first picture that can be read sets the size for the file. If point 1 is
                // 800x600, an 800x533 picture at point 4 is reported against it; pictures without
                // a size are passed over.
                if (!firstSize) {
                    firstSize = size;
                    firstPicture = thumb;
                } else if (!(*size == *firstSize)) {
                    c.findings.add("picture.size", from,
                                   where + ": picture " + thumb + " is " + sizeText(*size) + ", not " +
                                       sizeText(*firstSize) + " like " + firstPicture,
                                   "export " + thumb + " at " + sizeText(*firstSize));
                }
            }
        }
        if (centre) {
            if (c.member(*doc, at, e, "x", "number", where)) p.x = e["x"].get<double>();
            if (c.member(*doc, at, e, "y", "number", where)) p.y = e["y"].get<double>();
            if (c.member(*doc, at, e, "adres", "string", where)) p.adres = e["adres"].get<std::string>();
        } else {
            if (c.member(*doc, at, e, "pozSzerokosc", "number", where)) {
                p.lat = e["pozSzerokosc"].get<double>();
                valueInRange(c, *doc, at + "/pozSzerokosc", *p.lat, -90, 90, where + ": the latitude");
            }
            if (c.member(*doc, at, e, "pozDlugosc", "number", where)) {
                p.lon = e["pozDlugosc"].get<double>();
                valueInRange(c, *doc, at + "/pozDlugosc", *p.lon, -180, 180, where + ": the longitude");
            }
        }
        // A point's zone (the walk report's "chosen far"): a radius in metres where one is given.
        if (e.contains("promien")) {
            // The type is tested by hand because member() would also report an absent promien,
            // which is allowed.
            if (!e["promien"].is_number())
                c.findings.add("json.member", doc->place(at + "/promien"), where + ": promien is not a number");
            else
                valueInRange(c, *doc, at + "/promien", e["promien"].get<double>(), 1, 1000, where + ": the zone radius");
        }
        points.push_back(p);
    }
    // Two points of one file at one beacon, or too near to tell apart: explore mode could
    // never show both (the later one would always win).
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With k below i each pair is met once: three points give 1-2, 1-3 and 2-3. The finding
        // stands at the later point of the pair, and values that are missing take the pair out of
        // the test.
        for (std::size_t k = 0; k < i; ++k) {
            const auto& a = points[k];
            const auto& b = points[i];
            const std::string pair = "points " + std::to_string(k + 1) + " and " + std::to_string(i + 1);
            const Place place = doc->place("/" + std::to_string(i));
            // Beacon identifiers are compared as exact text, so a difference in upper or lower
            // case makes two beacons of them.
            if (centre && a.adres && b.adres && *a.adres == *b.adres)
                c.findings.add("point.same-beacon", doc->place("/" + std::to_string(i) + "/adres"),
                               pair + " have the same beacon " + *a.adres);
            if (!centre && a.lat && a.lon && b.lat && b.lon) {
                // The distance is in metres. An equal position is tested first to get a message of
                // its own; a pair 12.34 m apart is reported as 12.3 m, and one exactly 20 m apart
                // passes.
                const double d = stenwald::Gps::distance(stenwald::Place("", a.lat, a.lon), stenwald::Place("", b.lat, b.lon));
                if (*a.lat == *b.lat && *a.lon == *b.lon)
                    c.findings.add("point.too-close", place, pair + " stand at the same position");
                else if (d < kTooClose)
                    c.findings.add("point.too-close", place,
                                   pair + " are " + oneDecimal(d) + " m apart, nearer than " +
                                       numberText(kTooClose) + " m");
            }
        }
    }
    // Positions: a reserve's points inside its map bounds, the centre's inside its map picture.
    if (centre) {
        // Without a readable map there is no size to compare with, and the points are left alone.
        // The edges count as inside: on a 1000x800 map (1000, 800) passes and (1001, 5) does not.
        if (auto map = c.picture(site.geoZwiedzMapa)) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto& p = points[i];
                if (p.x && p.y && (*p.x < 0 || *p.y < 0 || *p.x > map->w || *p.y > map->h))
                    c.findings.add("point.off-map", doc->place("/" + std::to_string(i) + "/x"),
                                   "point " + std::to_string(i + 1) + ": (" + numberText(*p.x) + ", " +
                                       numberText(*p.y) + ") is outside the map picture " + site.geoZwiedzMapa +
                                       " (" + sizeText(*map) + ")");
            }
        }
    } else if (site.graniceGPS) {
        // Bounds are optional, and a site without them has no test of its positions. A point that
        // lacks one of its coordinates is skipped as well, having been reported while it was read.
        const auto& b = *site.graniceGPS;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            if (p.lat && p.lon && !b.contains(*p.lat, *p.lon))
                c.findings.add("point.off-map", doc->place("/" + std::to_string(i) + "/pozSzerokosc"),
                               "point " + std::to_string(i + 1) + ": (" + numberText(*p.lat) + ", " +
                                   numberText(*p.lon) + ") is outside the map bounds of " + site.name);
        }
    }
    return points;
}

void compareTours(Checker& c, const std::string& en, const std::vector<TourPoint>& pl,
                  const std::vector<TourPoint>& eng) {
    // readTour has loaded this file already, so the call gets the cached document and adds no
    // finding; it is needed here only for the places of the values.
    const JsonDocument* doc = c.document(en, false);
    auto place = [&](std::size_t i, const char* member) {
        return doc ? doc->place("/" + std::to_string(i) + "/" + member) : Place{en};
    };
    if (pl.size() != eng.size()) {
        c.findings.add("language.length", doc ? doc->place("") : Place{en},
                       "lists " + std::to_string(eng.size()) + " point(s), the Polish file " + std::to_string(pl.size()));
        // With different lengths point i of one file need not be point i of the other, so going on
        // would report a difference at nearly each point after the one that was added or left out.
        return;
    }
    for (std::size_t i = 0; i < pl.size(); ++i) {
        const std::string where = "point " + std::to_string(i + 1);
        const auto& a = pl[i];
        const auto& b = eng[i];
        if (a.picture != b.picture)
            c.findings.add("tour.differs", place(i, "nazwaZdjecia"),
                           where + ": picture " + b.picture + " differs from the Polish " + a.picture);
        // These are optional values, so a coordinate given in one file and missing in the other
        // counts as a difference, while one missing in both does not. The numbers are compared
        // exactly after parsing: 52.1 and 52.10 are equal.
        if (a.lat != b.lat || a.lon != b.lon || a.x != b.x || a.y != b.y)
            c.findings.add("tour.differs", place(i, a.x ? "x" : "pozSzerokosc"), where + ": position differs from the Polish file");
        if (a.adres != b.adres)
            c.findings.add("tour.differs", place(i, "adres"), where + ": beacon identifier differs from the Polish file");
        compareTexts(c, where + " nazwaPunktu", a.name, b.name);
        compareTexts(c, where + " opis", a.opis, b.opis);
    }
    // A beacon that one language's tour knows and the other's does not.
    std::set<std::string> plIds, enIds;
    // The sets tell a wrong order from a wrong beacon. Polish A, B against English B, A gives a
    // finding at both points and none here; against A, C it gives one at point 2 and two here, for
    // B and for C.
    for (const auto& p : pl)
        if (p.adres) plIds.insert(*p.adres);
    for (const auto& p : eng)
        if (p.adres) enIds.insert(*p.adres);
    const Place whole = doc ? doc->place("") : Place{en};
    for (const auto& id : plIds)
        if (!enIds.count(id)) c.findings.add("tour.differs", whole, "beacon " + id + " is in the Polish tour only");
    for (const auto& id : enIds)
        if (!plIds.count(id)) c.findings.add("tour.differs", whole, "beacon " + id + " is in the English tour only");
}

void checkTours(Checker& c, const stenwald::Globals& g) {
    for (const auto& key : stenwald::siteKeys()) {
        auto it = g.params_.find(key);
        if (it == g.params_.end()) continue;
        const auto& site = it->second;
        // (The park file's loader has checked the map bounds: a site with bounds of the wrong
        // way round is left out of the park, with a park.file finding.)
        const std::string en = englishOf(site.punktyOpisy);
        auto pl = readTour(c, site.punktyOpisy, site, true);
        // Read as not required, so that a missing file is not reported by document(). The exists()
        // call after it reports the absence once, in words that say that the English variant is
        // missing.
        auto eng = readTour(c, en, site, false);
        if (!c.exists(en)) c.findings.add("file.missing", {en}, "missing English variant");
        if (pl && eng) compareTours(c, en, *pl, *eng);
    }
}

// ---------------------------------------------------------------------------- galleries, panoramas

std::vector<std::string> split(const std::string& text, char sep) {
    // Empty parts are dropped, so a list such as "a.jpg;;b.jpg;" gives two names and an empty text
    // gives none.
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

// The key takes the place of a file path in the finding about an empty list, since the list itself
// is not a file of the folder.
void galleryChecks(Checker& c, const std::string& key, const std::vector<std::string>& photos) {
    // An odd list is laid out with the larger half in the first row; an empty one shows nothing.
    if (photos.empty()) c.findings.add("gallery.empty", {key}, "gallery list holds no photo");
    for (const auto& photo : photos) {
        const auto full = c.picture(photo, "gallery photo");
        // The thumbnail's path is derived from the photo's. The absolute limit is tested first, so
        // 400x300 passes and 401x300 does not; after that both sides must be smaller than the
        // photo's, so a 300x150 thumbnail of a 300x200 photo is reported for its width.
        const std::string thumbnail = stenwald::miniaturaZdjecia(photo);
        const auto small = c.picture(thumbnail, "thumbnail");
        // The grid shows every thumbnail at once: each must be a small file of its own.
        if (small && std::max(small->w, small->h) > kThumbnailMax)
            c.findings.add("thumbnail.size", {thumbnail},
                           "thumbnail is " + sizeText(*small) + ", larger than " + std::to_string(kThumbnailMax) +
                               " on its longer side");
        else if (small && full && (small->w >= full->w || small->h >= full->h))
            c.findings.add("thumbnail.size", {thumbnail},
                           "thumbnail is " + sizeText(*small) + ", not smaller than its photo (" + sizeText(*full) + ")",
                           "make the thumbnail smaller than its photo");
    }
}

void checkPanoramas(Checker& c, const stenwald::Globals& g) {
    for (const auto& name : split(g.listaPanoram, ';')) {
        // "las.jpg" gives the stem "las" and tiles from "las_p_1.jpg" to "las_p_15.jpg". A name
        // without a point is used whole.
        const std::string stem = name.substr(0, name.rfind('.'));
        c.picture("galeria/" + name, "panorama picture");
        std::optional<int> height;
        std::string first;
        for (int k = 1; k <= 15; ++k) {
            const std::string tile = "galeria/panoramy/" + stem + "_p_" + std::to_string(k) + ".jpg";
            auto size = c.picture(tile, "panorama tile");
            if (!size) continue;
            // Only the heights must agree, as widths are not compared. The first readable tile
            // sets the height, so when that tile is the wrong one, the others are reported against
            // it.
            if (!height) {
                height = size->h;
                first = tile;
            } else if (size->h != *height) {
                c.findings.add("picture.size", {tile},
                               "panorama tile is " + std::to_string(size->h) + " high, " + first + " " +
                                   std::to_string(*height),
                               "export the tile " + std::to_string(*height) + " pixels high");
            }
        }
    }
}

// ---------------------------------------------------------------------------- text files

// A localised list file: the Polish and the English variant, each an array whose elements are
// checked by `each` (which returns the element's translated texts by member name), then the
// two compared: the same length, and per element the English texts neither the Polish ones
// nor Polish.
using Texts = std::map<std::string, Localised>;
using ElementCheck = std::function<Texts(const JsonDocument&, const std::string& pointer, const json&,
                                         const std::string& language, const std::string& where)>;

// Index 0 is Polish and 1 is English throughout. Both files are required, and each is checked on
// its own before the comparison, so a fault in one does not hide the faults in the other.
void checkLocalisedList(Checker& c, const std::string& rel, const std::string& noun, const ElementCheck& each) {
    std::vector<Texts> lists[2];
    bool read[2] = {false, false};
    const std::string paths[2] = {rel, englishOf(rel)};
    const JsonDocument* docs[2] = {nullptr, nullptr};
    for (int language = 0; language < 2; ++language) {
        const JsonDocument* doc = docs[language] = c.document(paths[language]);
        if (!doc) continue;
        const json& j = doc->value;
        if (!j.is_array() || j.empty()) {
            c.findings.add("json.shape", doc->place(""), "is not a non-empty array");
            continue;
        }
        // Set only for a filled array. If either side falls short of that, the comparison is left
        // out, as the cause has been reported by then.
        read[language] = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string where = noun + " " + std::to_string(i + 1);
            const std::string at = "/" + std::to_string(i);
            if (!j[i].is_object()) {
                c.findings.add("json.shape", doc->place(at), where + ": is not an object");
                // An empty entry keeps the indexes of the two lists in step, as in readTour.
                lists[language].push_back({});
                continue;
            }
            lists[language].push_back(each(*doc, at, j[i], language ? "en" : "pl", where));
        }
    }
    if (!read[0] || !read[1]) return;
    if (lists[0].size() != lists[1].size()) {
        c.findings.add("language.length", docs[1]->place(""),
                       "lists " + std::to_string(lists[1].size()) + " " + noun + "(s), the Polish file " +
                           std::to_string(lists[0].size()));
        return;
    }
    for (std::size_t i = 0; i < lists[0].size(); ++i)
        for (const auto& [name, text] : lists[1][i]) {
            // The loop goes through the English names. One without a Polish partner is compared
            // with an empty Localised, so it is still tested for reading as Polish, but not for
            // being a copy.
            auto pl = lists[0][i].find(name);
            compareTexts(c, noun + " " + std::to_string(i + 1) + " " + name,
                         pl == lists[0][i].end() ? Localised{} : pl->second, text);
        }
}

void checkTexts(Checker& c) {
    // The site descriptions: one text per site key.
    Localised descriptions[2][8];
    const std::string files[2] = {"zwiedzanie/opisMiejsc.json", "zwiedzanie/opisMiejsc_en.json"};
    const auto& keys = stenwald::siteKeys();
    for (int language = 0; language < 2; ++language) {
        const JsonDocument* doc = c.document(files[language]);
        if (!doc) continue;
        if (!doc->value.is_object()) {
            c.findings.add("json.shape", doc->place(""), "is not an object");
            continue;
        }
        // The bound of 8 matches the size of the array above: it keeps the index inside it, and a
        // ninth site key would not be checked until both are raised. A missing description is
        // reported by textMember.
        for (std::size_t k = 0; k < keys.size() && k < 8; ++k)
            descriptions[language][k] =
                textMember(c, *doc, "", doc->value, keys[k], language ? "en" : "pl", "site description");
    }
    // Entries of a file that could not be read are still empty here, and compareTexts has nothing
    // to say about them.
    for (std::size_t k = 0; k < keys.size() && k < 8; ++k)
        compareTexts(c, "site description " + keys[k], descriptions[0][k], descriptions[1][k]);

    checkLocalisedList(c, "praktyczne/ciekawostki.json", "curiosity",
                       [&](const JsonDocument& doc, const std::string& at, const json& e, const std::string& language,
                           const std::string& where) {
                           return Texts{{"opis", textMember(c, doc, at, e, "opis", language, where)}};
                       });
    checkLocalisedList(c, "praktyczne/coZwiedzic.json", "sight",
                       [&](const JsonDocument& doc, const std::string& at, const json& e, const std::string& language,
                           const std::string& where) {
                           Texts t{{"nazwa", textMember(c, doc, at, e, "nazwa", language, where)}};
                           // The address is the street's own name in both languages: not compared.
                           textMember(c, doc, at, e, "adres", language, where);
                           // The picture is asked for with the place of this member, so when a
                           // photo is missing, its one finding lists the sights that name it, in
                           // both language files.
                           if (c.member(doc, at, e, "zdjecie", "string", where))
                               c.picture("praktyczne/" + e["zdjecie"].get<std::string>(), "sight photo",
                                         doc.place(at + "/zdjecie"));
                           // A sight may go without a description; the details then show none.
                           if (e.contains("opis") && !e["opis"].is_string()) {
                               // The order of the cases matters: the blank test reads opis as a
                               // string, so another type must be dealt with first. A blank
                               // description ends in the second case and so gets
                               // sight.no-description and not the text.empty that textMember would
                               // add.
                               c.findings.add("json.member", doc.place(at + "/opis"), where + ": opis is not a string");
                           } else if (!e.contains("opis") || blank(e["opis"].get<std::string>())) {
                               c.findings.add("sight.no-description", doc.place(at), where + ": has no description");
                           } else {
                               t["opis"] = textMember(c, doc, at, e, "opis", language, where);
                           }
                           return t;
                       });
    // The flag says whether the elements of the file have an adres as well. Here it is put into
    // Texts and so compared between the languages, unlike the street address of a sight.
    for (const auto& [file, caption] : {std::pair{"praktyczne/geologia.json", true}, {"praktyczne/ogrod.json", false}}) {
        checkLocalisedList(c, file, "element",
                           [&, caption = caption](const JsonDocument& doc, const std::string& at, const json& e,
                                                  const std::string& language, const std::string& where) {
                               Texts t{{"opis", textMember(c, doc, at, e, "opis", language, where)}};
                               if (caption) t["adres"] = textMember(c, doc, at, e, "adres", language, where);
                               return t;
                           });
    }
    // No JSON file names these two pictures. Asking for them here checks them and also marks them
    // as used for checkOrphans.
    c.picture("praktyczne/geologia.jpg");
    c.picture("praktyczne/ogrod.jpg");
}

// ---------------------------------------------------------------------------- the service settings

void checkConfig(Checker& c) {
    const JsonDocument* doc = c.document("config.json");
    if (!doc) return;
    if (!doc->value.is_object()) {
        c.findings.add("json.shape", doc->place(""), "is not an object");
        return;
    }
    // A setting is a number or a string holding one (the app reads both the same way).
    auto number = [&](const char* section, const char* key) -> std::optional<double> {
        // A missing section or key gives nothing and no finding, so each of these settings may be
        // left out of the file.
        const json& j = doc->value;
        if (!j.contains(section) || !j[section].is_object() || !j[section].contains(key)) return std::nullopt;
        const json& v = j[section][key];
        if (v.is_number()) return v.get<double>();
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            double d = 0;
            // The whole string must be the number: "443" is accepted, while "443 " and "" are
            // reported. from_chars always expects a decimal point, whatever the locale.
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
            if (ec == std::errc() && end == s.data() + s.size()) return d;
            c.findings.add("value.range", doc->place(std::string("/") + section + "/" + key),
                           std::string(section) + "." + key + " \"" + s + "\" is not a number");
        }
        return std::nullopt;
    };
    struct Range {
        const char *section, *key;
        double low, high;
        bool whole;
    };
    // The limits belong to the range. It is tested first, so a port of 70000 is reported as out of
    // range and one of 80.5 as not whole; a latitude may have a fraction.
    for (const Range& r : {Range{"connectivity", "port", 1, 65535, true},
                           Range{"connectivity", "timeoutSeconds", 1, 300, true},
                           Range{"weather", "latitude", -90, 90, false},
                           Range{"weather", "longitude", -180, 180, false}}) {
        const auto v = number(r.section, r.key);
        if (!v) continue;
        const std::string name = std::string(r.section) + "." + r.key;
        const Place at = doc->place(std::string("/") + r.section + "/" + r.key);
        if (*v < r.low || *v > r.high)
            c.findings.add("value.range", at,
                           name + " " + numberText(*v) + " is not between " + numberText(r.low) + " and " +
                               numberText(r.high));
        else if (r.whole && *v != std::floor(*v))
            c.findings.add("value.range", at, name + " " + numberText(*v) + " is not a whole number");
    }
}

// ---------------------------------------------------------------------------- HTML pages

bool isLocalReference(const std::string& ref) {
    // An empty reference or a bare "#top" stays on the page itself, so there is no file to look
    // for.
    if (ref.empty() || ref[0] == '#') return false;
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    // A reference that starts with a scheme, such as "mailto:", or with "//" leads out of the
    // folder's files. What remains, such as "../img/a.png", is a path to be looked up.
    return !std::regex_search(ref, scheme) && ref.rfind("//", 0) != 0;
}

// The same text with scripts, styles and comments blanked out (every byte kept, so that
// offsets still give lines and columns).
std::string blankHidden(const std::string& html) {
    // The lazy quantifiers end each match at its first closing mark, so the text between two
    // scripts survives. [\s\S] stands where a dot would stop at a line break.
    static const std::regex hidden(R"((<script[\s\S]*?</script>)|(<style[\s\S]*?</style>)|(<!--[\s\S]*?-->))",
                                   std::regex::icase);
    std::string out = html;
    // Line breaks are left in place, because lineAndColumn results must be the same for the
    // blanked text as for the original.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), hidden); it != std::sregex_iterator(); ++it)
        for (std::size_t i = it->position(); i < static_cast<std::size_t>(it->position() + it->length()); ++i)
            if (out[i] != '\n') out[i] = ' ';
    return out;
}

// What a visitor reads of a page: its text without tags, scripts and styles.
std::string pageText(const std::string& html) {
    // Each tag becomes a space rather than nothing, so that words in neighbouring elements do not
    // run together.
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(blankHidden(html), tag, " ");
}

std::string lower(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Elements whose end tag HTML lets a page leave out, and elements that have none.
bool endTagOptional(const std::string& tag) {
    static const std::set<std::string> set{"html", "head", "body", "p", "li", "dt", "dd", "tr", "td", "th",
                                           "thead", "tbody", "tfoot", "option", "colgroup", "caption", "rt", "rp"};
    return set.count(tag) != 0;
}
bool isVoid(const std::string& tag) {
    static const std::set<std::string> set{"area", "base", "br", "col", "embed", "hr", "img", "input",
                                           "link", "meta", "source", "track", "wbr", "param"};
    return set.count(tag) != 0;
}

// Walks the tags in order with a stack of the open elements. For <div><b>x</div> the closing tag
// finds div below b: b is reported as not closed before </div> and taken off, then div is taken
// off without a finding. What is left on the stack at the end was never closed.
void checkPageMarkup(Checker& c, const std::string& page, const std::string& html) {
    const std::string text = blankHidden(html);
    // The groups are the slash of a closing tag, the name and the attributes. A name must start
    // with a letter, so a doctype line does not match.
    static const std::regex tagRe(R"(<(/?)([A-Za-z][A-Za-z0-9]*)\b([^>]*)>)");
    struct Open {
        std::string tag;
        std::size_t at;
    };
    std::vector<Open> open;
    // The offsets come from the blanked text but are looked up in the original, which works
    // because blankHidden keeps the length and the line breaks.
    auto placeAt = [&](std::size_t offset, const std::string& key) {
        const auto [line, column] = lineAndColumn(html, offset);
        return Place{page, line, column, key};
    };
    auto unclosed = [&](const Open& o, const std::string& before) {
        c.findings.add("html.unclosed", placeAt(o.at, o.tag),
                       "<" + o.tag + "> is not closed" + (before.empty() ? "" : " before </" + before + ">"),
                       "add </" + o.tag + "> where the element ends");
    };
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tagRe); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const std::string tag = lower(m[2].str());
        const std::size_t at = static_cast<std::size_t>(m.position());
        const std::string attributes = m[3].str();
        if (m[1].str().empty()) {
            if (tag == "img") {
                static const std::regex alt(R"(\balt\s*=)", std::regex::icase);
                // Only the presence of the attribute counts: alt="" passes, which is how HTML
                // marks a picture that is mere decoration.
                if (!std::regex_search(attributes, alt)) {
                    static const std::regex src(R"re(\bsrc\s*=\s*["']([^"']*)["'])re", std::regex::icase);
                    std::smatch s;
                    const std::string name = std::regex_search(attributes, s, src) ? " " + s[1].str() : "";
                    c.findings.add("html.alt", placeAt(at, "img"), "the picture" + name + " has no alt text");
                }
            }
            // Elements that can have no content, and tags that end in "/>", never get on the
            // stack; otherwise they would be reported as not closed.
            if (isVoid(tag) || (!attributes.empty() && attributes.back() == '/')) continue;
            // A new paragraph or item closes the one before it.
            if (!open.empty() && endTagOptional(tag) && open.back().tag == tag && tag != "html" && tag != "body")
                open.pop_back();
            // With <li>a<li>b the second li has just taken the first off, so the stack does not
            // fill with items. That works only when the earlier one is at the top, with nothing
            // open inside it.
            open.push_back({tag, at});
            continue;
        }
        // The search runs from the innermost element outwards. A closing tag without a partner
        // leaves the stack as it is, so one stray tag does not upset the matching of the rest.
        auto match = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.tag == tag; });
        if (match == open.rend()) {
            if (!isVoid(tag))
                c.findings.add("html.unclosed", placeAt(at, tag), "</" + tag + "> closes no open element",
                               "remove it, or open the element before it");
            continue;
        }
        // Elements left open inside the one that closes now.
        while (open.back().tag != tag) {
            // Elements with an optional end tag are taken off in silence. The loop is sure to end,
            // because the search above found the tag on the stack.
            if (!endTagOptional(open.back().tag)) unclosed(open.back(), tag);
            open.pop_back();
        }
        open.pop_back();
    }
    for (const auto& o : open)
        if (!endTagOptional(o.tag)) unclosed(o, "");
}

void checkPageText(Checker& c, const std::string& page, const std::string& html) {
    if (blank(pageText(html))) c.findings.add("page.blank", {page}, "page shows no text");
    // The page's language: its <html lang>, which must be the file's ("_en" pages English).
    const std::string expected = std::string(page).find("_en.html") != std::string::npos ? "en" : "pl";
    static const std::regex lang(R"re(<html\b[^>]*\blang\s*=\s*["']?([A-Za-z-]+))re", std::regex::icase);
    std::smatch m;
    if (!std::regex_search(html, m, lang)) {
        c.findings.add("page.lang", {page}, "page has no lang attribute (\"" + expected + "\")",
                       "write <html lang=\"" + expected + "\">");
    } else if (m[1].str().substr(0, 2) != expected) {
        // Only the first two letters are compared, so "en-GB" is accepted for an English page. The
        // position is that of the value, not of the tag.
        const auto [line, column] = lineAndColumn(html, static_cast<std::size_t>(m.position(1)));
        c.findings.add("page.lang", {page, line, column, "html"},
                       "page says lang \"" + m[1].str() + "\", not \"" + expected + "\"",
                       "write <html lang=\"" + expected + "\">");
    }
    // What a visitor reads of the page goes through the text rules, placed where it stands.
    static const std::regex textRun(R"(>([^<]+)<)");
    // The runs are taken from the blanked text, so scripts and comments come out as spaces and are
    // skipped below, while the offsets still fit the original.
    const std::string blanked = blankHidden(html);
    for (auto it = std::sregex_iterator(blanked.begin(), blanked.end(), textRun); it != std::sregex_iterator(); ++it) {
        const std::string run = (*it)[1].str();
        if (blank(run)) continue;
        const auto [line, column] = lineAndColumn(html, static_cast<std::size_t>(it->position(1)));
        // Pages have no placeholders of their own; what reads as one is shown as it stands.
        c.textRules({page, line, column, ""}, run, "page text", true);
    }
}

void checkPages(Checker& c) {
    static const std::regex attribute(R"re(\b(src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    // Resolved once in the same way as the targets below, so that links in the path of the folder
    // itself do not make its own files look as if they lay outside.
    const fs::path root = fs::weakly_canonical(fs::path(c.dir()));
    const std::pair<const char*, const char*> pairs[] = {{"oStenwaldu/stenwald.html", "oStenwaldu/stenwald_en.html"},
                                                         {"oAplikacji/index.html", "oAplikacji/index_en.html"},
                                                         {"pomoc/index.html", "pomoc/index_en.html"}};
    for (const auto& [pl, en] : pairs) {
        auto a = c.text(pl), b = c.text(en);
        if (a && b && *a == *b) c.findings.add("page.same-as-polish", {en}, "the English page is the Polish page");
    }
    for (const auto& [pl, en] : pairs) {
        for (const char* page : {pl, en}) {
            auto html = c.text(page);
            if (!html) {
                c.findings.add("file.missing", {page}, "missing page");
                continue;
            }
            // The offset counts from 0 and the message from 1. The page is left at this point,
            // since the checks that follow read it as UTF-8 text.
            std::size_t bad = 0;
            if (!validUtf8(*html, bad)) {
                const auto [line, column] = lineAndColumn(*html, bad);
                c.findings.add("file.encoding", {page, line, column, ""},
                               "byte " + std::to_string(bad + 1) + " is not UTF-8 (a letter saved in another encoding)");
                continue;
            }
            checkPageText(c, page, *html);
            checkPageMarkup(c, page, *html);
            const fs::path base = fs::path(page).parent_path();
            for (auto it = std::sregex_iterator(html->begin(), html->end(), attribute); it != std::sregex_iterator();
                 ++it) {
                const std::string kind = lower((*it)[1].str());
                // Group 2 holds a value in double quotes and group 3 one in single quotes; only
                // one of them takes part in a match.
                std::string ref = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
                if (!isLocalReference(ref)) continue;
                // A query or fragment is no part of the file name: "index.html?x#top" becomes
                // "index.html". Without either mark the reference stays whole.
                ref = ref.substr(0, ref.find_first_of("?#"));
                if (ref.empty()) continue;
                const auto [line, column] = lineAndColumn(*html, static_cast<std::size_t>(it->position()));
                const Place from{page, line, column, kind};
                // References are relative to the page's own folder: "../img/a.png" on
                // pomoc/index.html becomes "img/a.png", the form that exists() and picture()
                // expect.
                const std::string target = (base / ref).lexically_normal().generic_string();
                // weakly_canonical also accepts a path whose last parts do not exist, so a missing
                // file gets this far and is reported as not resolving. A relative path that starts
                // with ".." lies outside the root.
                const fs::path resolved = fs::weakly_canonical(c.full(target));
                const auto rel = resolved.lexically_relative(root);
                if (rel.empty() || rel.native().rfind("..", 0) == 0) {
                    c.findings.add("page.link", from, kind + " " + ref + " leads outside the resources");
                    continue;
                }
                const bool isPicture = kind == "src";
                // exists() also marks the target as used, so a file reached only by a link from a
                // page is no orphan. It accepts regular files only, so a link to a folder is
                // reported.
                if (!c.exists(target)) {
                    c.findings.add("page.link", from,
                                   std::string(isPicture ? "picture " : "link ") + ref + " does not resolve");
                } else if (isPicture) {
                    c.picture(target, "page picture", from);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------- files nothing uses

void checkOrphans(Checker& c) {
    // Relies on the used set being complete, so a check that names files must run before it. The
    // walk uses the error_code forms and so ends early on an error instead of throwing.
    std::error_code ec;
    std::vector<std::string> orphans;
    for (auto it = fs::recursive_directory_iterator(c.dir(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The same relative form with forward slashes that exists() stores; otherwise the lookup
        // would fail where the platform writes paths with backslashes.
        const std::string rel = it->path().lexically_relative(c.dir()).generic_string();
        if (!c.used.count(rel)) orphans.push_back(rel);
    }
    // The order of a folder walk is not specified, so sorting keeps the report the same from run
    // to run.
    std::sort(orphans.begin(), orphans.end());
    for (const auto& rel : orphans) c.findings.add("file.orphan", {rel}, "nothing in the content uses this file");
}

}  // namespace

// Works on bare numbers without a content folder; key takes the place of the file in the findings.
// The limits of the single values are tested first, then the bounds as a whole by boundsErrors, so
// one set of bounds can give findings of both kinds.
std::vector<Finding> checkMapBounds(const std::string& key, double ltLat, double ltLon, double rbLat, double rbLon) {
    Findings out;
    // The test is written as "not within" so that a NaN, for which any comparison is false, is
    // reported too.
    for (const auto& [name, v, limit] : {std::tuple{"lefttop_lat", ltLat, 90.0}, {"lefttop_lon", ltLon, 180.0},
                                         {"rightbottom_lat", rbLat, 90.0}, {"rightbottom_lon", rbLon, 180.0}})
        if (!(std::fabs(v) <= limit))
            out.add("value.range", {key}, std::string("map bounds: ") + name + " " + numberText(v) +
                                              " is not between " + numberText(-limit) + " and " + numberText(limit));
    for (const auto& what : stenwald::boundsErrors({ltLat, ltLon, rbLat, rbLon}))
        out.add("map.bounds", {key}, "map bounds: " + what);
    return out.all();
}

// Checks one list with a Checker of its own, so nothing is cached from or for a full run and no
// orphans are looked for.
std::vector<Finding> checkGallery(const std::string& dir, const std::string& key, const std::vector<std::string>& photos) {
    Checker c(dir);
    galleryChecks(c, key, photos);
    return c.findings.all();
}

std::vector<Finding> checkContent(const std::string& dir, const CheckOptions& options) {
    Checker c(dir);
    std::error_code ec;
    // Nothing else could be checked without the folder, and going on would report each expected
    // file as missing.
    if (!fs::is_directory(dir, ec)) {
        c.findings.add("file.missing", {dir}, "not a folder");
        return c.findings.all();
    }
    // The constants as the app loads them (no platform needed for these), then the folder's
    // park file, each of its errors a finding of park.json at the member it names.
    sw::Platform none;
    // This and usePark below change the process-wide globals, so a caller that goes on to use them
    // finds the checked folder's park there.
    stenwald::loadGlobals(none);
    // Called for its side effect alone: it marks the park file as used, since loadParkFolder reads
    // it without going through the Checker.
    c.exists(stenwald::kParkFile);
    const stenwald::ParkLoad park = stenwald::loadParkFolder(dir);
    for (const auto& e : park.errors) c.findings.add("park.file", {e.file, 0, 0, e.key}, e.what);
    stenwald::usePark(park);
    const stenwald::Globals g = stenwald::globals;

    // The pictures come first and so settle the kind under which shared paths are cached. The
    // steps after it can rely on the park being in use, as the site records and galleries are read
    // after usePark.
    checkPictures(c, g);
    const auto& cat = stenwald::galeria();
    // A site key without a gallery gives a null list and is skipped; a list that is there but
    // empty gets a finding.
    for (const auto& key : stenwald::siteKeys())
        if (const auto* list = cat.pliki(key)) galleryChecks(c, key + "Pliki", *list);
    checkTours(c, g);
    checkPanoramas(c, g);
    checkTexts(c);
    checkPages(c);
    checkConfig(c);
    // Must follow the tour and text checks, which fill c.texts. Page text is not in it, as pages
    // go through textRules directly.
    if (options.layout) checkTextFit(dir, c.texts, c.findings);
    // The ignore file belongs to the content folder, as its own file.
    c.exists(kIgnoreFile);
    checkOrphans(c);
    return c.findings.all();
}

// An ignore file given by the caller replaces the one in the folder; the two are not merged. When
// none is given and the folder has none, the accepted list stays empty.
Outcome checkFolder(const std::string& dir, const std::optional<std::string>& ignoreFile, const CheckOptions& options) {
    std::vector<Finding> findings = checkContent(dir, options);
    Findings own;
    std::vector<Accepted> accepted;
    std::error_code ec;
    if (ignoreFile) {
        accepted = readIgnoreFile(*ignoreFile, *ignoreFile, own);
    } else if (fs::is_regular_file(fs::path(dir) / kIgnoreFile, ec)) {
        accepted = readIgnoreFile((fs::path(dir) / kIgnoreFile).string(), kIgnoreFile, own);
    }
    // Faults in the ignore file itself are added before the ignores are applied, so they are part
    // of the outcome like the findings about the content.
    findings.insert(findings.end(), own.all().begin(), own.all().end());
    return applyIgnores(findings, accepted);
}

}  // namespace sw::check

namespace sw {

int runContentCheck(const std::string& dir, bool asJson, const std::optional<std::string>& ignoreFile) {
    // Reading JPEG sizes needs Qt's image plugins, which need an application object.
    std::optional<QCoreApplication> app;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so both must
    // outlast it; static storage sees to that.
    static int argc = 1;
    static char name[] = "stenwald";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so one is made only when the caller has none.
    // It is then destroyed when this function returns.
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    const auto outcome = check::checkFolder(dir, ignoreFile);
    if (asJson) {
        std::cout << check::outcomeJson(outcome, dir) << std::endl;
    } else {
        for (const auto& f : outcome.reported) std::cout << check::findingText(f);
        std::cout << "Content check: " << outcome.faults() << " fault(s) and " << outcome.warnings()
                  << " warning(s) in " << dir;
        if (outcome.ignored) std::cout << " (" << outcome.ignored << " accepted by the ignore file)";
        std::cout << std::endl;
    }
    // Warnings alone still give 0; a single fault that is not accepted gives 1, so a script can go
    // by the exit code.
    return outcome.faults() == 0 ? 0 : 1;
}

}  // namespace sw
