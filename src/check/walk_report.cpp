/*
 * Replays a recorded walk second by second against a site's tour points and reports which point
 * was chosen when, and what went wrong on the way. readTrack picks a reader by the first visible
 * character, sorts the samples and shifts them to start at 0; replayWalk turns them into a
 * WalkReport, which the text, SVG and HTML writers only read. siteOf loads a content folder and
 * makes its park the current one, shared through globals, so it has to run before parkSites or any
 * lookup by site key. runWalkReport drives these steps for the command line and turns their
 * outcome into an exit status.
 */
#include "check/walk_report.hpp"

#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "check/json_places.hpp"
#include "frame/content_json.hpp"
#include "frame/globals.hpp"
#include "frame/park.hpp"
#include "platform/json_limits.hpp"
#include "site/bluetooth.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

namespace sw::check {

namespace fs = std::filesystem;
using stenwald::Gps;
using GeoPlace = stenwald::Place;
using stenwald::TourPoints;

namespace {

// Reads the whole text as one number or gives nothing: "", " 5" and "12abc" are refused.
// from_chars ignores the locale, so the decimal point is always a dot, but it does accept "inf"
// and "nan"; a caller that needs a finite value has to check for it.
std::optional<double> number(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use without calling that an error, so the
    // end pointer has to be compared too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Writes a dot as decimal point whatever the locale, which the SVG coordinates depend on. A value
// whose digits don't fit into the buffer gives "".
std::string fixed(double v, int decimals) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A file's content, or "" when it cannot be read.
std::string readFile(const fs::path& path) { return stenwald::readDiskFile(path.string()).value_or(""); }

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline yields no part after a final separator, so the empty last field is added here:
    // "a,b," gives "a", "b" and "". NMEA fields are addressed by index and are often empty, so
    // none may be lost.
    if (!text.empty() && text.back() == sep) out.emplace_back();
    return out;
}

// "H:MM:SS" of a number of seconds ("Nd H:MM:SS" past a day).
std::string elapsed(double seconds) {
    // Written as a negation so that NaN takes this branch as well; below the limit llround and the
    // buffer can hold the result.
    if (!(seconds < 1e15)) return fixed(seconds, 0) + " s";
    const long long s = std::llround(seconds);
    char buffer[48];
    // 90061 s is one day, one hour, one minute and one second: "1d 1:01:01".
    if (s >= 86400)
        std::snprintf(buffer, sizeof buffer, "%lldd %lld:%02lld:%02lld", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buffer;
}

std::string timeOfDay(double secondsOfDay) {
    // Rounding comes before the remainder, so 86399.6 becomes 86400 and wraps to 00:00:00 instead
    // of showing 24:00:00.
    const long long s = std::llround(secondsOfDay) % 86400;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buffer;
}

std::string dateOf(double epochSeconds) {
    using namespace std::chrono;
    // floor rather than truncation puts times before 1970 on the right day: -1 s belongs to day
    // -1, which is 1969-12-31.
    const auto days = static_cast<long long>(std::floor(epochSeconds / 86400));
    const year_month_day d{sys_days{std::chrono::days{days}}};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return buffer;
}

// Days since 1970-01-01, negative before it; 1970-01-02 gives 1. The date has to exist: nmeaDate
// checks that with ok() before it calls.
double daysFromCivil(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return static_cast<double>(sys_days(year_month_day{year{y}, month{m}, day{d}}).time_since_epoch().count());
}

// --- NMEA: $xxGGA and $xxRMC sentences whose checksum is right.

// The checksum a sentence gives and the one it has, when they differ; "" when it is right.
std::optional<std::string> checksumFault(const std::string& line) {
    auto star = line.find('*');
    // Two characters must follow the '*'; this also keeps the from_chars call below inside the
    // line.
    if (star == std::string::npos || star + 3 > line.size()) return "it has no checksum";
    unsigned char sum = 0;
    // The checksum is the XOR of the characters between '$' and '*', both left out, hence the
    // start at 1.
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(line.data() + star + 1, line.data() + star + 3, value, 16);
    // Both characters have to be hexadecimal digits. With "*5G" from_chars reads the 5 and stops
    // early, which is caught by the end pointer.
    if (ec != std::errc() || end != line.data() + star + 3) return "its checksum is not hexadecimal";
    if (value == sum) return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "its checksum is *%02X, the sentence's is *%02X", value, sum);
    return std::string(text);
}

// ddmm.mmmm (or dddmm.mmmm) and a hemisphere letter to decimal degrees.
std::optional<double> nmeaAngle(const std::string& value, const std::string& hemisphere, int degreeDigits) {
    // There must be something left for the minutes after the degree digits. "5213.5000" with "N"
    // and 2 digits reads as 52 degrees and 13.5 minutes, so 52 + 13.5 / 60 = 52.225.
    if (value.size() <= static_cast<std::size_t>(degreeDigits)) return std::nullopt;
    auto degrees = number(std::string_view(value).substr(0, degreeDigits));
    auto minutes = number(std::string_view(value).substr(degreeDigits));
    if (!degrees || !minutes || *minutes >= 60) return std::nullopt;
    double angle = *degrees + *minutes / 60;
    // South and west are negative. A missing or unknown hemisphere makes the angle unreadable
    // instead of defaulting to a side.
    if (hemisphere == "S" || hemisphere == "W") angle = -angle;
    else if (hemisphere != "N" && hemisphere != "E") return std::nullopt;
    return angle;
}

std::optional<double> nmeaTime(const std::string& hhmmss) {
    if (hhmmss.size() < 6) return std::nullopt;
    auto h = number(std::string_view(hhmmss).substr(0, 2));
    auto m = number(std::string_view(hhmmss).substr(2, 2));
    auto s = number(std::string_view(hhmmss).substr(4));
    // Seconds up to, but not including, 61 are let through so that a leap second (23:59:60) is
    // still readable.
    if (!h || !m || !s || *h > 23 || *m > 59 || *s >= 61) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

// ddmmyy to days since 1970 (years 2000 to 2099).
std::optional<double> nmeaDate(const std::string& ddmmyy) {
    if (ddmmyy.size() != 6) return std::nullopt;
    auto d = number(std::string_view(ddmmyy).substr(0, 2)), m = number(std::string_view(ddmmyy).substr(2, 2)),
         y = number(std::string_view(ddmmyy).substr(4, 2));
    if (!d || !m || !y) return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{2000 + int(*y)}, month{unsigned(*m)}, std::chrono::day{unsigned(*d)}};
    // Has to come before the conversion: it refuses dates that don't exist, such as 31 February.
    // "010124" passes as 2024-01-01 and gives 19723.
    if (!day.ok()) return std::nullopt;
    return daysFromCivil(2000 + int(*y), unsigned(*m), unsigned(*d));
}

// Makes one sample of each usable GGA or RMC sentence, so a receiver that sends both in a second
// gives two samples at the same time. Samples stay in file order here, readTrack sorts them; lines
// left out because they can't be read become issues with their line number.
Track readNmea(const std::string& text) {
    Track track;
    track.format = "NMEA";
    // dayOffset is what has been added for midnights passed so far. last is the latest time seen,
    // with the offset in it, and -1 until there is one.
    double dayOffset = 0, last = -1;
    int lastLine = 0;
    std::optional<std::pair<double, double>> anchor;  // (epoch seconds, clock) of the first dated fix
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a CRLF line ending in place; it would otherwise count as part
        // of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (line[0] != '$') {
            track.issues.push_back({number, "not an NMEA sentence: left out"});
            continue;
        }
        if (auto fault = checksumFault(line)) {
            track.issues.push_back({number, *fault + ": left out"});
            continue;
        }
        // Cut before the '*', so that the last field doesn't carry the checksum.
        auto f = split(line.substr(0, line.find('*')), ',');
        // The address is '$', two characters for the talker and three for the kind. Skipping the
        // first three reads "$GPGGA" and "$GNGGA" alike as "GGA"; addresses of another length are
        // passed over without an issue.
        if (f.empty() || f[0].size() != 6) continue;
        const std::string kind = f[0].substr(3);
        std::optional<double> t, lat, lon, date;
        // The size check covers f[6], the highest field read in this branch.
        if (kind == "GGA" && f.size() > 6) {
            if (f[6] == "0" || f[6].empty()) continue;  // no fix: nothing to replay, nothing wrong
            t = nmeaTime(f[1]);
            lat = nmeaAngle(f[2], f[3], 2);
            lon = nmeaAngle(f[4], f[5], 3);
        } else if (kind == "RMC" && f.size() > 6) {
            if (f[2] != "A") continue;  // a void fix
            t = nmeaTime(f[1]);
            lat = nmeaAngle(f[3], f[4], 2);
            lon = nmeaAngle(f[5], f[6], 3);
            // The date is optional: without a readable one the sentence still gives a position, it
            // just can't anchor the track to a day.
            if (f.size() > 9) date = nmeaDate(f[9]);
        } else {
            continue;  // a sentence the replay does not use
        }
        // f[1] exists here, since both branches above ask for more than six fields.
        if (!t) {
            track.issues.push_back({number, "unreadable time \"" + f[1] + "\": left out"});
            continue;
        }
        if (!lat || !lon) {
            track.issues.push_back({number, "unreadable position: left out"});
            continue;
        }
        // Past midnight the time of day starts again.
        if (last >= 0 && *t + dayOffset < last - 43200) dayOffset += 86400;
        // The half-day limit tells midnight from lines in the wrong order. After 23:59:55 (86395)
        // a time of 5 s lies more than 43200 s back, so a day is added and it becomes 86405; a
        // time only a few seconds back gets no day and is reported below as out of order.
        const double at = *t + dayOffset;
        if (last >= 0 && at < last)
            track.issues.push_back({number, "time " + timeOfDay(at) + " comes before " + timeOfDay(last) + " of line " +
                                                std::to_string(lastLine) + ": replayed in time order"});
        // last moves forward only, so each late line is compared with the latest time so far and
        // not with another late line.
        if (at >= last) {
            last = at;
            lastLine = number;
        }
        // The epoch side takes *t without dayOffset, because the date in the sentence already
        // names the right day; the clock side keeps the offset, to be comparable with the sample
        // times.
        if (date && !anchor) anchor = std::pair{*date * 86400 + *t, at};
        track.samples.push_back({at, lat, lon, std::nullopt, number});
    }
    if (!track.samples.empty()) {
        // The minimum and not the front, since samples may be out of order until readTrack sorts
        // them.
        const double first =
            std::min_element(track.samples.begin(), track.samples.end(), [](auto& a, auto& b) { return a.t < b.t; })->t;
        if (anchor) {
            track.dated = true;
            // Counts back from the dated fix to the first sample. If the first sample is at 36000
            // and the first date comes with the one at 36005, the start is that fix's epoch time
            // less 5 s.
            track.start = anchor->first - (anchor->second - first);
        } else {
            // Without a date the start is only a time of day; track.dated tells WalkReport::clock
            // which of the two it holds.
            track.start = first;
        }
    }
    return track;
}

// --- GPX: <trkpt lat=".." lon=".."> with an optional <time>YYYY-MM-DDTHH:MM:SS[.s](Z|+hh:mm)</time>.

std::optional<double> isoSeconds(const std::string& text) {
    // The zone is optional, and a time without one is taken as UTC. Matching the whole text
    // guarantees that the stoi calls below only get digits.
    static const std::regex iso(R"(^\s*(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}(?:\.\d+)?)(Z|[+-]\d{2}:?\d{2})?\s*$)");
    std::smatch m;
    if (!std::regex_match(text, m, iso)) return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))},
                             std::chrono::day{static_cast<unsigned>(std::stoi(m[3]))}};
    const int h = std::stoi(m[4]), mi = std::stoi(m[5]);
    auto seconds = number(m[6].str());
    if (!day.ok() || h > 23 || mi > 59 || !seconds || *seconds >= 61) return std::nullopt;
    double offset = 0;
    if (m[7].matched && m[7].str() != "Z") {
        std::string z = m[7].str();
        // Without the colon "+02:00" and "+0200" have their digits in the same places.
        z.erase(std::remove(z.begin(), z.end(), ':'), z.end());
        // The offset is subtracted at the end to get UTC: 12:00:00+02:00 has an offset of 7200 s
        // and becomes 10:00:00.
        offset = (std::stoi(z.substr(1, 2)) * 3600.0 + std::stoi(z.substr(3, 2)) * 60.0) * (z[0] == '-' ? -1 : 1);
    }
    const double days = static_cast<double>(sys_days(day).time_since_epoch().count());
    return days * 86400 + h * 3600.0 + mi * 60.0 + *seconds - offset;
}

// Searches the text for tags instead of parsing XML, so a file cut off in the middle still gives
// the points before the cut. It takes two passes: whether the track has times is known only once
// all points are read.
Track readGpx(const std::string& text) {
    Track track;
    track.format = "GPX";
    // Either kind of quote is accepted, and the two attributes are searched for separately, so
    // their order doesn't matter. The word boundary keeps a longer name that ends in "lat" or
    // "lon" from matching.
    static const std::regex lat(R"(\blat\s*=\s*["']([^"']*)["'])"), lon(R"(\blon\s*=\s*["']([^"']*)["'])");
    static const std::regex time(R"(<time>([^<]*)</time>)");
    auto lineOf = [&](std::size_t offset) { return lineAndColumn(text, offset).first; };
    // A point as read, before it is known whether the track as a whole has times.
    struct Raw {
        double lat, lon;
        std::optional<double> t;
        bool timeGiven;
        int line;
    };
    std::vector<Raw> raw;
    bool cut = false;
    for (std::size_t at = text.find("<trkpt"); at != std::string::npos; at = text.find("<trkpt", at + 1)) {
        const int line = lineOf(at);
        const std::size_t close = text.find('>', at);
        // npos after the last point. As it is the largest size_t, the two "beyond the next point"
        // tests below then never hold.
        const std::size_t nextPoint = text.find("<trkpt", at + 1);
        // A '>' found only after the next "<trkpt" belongs to that later tag, so this one was
        // never finished.
        if (close == std::string::npos || close > nextPoint) {
            track.issues.push_back({line, "<trkpt> is cut off: the file ends inside it"});
            cut = true;
            break;
        }
        // 6 is the length of "<trkpt"; what remains is the attributes, with a '/' at the end when
        // the tag closes itself.
        const std::string attributes = text.substr(at + 6, close - at - 6);
        std::string body;
        // A self-closing point has no body and so no time. An ordinary one has to close before the
        // next point starts, or it would take over that point's time.
        if (attributes.empty() || attributes.back() != '/') {
            const std::size_t end = text.find("</trkpt>", close);
            if (end == std::string::npos || end > nextPoint) {
                track.issues.push_back({line, "<trkpt> is not closed: the file was cut off here"});
                cut = true;
                break;
            }
            body = text.substr(close + 1, end - close - 1);
        }
        std::smatch a, b, t;
        std::optional<double> la, lo;
        if (std::regex_search(attributes, a, lat)) la = number(a[1].str());
        if (std::regex_search(attributes, b, lon)) lo = number(b[1].str());
        // Positions outside ±90 and ±180 degrees are treated like missing ones, so they don't
        // reach the distance calculations.
        if (!la || !lo || std::fabs(*la) > 90 || std::fabs(*lo) > 180) {
            track.issues.push_back({line, "<trkpt> has no readable lat and lon: left out"});
            continue;
        }
        std::optional<double> seconds;
        const bool given = std::regex_search(body, t, time);
        // A time that is there but unreadable drops the point. Kept without a time, it would look
        // like a point that never had one.
        if (given) {
            seconds = isoSeconds(t[1].str());
            if (!seconds) {
                track.issues.push_back({line, "unreadable time \"" + t[1].str() + "\": point left out"});
                continue;
            }
        }
        raw.push_back({*la, *lo, seconds, given, line});
    }
    // Only when no cut was reported above, so that a truncated file gives one issue for it and not
    // two.
    if (!cut && text.find("</gpx>") == std::string::npos && !raw.empty())
        track.issues.push_back({lineOf(text.size()), "the file ends without </gpx>: it was cut off"});
    // Times for all or none: a track without times is taken as one point a second.
    const bool timed = std::any_of(raw.begin(), raw.end(), [](const Raw& r) { return r.t.has_value(); });
    // next numbers the points of a track without times, and last starts so low that the first
    // point can't count as late.
    double next = 0, last = -1e300;
    int lastLine = 0;
    for (const auto& r : raw) {
        if (timed && !r.t) {
            track.issues.push_back({r.line, "<trkpt> has no time where the others have one: left out"});
            continue;
        }
        // A track without times gets 0, 1, 2 and so on, one second for each point kept.
        const double t = timed ? *r.t : next;
        if (t < last)
            track.issues.push_back({r.line, "time " + timeOfDay(std::fmod(t, 86400)) + " comes before " +
                                                timeOfDay(std::fmod(last, 86400)) + " of line " +
                                                std::to_string(lastLine) + ": replayed in time order"});
        if (t >= last) {
            last = t;
            lastLine = r.line;
        }
        track.samples.push_back({t, r.lat, r.lon, std::nullopt, r.line});
        next = t + 1;
    }
    // The start is set only for a track with times; when a report has none, WalkReport::clock
    // writes elapsed time instead.
    if (timed && !track.samples.empty()) {
        track.dated = true;
        track.start =
            std::min_element(track.samples.begin(), track.samples.end(), [](auto& a, auto& b) { return a.t < b.t; })->t;
    }
    return track;
}

// Fails only when the text isn't a JSON array. A bad entry inside the array becomes an issue and
// the rest of the trace is still used.
std::optional<Track> readBeaconTrace(const std::string& text, std::string& error) {
    Findings syntax;
    auto doc = readJsonDocument(text, "track", syntax);
    if (!doc || !doc->value.is_array()) {
        error = "a beacon trace is a JSON array of {\"t\": seconds, \"report\": ...}";
        // Only the first syntax finding is added, which is enough to lead to the spot.
        if (!syntax.all().empty())
            error += "; line " + std::to_string(syntax.all()[0].place.line) + " column " +
                     std::to_string(syntax.all()[0].place.column) + ": " + syntax.all()[0].what;
        return std::nullopt;
    }
    Track track;
    track.format = "beacon trace";
    double last = -1e300;
    int lastLine = 0;
    for (std::size_t i = 0; i < doc->value.size(); ++i) {
        const auto& entry = doc->value[i];
        // The JSON pointer "/0", "/1" and so on finds the line of an entry, while the messages
        // count entries from 1.
        const int line = doc->place("/" + std::to_string(i)).line;
        const std::string which = "entry " + std::to_string(i + 1);
        // is_object has to come first, as the later tests look up keys. The report itself may be
        // of any type, since it is kept as text and judged only when it is decoded.
        if (!entry.is_object() || !entry.contains("t") || !entry["t"].is_number() || !entry.contains("report")) {
            track.issues.push_back({line, which + " is not {\"t\": seconds, \"report\": ...}: left out"});
            continue;
        }
        const double t = entry["t"].get<double>();
        // NaN would break the ordering that the sort relies on, and an infinite time would leave
        // the replay without an end.
        if (!std::isfinite(t)) {
            track.issues.push_back({line, which + " has no finite time: left out"});
            continue;
        }
        if (t < last)
            track.issues.push_back({line, which + ": t " + fixed(t, 1) + " comes before " + fixed(last, 1) +
                                              " of line " + std::to_string(lastLine) + ": replayed in time order"});
        if (t >= last) {
            last = t;
            lastLine = line;
        }
        // The report is turned back into JSON text, the form in which replayWalk gives it to
        // decodeBluetoothReport. There is no position in a beacon trace, so both coordinates stay
        // empty.
        track.samples.push_back({t, std::nullopt, std::nullopt, entry["report"].dump(), line});
    }
    return track;
}

// Stretches of consecutive seconds where flagged holds, with a text each.
void addStretch(std::vector<WalkStretch>& out, double t, const std::string& what) {
    // Extends the last stretch when t is at most a second past its end and the text is the same:
    // 5, 6 and 7 make one stretch, and a following 9 starts another. Calls have to come in order
    // of time, as only the last stretch is looked at.
    if (!out.empty() && out.back().to + 1 >= t && out.back().what == what) {
        out.back().to = t;
        return;
    }
    out.push_back({t, t, what});
}

// Covers element text and attributes in double quotes. Bytes of UTF-8 characters pass through
// unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The site of a key in the park of the content folder dir (put into `globals`, as a start of
// the app puts it), or nullptr.
const stenwald::SiteRecord* siteOf(const std::string& dir, const std::string& key) {
    // Reads the folder anew on each call and replaces the current park, so parkSites and siteKeys
    // answer for this folder from here on, also when the key turns out to be unknown.
    stenwald::usePark(stenwald::loadParkFolder(dir));
    return stenwald::findSite(key);
}

// "(the park's sites: A, B)" for the messages about an unknown site.
std::string parkSites() {
    // Lists the current park, so siteOf has to have run first.
    std::string keys;
    for (const auto& key : stenwald::siteKeys()) keys += (keys.empty() ? "" : ", ") + key;
    return "(the park's sites: " + (keys.empty() ? std::string("none") : keys) + ")";
}

std::optional<TourPoints> tourPoints(const std::string& dir, const stenwald::SiteRecord& site) {
    // A file that can't be read gives "" and text that can't be parsed becomes JSON null. An empty
    // list counts as a failure too, so whoever gets a value has at least one point.
    auto points =
        stenwald::tourPointsFromJson(sw::parseJson(readFile(fs::path(dir) / site.punktyOpisy)).value_or(nullptr));
    if (!points || points->empty()) return std::nullopt;
    return points;
}

}  // namespace

// Turns any of the three formats into samples sorted by time, the first at 0. Gives nothing, with
// the reason in error, when no sample is usable; a track that is only partly readable succeeds and
// carries its issues.
std::optional<Track> readTrack(const std::string& text, std::string& error) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        error = "the track is empty";
        return std::nullopt;
    }
    Track track;
    // A beacon trace is a JSON array and GPX is XML, so the first visible character decides;
    // everything else is read as NMEA.
    if (text[first] == '[') {
        auto trace = readBeaconTrace(text, error);
        if (!trace) return std::nullopt;
        track = std::move(*trace);
    } else if (text[first] == '<') {
        track = readGpx(text);
    } else {
        track = readNmea(text);
    }
    if (track.samples.empty()) {
        error = "the track holds no usable position or report";
        // The first issue often explains why nothing was left, so it goes along with the error.
        if (!track.issues.empty())
            error += " (line " + std::to_string(track.issues[0].line) + ": " + track.issues[0].what + ")";
        return std::nullopt;
    }
    // The sort has to be stable: samples with equal times keep their order in the file, and the
    // replay then takes the last of them.
    std::stable_sort(track.samples.begin(), track.samples.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    const double t0 = track.samples.front().t;
    // Only the sample times are shifted. track.start keeps the absolute time, so start + t is the
    // clock time of a sample.
    for (auto& s : track.samples) s.t -= t0;
    return track;
}

// Elapsed time with a "+" when there is no start, otherwise a time of day, with the date in front
// only where it is needed to tell days apart.
std::string WalkReport::clock(double t) const {
    if (!start) return "+" + elapsed(t);
    const double at = *start + t;
    // Also true for NaN; beyond this limit a clock time would mean nothing, so elapsed time is
    // shown.
    if (!(std::fabs(at) < 1e15)) return "+" + elapsed(t);
    // An undated start is a time of day, so a walk past midnight has to wrap: 86405 shows as
    // 00:00:05.
    if (!dated) return timeOfDay(std::fmod(at, 86400));
    const double day = std::floor(at / 86400);
    // Compares the day numbers of the start and the end of the walk, not of t, so all times of one
    // report have the same form.
    const bool days = std::floor(*start / 86400) != std::floor((*start + duration) / 86400);
    return (days ? dateOf(at) + " " : std::string()) + timeOfDay(at - day * 86400);
}

// Holds the latest sample at each whole second and asks which tour point it selects; the timeline
// records only the changes. The samples have to be sorted and start at 0, as readTrack leaves
// them. Everything after the loop is worked out from the timeline and the fixes. Gives nothing,
// with the reason in error, for an unknown site, a track of the wrong kind or a site without tour
// points.
std::optional<WalkReport> replayWalk(const std::string& dir, const std::string& siteKey, const Track& track,
                                     const WalkOptions& options, std::string& error) {
    const stenwald::SiteRecord* site = siteOf(dir, siteKey);
    if (!site) {
        error = "unknown site \"" + siteKey + "\" " + parkSites();
        return std::nullopt;
    }
    const bool trace = track.format == "beacon trace";
    // Indoor sites need beacon reports and outdoor sites need positions, so a mismatch in either
    // direction is refused before any replay.
    if (site->indoor != trace) {
        error = site->indoor
                    ? siteKey +
                          " is walked with a beacon trace (a JSON array of {\"t\", \"report\"}), not a " +
                          track.format + " track"
                    : siteKey + " is walked with positions (an NMEA log or a GPX track), not a beacon trace";
        return std::nullopt;
    }
    auto points = tourPoints(dir, *site);
    if (!points) {
        error = "no tour points in " + (fs::path(dir) / site->punktyOpisy).string();
        return std::nullopt;
    }
    const auto& samples = track.samples;
    WalkReport report;
    report.site = siteKey;
    report.format = track.format;
    report.start = track.start;
    report.dated = track.dated;
    report.badInput = track.issues;
    // Point numbers start at 1, so a name sits at number - 1. A point without a name adds an empty
    // string, or the names after it would move out of place.
    for (const auto& p : *points) report.pointNames.push_back(p.nazwaPunktu.value_or(""));
    if (samples.empty()) return report;
    auto zoneOf = [&](int n) { return (*points)[n - 1].promien.value_or(kDefaultZone); };

    // The explore screen starts on its first point and ticks every second.
    std::optional<int> current;
    // The times of the timeline's entries, index for index, for the search for rapid switching
    // below.
    std::vector<double> changes;
    std::size_t next = 0;
    std::optional<TrackSample> latest;
    // The replay runs on whole seconds, so a last sample at 10.7 s makes the walk end at 10.
    const double end = std::floor(samples.back().t);
    report.duration = end;
    // Second by second; between two samples nothing changes, so a gap in the track (a fix a
    // day later, a time far in the future) is passed in one step: the stretches that hold at
    // its first second are extended to its last, and the walk goes on when the next sample
    // arrives. Stepping through every second of such a gap took as long as the gap is wide
    // (forever at times beyond 2^53 s, where a second more is the same time).
    double t = 0;
    // Each pass first takes in every sample due by t; when several fall into one second, only the
    // last of them counts.
    while (true) {
        while (next < samples.size() && samples[next].t <= t) latest = samples[next++];
        if (!latest) break;  // cannot happen: the first sample is at 0
        std::optional<int> chosen;
        std::optional<double> distance;
        if (site->indoor) {
            auto reading = stenwald::decodeBluetoothReport(latest->report);
            // A report that isn't a device list leaves chosen empty and is treated like one in
            // which no beacon matches.
            if (reading.isDeviceList()) chosen = stenwald::znajdzNajblizszyPunktBluetooth(*points, *reading.result);
            if (!chosen) addStretch(report.beyondCutOff, t, "no reported beacon belongs to a tour point");
        } else if (latest->latitude && latest->longitude) {
            const GeoPlace visitor("", latest->latitude, latest->longitude);
            chosen = stenwald::najblizszyPunktGPS(*points, visitor);
            if (chosen) {
                // The chosen number counts from 1, the list from 0.
                const auto& p = (*points)[*chosen - 1];
                distance = Gps::distance(visitor, GeoPlace("", p.pozSzerokosc, p.pozDlugosc));
            } else {
                addStretch(report.beyondCutOff, t,
                           "farther than " + fixed(stenwald::kNearestPointCutOff, 0) + " m from every tour point");
            }
            // Checked whether or not a point was chosen: a visitor can be near enough to a point
            // and still be off the map.
            if (site->graniceGPS && !site->graniceGPS->contains(*latest->latitude, *latest->longitude))
                addStretch(report.outsideMap, t, "position outside the site map");
        }
        // A second without a choice leaves current as it is, so coming back to the same point
        // after such a stretch is no new entry. As current starts empty, the first point chosen is
        // entered even if it is point 1.
        if (chosen && chosen != current) {
            current = chosen;
            WalkChoice c{t, *chosen, report.pointNames[*chosen - 1], distance, latest->latitude, latest->longitude,
                         zoneOf(*chosen)};
            report.timeline.push_back(c);
            changes.push_back(t);
        }
        // Tested after the work of the second, so that the last second of the walk is replayed as
        // well.
        if (t >= end) break;
        double following = t + 1;
        // The first whole second at which the next sample is due. With t = 10 and a sample at
        // 100.4 in a longer walk this is 101: open stretches are extended to 100 and the replay
        // goes on at 101.
        const double arrives = next < samples.size() ? std::ceil(samples[next].t) : end + 1;
        const double last = std::min(end, arrives - 1);  // the last second before it
        if (last > t) {
            for (auto* stretches : {&report.beyondCutOff, &report.outsideMap})
                if (!stretches->empty() && stretches->back().to == t) stretches->back().to = last;
            following = std::max(following, std::min(end, arrives));
        }
        // Beyond 2^53 adding 1 can give the same number again; stepping to the next representable
        // value keeps the loop moving.
        if (!(following > t)) following = std::nextafter(t, end);
        t = following;
    }

    std::set<int> seen;
    for (const auto& c : report.timeline) seen.insert(c.point);
    for (int n = 1; n <= static_cast<int>(points->size()); ++n)
        if (!seen.count(n)) report.neverChosen.push_back(n);

    // Beacon traces hold no positions, so what follows applies to outdoor sites only.
    if (!site->indoor) {
        for (const auto& s : samples)
            if (s.latitude && s.longitude) report.fixes.push_back(s);
        // Gaps: stretches without a fix.
        for (std::size_t i = 1; i < report.fixes.size(); ++i) {
            // fixes keeps the sorted order of the samples, so neighbours in it are neighbours in
            // time.
            const double from = report.fixes[i - 1].t, to = report.fixes[i].t;
            if (to - from > options.gap)
                report.gaps.push_back({from, to, "no fix for " + elapsed(to - from)});
        }
        // Each point's nearest approach, against its zone.
        for (int n = 1; n <= static_cast<int>(points->size()); ++n) {
            const auto& p = (*points)[n - 1];
            // A point without a position can't be approached, so it is not reported as missed.
            if (!p.hasPosition()) continue;
            std::optional<ZoneMiss> best;
            for (const auto& s : report.fixes) {
                const double d = Gps::distance(GeoPlace("", s.latitude, s.longitude), GeoPlace("", p.pozSzerokosc, p.pozDlugosc));
                // The strict comparison keeps the first time at which the nearest distance was
                // reached.
                if (!best || d < best->nearest) best = ZoneMiss{n, d, s.t};
            }
            // Exactly on the edge of the zone still counts as within it.
            if (best && best->nearest > zoneOf(n)) report.neverWithin.push_back(*best);
        }
        // A track that lies on another site's map rather than on this one's.
        std::map<std::string, std::size_t> on;
        for (const auto& key : stenwald::siteKeys())
            if (const auto& bounds = stenwald::findSite(key)->graniceGPS)
                for (const auto& s : report.fixes)
                    if (bounds->contains(*s.latitude, *s.longitude)) ++on[key];
        // Another site is named only if not one fix lies on this site's map and more than half of
        // them lie on the other's: with 100 fixes 51 are enough, 50 are not. If several maps
        // qualify, the last key in order stays.
        if (on[siteKey] == 0)
            for (const auto& [key, count] : on)
                if (key != siteKey && 2 * count > report.fixes.size()) report.otherSite = key;
    }

    // Rapid switching: every window of `window` seconds holding more than `switches` changes
    // (the first choice is no switch); overlapping windows make one stretch.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // i starts at 1 because the first choice is no switch. j moves to the last change within
        // the window that starts at change i, so the window holds j - i + 1 changes: with a window
        // of 30 s, changes at 10, 15, 20 and 25 count as 4.
        std::size_t j = i;
        while (j + 1 < changes.size() && changes[j + 1] - changes[i] <= options.window) ++j;
        if (static_cast<int>(j - i + 1) > options.switches) {
            const double from = changes[i], to = changes[j];
            // The windows come in order of their start, so comparing with the last stretch is
            // enough to merge those that overlap.
            if (!report.rapidSwitching.empty() && report.rapidSwitching.back().to >= from) {
                report.rapidSwitching.back().to = std::max(report.rapidSwitching.back().to, to);
            } else {
                report.rapidSwitching.push_back({from, to, ""});
            }
        }
    }
    // Texts are written only now, because merging may still have moved the end of a stretch.
    // Changes are counted again over the whole stretch, as adding up overlapping windows would
    // count some of them twice.
    for (auto& s : report.rapidSwitching) {
        int count = 0;
        std::set<int> involved;
        for (const auto& c : report.timeline) {
            if (c.t < s.from || c.t > s.to) continue;
            ++count;
            involved.insert(c.point);
        }
        // The set names each point once, in ascending order, however often the walk switched to
        // it.
        std::string names;
        for (int n : involved) names += (names.empty() ? "" : ", ") + std::to_string(n);
        s.what = std::to_string(count) + " changes between points " + names;
    }
    return report;
}

namespace {

// The track's clock and the time elapsed: "09:12:05 (+0:12:05)", or "+0:12:05" without a clock.
std::string when(const WalkReport& r, double t) {
    return r.start ? r.clock(t) + " (+" + elapsed(t) + ")" : r.clock(t);
}

// The same two forms as when, for a stretch of time.
std::string span(const WalkReport& r, double from, double to) {
    return r.start ? r.clock(from) + "-" + r.clock(to) + " (+" + elapsed(from) + " to +" + elapsed(to) + ")"
                   : r.clock(from) + " to " + r.clock(to);
}

// The distance is left out where the choice has none, as with beacon traces.
std::string choiceText(const WalkChoice& c) {
    std::string out = "point " + std::to_string(c.point) + " \"" + c.name + "\"";
    if (c.distance) out += " at " + fixed(*c.distance, 0) + " m";
    if (c.far()) out += ", outside its " + fixed(c.zone, 0) + " m zone";
    return out;
}

// Every finding as one line each (not the timeline).
std::vector<std::string> findingLines(const WalkReport& r) {
    // Both the text report and the HTML page take their findings from here, so the wording and the
    // order are the same in both. An empty list means that there is nothing to report.
    std::vector<std::string> out;
    for (const auto& i : r.badInput) out.push_back("BAD INPUT: line " + std::to_string(i.line) + ": " + i.what);
    if (r.otherSite)
        out.push_back("OTHER SITE: the track lies on the map of " + *r.otherSite + ", not of " + r.site);
    for (const auto& c : r.timeline)
        if (c.far()) out.push_back("CHOSEN FAR: " + when(r, c.t) + " " + choiceText(c));
    for (int n : r.neverChosen) out.push_back("NEVER CHOSEN: point " + std::to_string(n) + " \"" + r.pointNames[n - 1] + "\"");
    for (const auto& m : r.neverWithin)
        out.push_back("NEVER WITHIN ZONE: point " + std::to_string(m.point) + " \"" + r.pointNames[m.point - 1] +
                      "\": nearest " + fixed(m.nearest, 0) + " m at " + when(r, m.t));
    auto stretches = [&](const char* label, const std::vector<WalkStretch>& list) {
        for (const auto& s : list) out.push_back(std::string(label) + ": " + span(r, s.from, s.to) + " " + s.what);
    };
    stretches("GAP", r.gaps);
    stretches("RAPID SWITCHING", r.rapidSwitching);
    stretches("NO POINT", r.beyondCutOff);
    stretches("OUTSIDE MAP", r.outsideMap);
    return out;
}

std::string headline(const WalkReport& r) {
    std::string out = "Walk at " + r.site + " (" + r.format + "): ";
    if (r.start) {
        const std::string first = r.dated ? dateOf(*r.start) + " " + r.clock(0) : r.clock(0);
        out += first + " to " + r.clock(r.duration) + " UTC, " + elapsed(r.duration) + " replayed";
    } else {
        // Without a start there is no clock to show, only how long the walk was.
        out += elapsed(r.duration) + " replayed";
    }
    return out + ", " + std::to_string(r.timeline.size()) + " choices";
}

}  // namespace

std::string walkReportText(const WalkReport& r) {
    // Every line after the headline starts with a label in capitals, first the whole timeline,
    // then the findings.
    std::ostringstream out;
    out << headline(r) << "\n";
    for (const auto& c : r.timeline) out << "CHOSEN: " << when(r, c.t) << " " << choiceText(c) << "\n";
    for (const auto& line : findingLines(r)) out << line << "\n";
    return out.str();
}

namespace {

// The drawing's geometry: the map picture's size and each position's pixel on it.
struct Canvas {
    // Stays at this size when the size of the map picture can't be read.
    double w = 1000, h = 1000;
    const stenwald::SiteRecord* site = nullptr;
    std::optional<TourPoints> points;
    std::vector<Bounds> placed;  // the labels drawn so far

    std::optional<std::pair<double, double>> pixel(double lat, double lon) const {
        // Without map bounds a position can't be turned into a pixel, and the callers leave out
        // what they can't place.
        if (!site || !site->graniceGPS) return std::nullopt;
        const auto p = site->graniceGPS->pixelOf(lat, lon, w, h);
        if (!p) return std::nullopt;
        return std::make_pair(p->x, p->y);
    }
    std::optional<std::pair<double, double>> pointPixel(int n) const {
        if (!points || n < 1 || n > static_cast<int>(points->size())) return std::nullopt;
        const auto& p = (*points)[n - 1];
        // Indoor points give their place on the map picture directly in pixels; outdoor ones go
        // through their position and the map bounds.
        if (site->indoor) {
            if (p.x && p.y) return std::make_pair(*p.x, *p.y);
            return std::nullopt;
        }
        if (p.hasPosition()) return pixel(*p.pozSzerokosc, *p.pozDlugosc);
        return std::nullopt;
    }
};

// A label with a white halo, kept inside the picture and clear of the labels placed before
// it where it can be: to the right of its anchor, else to the left, else a line lower or
// higher on either side (the first of these that is free; the first that fits when none is).
// Widths are estimated from the font size (0.56 em a character, a little wide for Roboto).
void label(std::ostringstream& out, Canvas& c, double x, double y, const std::string& text, double size,
           const char* colour = "black", bool bold = false) {
    std::size_t chars = 0;
    // Counts characters, not bytes: bytes of the form 10xxxxxx continue a UTF-8 character, so "ł"
    // counts as 1.
    for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80;
    // Ten characters at size 22 come to 0.56 * 22 * 10 = 123.2 pixels.
    const double width = 0.56 * size * static_cast<double>(chars);
    auto place = [&](bool right, double dy) {
        double left = right ? x + 0.7 * size : x - 0.7 * size - width;
        // For a label wider than the picture the right limit would fall below 4, and clamp is
        // undefined when its limits are crossed; max prevents that, and the label then starts at
        // the left edge.
        left = std::clamp(left, 4.0, std::max(4.0, c.w - 4 - width));
        // Leaves one font size above the baseline and 0.3 below it for descenders, the same
        // measures that the returned box uses.
        const double baseline = std::clamp(y + 0.35 * size + dy, size + 2, c.h - 0.3 * size - 2);
        return Bounds{left, baseline - size, left + width, baseline + 0.3 * size};
    };
    // The comparisons are strict, so labels may touch without counting as overlapping.
    auto free = [&](const Bounds& b) {
        return std::none_of(c.placed.begin(), c.placed.end(), [&](const Bounds& o) {
            return b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom;
        });
    };
    const bool rightFits = x + 0.7 * size + width <= c.w - 4;
    std::vector<Bounds> tries;
    // Six candidates: the preferred side and then the other one, at the anchor's height, a line
    // lower and a line higher.
    for (double dy : {0.0, 1.1 * size, -1.1 * size}) {
        tries.push_back(place(rightFits, dy));
        tries.push_back(place(!rightFits, dy));
    }
    Bounds chosen = tries.front();
    for (const auto& t : tries)
        if (free(t)) {
            chosen = t;
            break;
        }
    // Recorded even when it overlaps another label, so that later ones keep clear of it. This
    // makes the order of the label calls matter: earlier calls get the better places.
    c.placed.push_back(chosen);
    // SVG places text by its baseline, which lies 0.3 of the size above the bottom of the box.
    // With paint-order the white stroke is painted first, so the halo doesn't eat into the
    // letters.
    out << "<text x=\"" << fixed(chosen.left, 1) << "\" y=\"" << fixed(chosen.bottom - 0.3 * size, 1)
        << "\" font-family=\"Roboto, sans-serif\" font-size=\"" << fixed(size, 0) << "\"" << (bold ? " font-weight=\"bold\"" : "")
        << " fill=\"" << colour << "\" stroke=\"white\" stroke-width=\"" << fixed(size / 6, 1)
        << "\" paint-order=\"stroke\">" << xmlEscape(text) << "</text>\n";
}

// The position at t along the fixes (linear between the two around it).
std::optional<std::pair<double, double>> positionAt(const WalkReport& r, double t) {
    const auto& f = r.fixes;
    if (f.empty()) return std::nullopt;
    // The first fix that is not before t; the search relies on the fixes being sorted by time.
    auto it = std::lower_bound(f.begin(), f.end(), t, [](const TrackSample& s, double v) { return s.t < v; });
    // Before the first fix and after the last the position stays at that fix instead of being
    // extrapolated.
    if (it == f.begin()) return std::make_pair(*it->latitude, *it->longitude);
    if (it == f.end()) return std::make_pair(*f.back().latitude, *f.back().longitude);
    const auto& b = *it;
    const auto& a = *(it - 1);
    // The share of the way from a to b: with fixes at 10 and 20 s, t = 13 gives 0.3. The test
    // avoids a division by zero.
    const double k = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
    return std::make_pair(*a.latitude + k * (*b.latitude - *a.latitude), *a.longitude + k * (*b.longitude - *a.longitude));
}

// Ticks every step seconds: the first of 1, 2, 5, 10, 15, 30, 60 minutes (and whole hours)
// that gives at most a dozen along the walk.
double tickStep(double duration) {
    // Three hours (10800 s) would give 18 ticks at 10 minutes and exactly 12 at 15, so the step is
    // 900 s.
    for (double minutes : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 240.0, 480.0, 1440.0})
        if (duration / (minutes * 60) <= 12) return minutes * 60;
    // Past twelve days the step is a whole number of days: 30 days / 12 is 2.5, rounded up to 3.
    return std::ceil(duration / 12 / 86400) * 86400;
}

std::string shortClock(const WalkReport& r, double t) {
    // Only a real clock is shortened. Elapsed time stays whole, since "+0:05" for "+0:05:00" could
    // be taken for five seconds.
    const std::string full = r.clock(t);
    // "09:05:00" reads as "09:05" on a tick; a clock without seconds past the minute is exact.
    if (r.start && full.size() >= 8 && full.ends_with(":00")) return full.substr(0, full.size() - 3);
    return full;
}

}  // namespace

std::string walkReportSvg(const std::string& dir, const WalkReport& r) {
    Canvas c;
    // Loads the park again from dir, so dir has to be the folder that the report was made from. If
    // it doesn't have the site, the drawing is an empty string.
    c.site = siteOf(dir, r.site);
    if (!c.site) return {};
    const fs::path mapFile = fs::absolute(fs::path(dir) / c.site->geoZwiedzMapa);
    const QSize size = QImageReader(QString::fromStdString(mapFile.string())).size();
    if (size.isValid()) {
        c.w = size.width();
        c.h = size.height();
    }
    c.points = tourPoints(dir, *c.site);
    // A picture 3000 pixels wide gives a unit of 3, so a point's circle of 14 units has a radius
    // of 42 pixels and looks the same relative to the map.
    const double unit = std::max(c.w, c.h) / 1000;  // sizes scale with the picture
    std::set<int> chosen;
    for (const auto& ch : r.timeline) chosen.insert(ch.point);

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << fixed(c.w, 0) << "\" height=\"" << fixed(c.h, 0) << "\" viewBox=\"0 0 " << fixed(c.w, 0) << " "
        << fixed(c.h, 0) << "\">\n";
    // The map is embedded, so the drawing opens anywhere (viewers refuse file links).
    const std::string map = readFile(mapFile);
    // Every extension other than exactly ".png" is declared as JPEG.
    const std::string type = mapFile.extension() == ".png" ? "image/png" : "image/jpeg";
    out << "<image x=\"0\" y=\"0\" width=\"" << fixed(c.w, 0) << "\" height=\"" << fixed(c.h, 0)
        << "\" xlink:href=\"data:" << type << ";base64,"
        << QByteArray(map.data(), static_cast<qsizetype>(map.size())).toBase64().toStdString() << "\"/>\n";

    // The track: at a reserve the fixes (a gap dashed), at the centre the chosen points in turn.
    std::vector<std::pair<std::pair<double, double>, double>> path;  // pixel, t
    // Positions that have no pixel on the map are skipped, so the line joins the ones before and
    // after them.
    if (!r.fixes.empty()) {
        for (const auto& f : r.fixes)
            if (auto p = c.pixel(*f.latitude, *f.longitude)) path.push_back({*p, f.t});
    } else {
        for (const auto& ch : r.timeline)
            if (auto p = c.pointPixel(ch.point)) path.push_back({*p, ch.t});
    }
    if (!path.empty()) {
        out << "<polyline fill=\"none\" stroke=\"#1565c0\" stroke-width=\"" << fixed(4 * unit, 1)
            << "\" stroke-opacity=\"0.8\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < path.size(); ++i) {
            // More than 30 s between two drawn positions ends the solid line. This limit is the
            // drawing's own and doesn't follow options.gap. Without fixes there are no gaps, as
            // choices may lie far apart in time.
            const bool gap = i > 0 && !r.fixes.empty() && path[i].second - path[i - 1].second > 30;
            if (gap) out << "\"/>\n<polyline fill=\"none\" stroke=\"#1565c0\" stroke-width=\"" << fixed(4 * unit, 1)
                         << "\" stroke-opacity=\"0.8\" stroke-linejoin=\"round\" points=\"";
            out << fixed(path[i].first.first, 1) << "," << fixed(path[i].first.second, 1) << " ";
        }
        out << "\"/>\n";
        // Gaps: a dashed line from the last fix before to the first after.
        for (std::size_t i = 1; i < path.size() && !r.fixes.empty(); ++i)
            if (path[i].second - path[i - 1].second > 30)
                out << "<line class=\"gap\" x1=\"" << fixed(path[i - 1].first.first, 1) << "\" y1=\""
                    << fixed(path[i - 1].first.second, 1) << "\" x2=\"" << fixed(path[i].first.first, 1) << "\" y2=\""
                    << fixed(path[i].first.second, 1) << "\" stroke=\"#616161\" stroke-width=\"" << fixed(3 * unit, 1)
                    << "\" stroke-dasharray=\"" << fixed(10 * unit, 0) << " " << fixed(8 * unit, 0) << "\"/>\n";
    }
    // Labels are placed by importance (the points', the start and end, the choices', the
    // ticks') and drawn the other way round, the most important on top.
    std::ostringstream ticks, choices, points, ends;
    // The points.
    for (int n = 1; c.points && n <= static_cast<int>(c.points->size()); ++n) {
        auto p = c.pointPixel(n);
        if (!p) continue;
        // Red for a point that was chosen at least once, grey for the others.
        const bool was = chosen.count(n) != 0;
        points << "<circle class=\"point\" cx=\"" << fixed(p->first, 1) << "\" cy=\"" << fixed(p->second, 1) << "\" r=\""
            << fixed(14 * unit, 1) << "\" fill=\"" << (was ? "#d32f2f" : "#9e9e9e") << "\" stroke=\"white\" stroke-width=\""
            << fixed(3 * unit, 1) << "\"/>\n";
        label(points, c, p->first, p->second, std::to_string(n) + " " + r.pointNames[n - 1], 22 * unit);
    }
    // Start and end of the walk.
    if (!path.empty()) {
        const auto& s = path.front().first;
        const auto& e = path.back().first;
        ends << "<circle class=\"start\" cx=\"" << fixed(s.first, 1) << "\" cy=\"" << fixed(s.second, 1) << "\" r=\""
            << fixed(10 * unit, 1) << "\" fill=\"#00c853\" stroke=\"black\" stroke-width=\"" << fixed(2 * unit, 1) << "\"/>\n";
        // The start's label is moved up and the end's down, so they stay apart when a walk ends
        // where it began.
        label(ends, c, s.first, s.second - 20 * unit, "Start " + r.clock(0), 18 * unit, "#1b5e20", true);
        // Half the side of the square, which centres it on the last position.
        const double q = 9 * unit;
        ends << "<rect class=\"end\" x=\"" << fixed(e.first - q, 1) << "\" y=\"" << fixed(e.second - q, 1) << "\" width=\""
            << fixed(2 * q, 1) << "\" height=\"" << fixed(2 * q, 1) << "\" fill=\"black\" stroke=\"white\" stroke-width=\""
            << fixed(2 * unit, 1) << "\"/>\n";
        label(ends, c, e.first, e.second + 20 * unit, "End " + r.clock(r.duration), 18 * unit, "black", true);
    }
    // Where each point was chosen: a diamond at the walker (orange when outside the zone), a
    // thin line to the point, and the time.
    for (const auto& ch : r.timeline) {
        auto target = c.pointPixel(ch.point);
        std::optional<std::pair<double, double>> at;
        if (ch.latitude && ch.longitude) at = c.pixel(*ch.latitude, *ch.longitude);
        // A choice without a position that can be drawn, as in a beacon trace, is marked at the
        // point itself.
        if (!at) at = target;
        if (!at) continue;
        const char* colour = ch.far() ? "#ef6c00" : "#2e7d32";
        // Within a pixel in both directions the diamond already sits on the point and a line would
        // not be seen.
        if (target && (std::fabs(target->first - at->first) > 1 || std::fabs(target->second - at->second) > 1))
            choices << "<line x1=\"" << fixed(at->first, 1) << "\" y1=\"" << fixed(at->second, 1) << "\" x2=\""
                << fixed(target->first, 1) << "\" y2=\"" << fixed(target->second, 1) << "\" stroke=\"" << colour
                << "\" stroke-width=\"" << fixed(2 * unit, 1) << "\" stroke-dasharray=\"" << fixed(6 * unit, 0) << " "
                << fixed(4 * unit, 0) << "\"/>\n";
        const double d = 8 * unit;
        choices << "<path class=\"choice\" d=\"M" << fixed(at->first, 1) << " " << fixed(at->second - d, 1) << " L"
            << fixed(at->first + d, 1) << " " << fixed(at->second, 1) << " L" << fixed(at->first, 1) << " "
            << fixed(at->second + d, 1) << " L" << fixed(at->first - d, 1) << " " << fixed(at->second, 1)
            << " Z\" fill=\"" << colour << "\" stroke=\"white\" stroke-width=\"" << fixed(2 * unit, 1) << "\"/>\n";
        // The first choice is at the start, which has a label of its own.
        if (ch.t > 0)
            label(choices, c, at->first, at->second + 1.6 * d, std::to_string(ch.point) + " at " + r.clock(ch.t), 15 * unit,
                  colour);
    }
    // Time ticks along the track.
    if (!r.fixes.empty() && r.duration > 0) {
        const double step = tickStep(r.duration);
        // Puts the ticks on round clock times. With a start at 10:02:05 (36125 s) and a step of
        // 300 s the next multiple is 36300, so the first tick comes after 175 s, at 10:05:00.
        // Without a clock the ticks count from the start of the walk.
        const double first = r.start ? std::ceil((*r.start) / step) * step - *r.start : step;
        // A start exactly on a multiple gives 0; the first tick then moves on by one step, because
        // the start has its own marker.
        for (double t = first > 0 ? first : step; t < r.duration; t += step) {
            // No tick where there was no fix: the walker was somewhere else than the line drawn.
            const bool inGap = std::any_of(r.gaps.begin(), r.gaps.end(),
                                           [t](const WalkStretch& g) { return t > g.from && t < g.to; });
            if (inGap) continue;
            auto at = positionAt(r, t);
            auto p = at ? c.pixel(at->first, at->second) : std::nullopt;
            if (!p) continue;
            ticks << "<circle class=\"tick\" cx=\"" << fixed(p->first, 1) << "\" cy=\"" << fixed(p->second, 1) << "\" r=\""
                << fixed(5 * unit, 1) << "\" fill=\"white\" stroke=\"#1565c0\" stroke-width=\"" << fixed(2.5 * unit, 1)
                << "\"/>\n";
            label(ticks, c, p->first, p->second, shortClock(r, t), 16 * unit, "#0d47a1");
        }
    }
    out << ticks.str() << choices.str() << points.str() << ends.str();
    out << "</svg>\n";
    return out.str();
}

// Makes one page that needs no other file: the style is inline and the drawing is inserted as
// markup. That is why the SVG isn't escaped here, while the other texts taken from the report are.
std::string walkReportHtml(const std::string& dir, const WalkReport& r) {
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Walk report: "
        << xmlEscape(r.site) << "</title>\n<style>\n"
           "body{font-family:Roboto,sans-serif;margin:1.5em;color:#212121}\n"
           "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.5em}\n"
           "figure{margin:0}figure svg{max-width:100%;height:auto;border:1px solid #bdbdbd}\n"
           "table{border-collapse:collapse}td,th{padding:.2em .8em;border-bottom:1px solid #e0e0e0;text-align:left}\n"
           "tr.far td{background:#fff3e0}.finding{font-family:monospace}.none{color:#2e7d32}\n"
           "</style></head><body>\n";
    out << "<h1>" << xmlEscape(headline(r)) << "</h1>\n";
    const auto findings = findingLines(r);
    out << "<h2>Findings</h2>\n";
    if (findings.empty()) {
        out << "<p class=\"none\">Nothing to report: every choice within its zone, no gap, no stretch off the map.</p>\n";
    } else {
        out << "<ul>\n";
        for (const auto& f : findings) out << "<li class=\"finding\">" << xmlEscape(f) << "</li>\n";
        out << "</ul>\n";
    }
    out << "<h2>The walk</h2>\n<figure>\n" << walkReportSvg(dir, r) << "</figure>\n";
    out << "<h2>Timeline</h2>\n<table>\n<tr><th>Clock</th><th>Elapsed</th><th>Point</th><th>Name</th><th>Distance</th>"
           "<th>Zone</th></tr>\n";
    for (const auto& c : r.timeline) {
        // The clock column shows a dash when the track has no start, while the elapsed time is
        // given in either case.
        out << "<tr" << (c.far() ? " class=\"far\"" : "") << "><td>" << xmlEscape(r.start ? r.clock(c.t) : "-")
            << "</td><td>+" << elapsed(c.t) << "</td><td>" << c.point << "</td><td>" << xmlEscape(c.name) << "</td><td>"
            << (c.distance ? fixed(*c.distance, 0) + " m" : std::string("-")) << "</td><td>"
            << (c.distance ? (c.far() ? "outside " : "within ") + fixed(c.zone, 0) + " m" : std::string("-"))
            << "</td></tr>\n";
    }
    out << "</table>\n</body></html>\n";
    return out.str();
}

namespace {

// Writes text to file; false with why when it cannot be written whole.
bool writeFile(const std::string& file, const std::string& text, std::string& why) {
    // Cleared first, so that a value left by an earlier call isn't reported as the cause. A stream
    // doesn't have to set errno, hence the general text below.
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Closing flushes what is still buffered, so an error such as a full disk shows up only here
    // and has to be checked for afterwards.
    if (out) out.close();
    if (!out.fail()) return true;
    why = errno ? std::strerror(errno) : "the write failed";
    return false;
}

}  // namespace

// Returns 2 for wrong usage, an unknown site or a track file that can't be opened, 1 when the
// track can't be used or an output can't be written, and 0 otherwise. Findings in the walk don't
// change the status.
int runWalkReport(const std::vector<std::string>& args, const std::string& defaultResources) {
    std::vector<std::string> positional;
    std::optional<std::string> svg, html;
    std::string resources = defaultResources;
    WalkOptions options;
    const char* usage =
        "usage: stenwald --walk-report SITE TRACK [--svg FILE] [--html FILE] [--resources DIR] [--switches N] "
        "[--window SECONDS]";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--svg" || a == "--html" || a == "--resources" || a == "--switches" || a == "--window") {
            if (i + 1 >= args.size()) {
                std::cerr << "walk report: " << a << " needs a value\n";
                return 2;
            }
            // The next argument is taken as the value whatever it looks like, so "--svg --html"
            // names a file "--html".
            const std::string& v = args[++i];
            if (a == "--svg") svg = v;
            if (a == "--html") html = v;
            if (a == "--resources") resources = v;
            if (a == "--switches" || a == "--window") {
                auto n = number(v);
                // isfinite is needed because number accepts "inf" and "nan", and NaN would get
                // past the test for negative values.
                if (!n || *n < 0 || !std::isfinite(*n)) {
                    std::cerr << "walk report: " << a << " needs a number, not \"" << v << "\"\n";
                    return 2;
                }
                // The fraction is dropped, so 2.7 becomes 2; the window keeps its fraction.
                if (a == "--switches") options.switches = static_cast<int>(*n);
                else options.window = *n;
            }
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "walk report: unknown option " << a << "\n" << usage << "\n";
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::cerr << usage << "\n";
        return 2;
    }
    // Checked before the track is read, so that a mistyped site ends with 2 like other wrong
    // usage. It also loads the park whose sites the message lists.
    if (!siteOf(resources, positional[0])) {
        std::cerr << "walk report: unknown site \"" << positional[0] << "\" " << parkSites() << "\n";
        return 2;
    }
    std::error_code ec;
    // Opening the file shows whether it may be read; the test for a regular file comes first
    // because some systems let a directory be opened too. Passing ec keeps the test from throwing.
    if (!fs::is_regular_file(positional[1], ec) || !std::ifstream(positional[1])) {
        std::cerr << "walk report: cannot read the track file " << positional[1] << "\n";
        return 2;
    }
    std::string error;
    auto track = readTrack(readFile(positional[1]), error);
    if (!track) {
        std::cerr << "walk report: " << positional[1] << ": " << error << "\n";
        return 1;
    }
    auto report = replayWalk(resources, positional[0], *track, options, error);
    if (!report) {
        std::cerr << "walk report: " << error << "\n";
        return 1;
    }
    std::cout << walkReportText(*report);
    int status = 0;
    // Each output is tried on its own: if one can't be written the other still is, and the status
    // remembers the failure.
    for (const auto& [file, kind] : {std::pair{svg, "Drawing"}, {html, "Page"}}) {
        if (!file) continue;
        std::string why;
        const std::string text = std::string(kind) == "Drawing" ? walkReportSvg(resources, *report)
                                                                : walkReportHtml(resources, *report);
        if (writeFile(*file, text, why)) {
            std::cout << kind << " written to " << *file << "\n";
        } else {
            std::cerr << "walk report: cannot write " << *file << ": " << why << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace sw::check
