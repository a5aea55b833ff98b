#include "check/walk_report.hpp"

#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "frame/content_json.hpp"
#include "frame/park.hpp"
#include "platform/json_limits.hpp"
#include "site/bluetooth.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"

namespace sw::check {

namespace fs = std::filesystem;
using stenwald::Gps;
using stenwald::Place;
using stenwald::TourPoints;

namespace {

std::optional<double> number(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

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
    if (!text.empty() && text.back() == sep) out.emplace_back();
    return out;
}

// --- NMEA: $xxGGA and $xxRMC sentences whose checksum is right.

bool checksumOk(const std::string& line) {
    auto star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size()) return false;
    unsigned char sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(line.data() + star + 1, line.data() + star + 3, value, 16);
    return ec == std::errc() && end == line.data() + star + 3 && value == sum;
}

// ddmm.mmmm (or dddmm.mmmm) and a hemisphere letter to decimal degrees.
std::optional<double> nmeaAngle(const std::string& value, const std::string& hemisphere, int degreeDigits) {
    if (value.size() <= static_cast<std::size_t>(degreeDigits)) return std::nullopt;
    auto degrees = number(std::string_view(value).substr(0, degreeDigits));
    auto minutes = number(std::string_view(value).substr(degreeDigits));
    if (!degrees || !minutes || *minutes >= 60) return std::nullopt;
    double angle = *degrees + *minutes / 60;
    if (hemisphere == "S" || hemisphere == "W") angle = -angle;
    else if (hemisphere != "N" && hemisphere != "E") return std::nullopt;
    return angle;
}

std::optional<double> nmeaTime(const std::string& hhmmss) {
    if (hhmmss.size() < 6) return std::nullopt;
    auto h = number(std::string_view(hhmmss).substr(0, 2));
    auto m = number(std::string_view(hhmmss).substr(2, 2));
    auto s = number(std::string_view(hhmmss).substr(4));
    if (!h || !m || !s) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

std::vector<TrackSample> readNmea(const std::string& text) {
    std::vector<TrackSample> fixes;
    double dayOffset = 0, last = -1;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!checksumOk(line)) continue;
        auto f = split(line.substr(0, line.find('*')), ',');
        if (f.empty() || f[0].size() != 6) continue;
        const std::string kind = f[0].substr(3);
        std::optional<double> t, lat, lon;
        if (kind == "GGA" && f.size() > 6 && f[6] != "0" && !f[6].empty()) {
            t = nmeaTime(f[1]);
            lat = nmeaAngle(f[2], f[3], 2);
            lon = nmeaAngle(f[4], f[5], 3);
        } else if (kind == "RMC" && f.size() > 6 && f[2] == "A") {
            t = nmeaTime(f[1]);
            lat = nmeaAngle(f[3], f[4], 2);
            lon = nmeaAngle(f[5], f[6], 3);
        }
        if (!t || !lat || !lon) continue;
        // Past midnight the time of day starts again.
        if (last >= 0 && *t + dayOffset < last - 43200) dayOffset += 86400;
        last = *t + dayOffset;
        fixes.push_back({last, lat, lon, std::nullopt});
    }
    return fixes;
}

// --- GPX: <trkpt lat=".." lon=".."> with an optional <time>YYYY-MM-DDTHH:MM:SS[.s]Z</time>.

std::optional<double> isoSeconds(const std::string& text) {
    static const std::regex iso(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}(?:\.\d+)?)Z?)");
    std::smatch m;
    if (!std::regex_search(text, m, iso)) return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))},
                             std::chrono::day{static_cast<unsigned>(std::stoi(m[3]))}};
    if (!day.ok()) return std::nullopt;
    auto seconds = number(m[6].str());
    if (!seconds) return std::nullopt;
    const double days = static_cast<double>(sys_days(day).time_since_epoch().count());
    return days * 86400 + std::stoi(m[4]) * 3600.0 + std::stoi(m[5]) * 60.0 + *seconds;
}

std::vector<TrackSample> readGpx(const std::string& text) {
    std::vector<TrackSample> fixes;
    static const std::regex point(R"(<trkpt\b([^>]*)>([\s\S]*?)</trkpt>|<trkpt\b([^>]*)/>)");
    static const std::regex lat(R"(\blat\s*=\s*["']([^"']*)["'])"), lon(R"(\blon\s*=\s*["']([^"']*)["'])");
    static const std::regex time(R"(<time>([^<]*)</time>)");
    double next = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1].matched ? (*it)[1].str() : (*it)[3].str();
        const std::string body = (*it)[2].str();
        std::smatch a, b, t;
        if (!std::regex_search(attributes, a, lat) || !std::regex_search(attributes, b, lon)) continue;
        auto la = number(a[1].str()), lo = number(b[1].str());
        if (!la || !lo) continue;
        std::optional<double> seconds;
        if (std::regex_search(body, t, time)) seconds = isoSeconds(t[1].str());
        // A track without times is taken as one point a second.
        fixes.push_back({seconds.value_or(next), la, lo, std::nullopt});
        next = fixes.back().t + 1;
    }
    return fixes;
}

std::optional<std::vector<TrackSample>> readBeaconTrace(const std::string& text, std::string& error) {
    auto json = sw::parseJson(text).value_or(nullptr);
    if (!json.is_array()) {
        error = "a beacon trace is a JSON array of {\"t\": seconds, \"report\": ...}";
        return std::nullopt;
    }
    std::vector<TrackSample> samples;
    for (const auto& entry : json) {
        if (!entry.is_object() || !entry.contains("t") || !entry["t"].is_number() || !entry.contains("report"))
            continue;
        const double t = entry["t"].get<double>();
        if (!std::isfinite(t)) continue;
        samples.push_back({t, std::nullopt, std::nullopt, entry["report"].dump()});
    }
    return samples;
}

// Stretches of consecutive seconds where flagged holds, with a text each.
void addStretch(std::vector<WalkStretch>& out, double t, const std::string& what) {
    if (!out.empty() && out.back().to + 1 >= t && out.back().what == what) {
        out.back().to = t;
        return;
    }
    out.push_back({t, t, what});
}

std::string clock(double seconds) {
    const long long s = std::llround(seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buffer;
}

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

}  // namespace

std::optional<std::vector<TrackSample>> readTrack(const std::string& text, std::string& error) {
    std::vector<TrackSample> samples;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        error = "the track is empty";
        return std::nullopt;
    }
    if (text[first] == '[') {
        auto trace = readBeaconTrace(text, error);
        if (!trace) return std::nullopt;
        samples = std::move(*trace);
    } else if (text[first] == '<') {
        samples = readGpx(text);
    } else {
        samples = readNmea(text);
    }
    if (samples.empty()) {
        if (error.empty()) error = "the track holds no usable position or report";
        return std::nullopt;
    }
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
    const double t0 = samples.front().t;
    for (auto& s : samples) s.t -= t0;
    return samples;
}

std::optional<WalkReport> replayWalk(const std::string& dir, const std::string& siteKey,
                                     const std::vector<TrackSample>& samples, const WalkOptions& options,
                                     std::string& error) {
    const stenwald::ParkLoad park = stenwald::loadParkFolder(dir);
    const stenwald::SiteRecord* site = park.park.find(siteKey);
    if (!site) {
        std::string keys;
        for (const auto& s : park.park.sites) keys += (keys.empty() ? "" : ", ") + s.name;
        error = "unknown site \"" + siteKey + "\" (the park's sites: " + (keys.empty() ? "none" : keys) + ")";
        return std::nullopt;
    }
    const fs::path file = fs::path(dir) / site->punktyOpisy;
    auto points = stenwald::tourPointsFromJson(sw::parseJson(readFile(file)).value_or(nullptr));
    if (!points || points->empty()) {
        error = "no tour points in " + file.string();
        return std::nullopt;
    }
    WalkReport report;
    report.site = siteKey;
    for (const auto& p : *points) report.pointNames.push_back(p.nazwaPunktu.value_or(""));
    if (samples.empty()) return report;

    // The explore screen starts on its first point and ticks every second.
    std::optional<int> current;
    std::vector<double> changes;
    std::size_t next = 0;
    std::optional<TrackSample> latest;
    const double end = std::floor(samples.back().t);
    report.duration = end;
    // Second by second; between two samples nothing changes, so a gap in the track (a fix a
    // day later, a time far in the future) is passed in one step: the stretches that hold at
    // its first second are extended to its last, and the walk goes on when the next sample
    // arrives. Stepping through every second of such a gap took as long as the gap is wide
    // (forever at times beyond 2^53 s, where a second more is the same time).
    double t = 0;
    while (true) {
        while (next < samples.size() && samples[next].t <= t) latest = samples[next++];
        if (!latest) break;  // cannot happen: the first sample is at 0
        std::optional<int> chosen;
        std::optional<double> distance;
        if (site->indoor) {
            auto reading = stenwald::decodeBluetoothReport(latest->report);
            if (reading.isDeviceList()) chosen = stenwald::znajdzNajblizszyPunktBluetooth(*points, *reading.result);
            if (!chosen) addStretch(report.beyondCutOff, t, "no reported beacon belongs to a tour point");
        } else if (latest->latitude && latest->longitude) {
            const Place visitor("", latest->latitude, latest->longitude);
            chosen = stenwald::najblizszyPunktGPS(*points, visitor);
            if (chosen) {
                const auto& p = (*points)[*chosen - 1];
                distance = Gps::distance(visitor, Place("", p.pozSzerokosc, p.pozDlugosc));
            } else {
                addStretch(report.beyondCutOff, t,
                           "farther than " + fixed(stenwald::kNearestPointCutOff, 0) + " m from every tour point");
            }
            if (site->graniceGPS && !site->graniceGPS->contains(*latest->latitude, *latest->longitude))
                addStretch(report.outsideMap, t, "position outside the site map");
            report.positions.emplace_back(*latest->latitude, *latest->longitude);
        }
        if (chosen && chosen != current) {
            current = chosen;
            report.timeline.push_back({t, *chosen, report.pointNames[*chosen - 1], distance});
            changes.push_back(t);
        }
        if (t >= end) break;
        double following = t + 1;
        const double arrives = next < samples.size() ? std::ceil(samples[next].t) : end + 1;
        const double last = std::min(end, arrives - 1);  // the last second before it
        if (last > t) {
            for (auto* stretches : {&report.beyondCutOff, &report.outsideMap})
                if (!stretches->empty() && stretches->back().to == t) stretches->back().to = last;
            following = std::max(following, std::min(end, arrives));
        }
        if (!(following > t)) following = std::nextafter(t, end);
        t = following;
    }

    std::set<int> seen;
    for (const auto& c : report.timeline) seen.insert(c.point);
    for (int n = 1; n <= static_cast<int>(points->size()); ++n)
        if (!seen.count(n)) report.neverChosen.push_back(n);

    // Rapid switching: every window of `window` seconds holding more than `switches` changes
    // (the first choice is no switch); overlapping windows make one stretch.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        std::size_t j = i;
        while (j + 1 < changes.size() && changes[j + 1] - changes[i] <= options.window) ++j;
        if (static_cast<int>(j - i + 1) > options.switches) {
            const double from = changes[i], to = changes[j];
            if (!report.rapidSwitching.empty() && report.rapidSwitching.back().to >= from) {
                report.rapidSwitching.back().to = std::max(report.rapidSwitching.back().to, to);
            } else {
                report.rapidSwitching.push_back({from, to, ""});
            }
        }
    }
    for (auto& s : report.rapidSwitching) {
        int count = 0;
        std::set<int> involved;
        for (const auto& c : report.timeline) {
            if (c.t < s.from || c.t > s.to) continue;
            ++count;
            involved.insert(c.point);
        }
        std::string names;
        for (int n : involved) names += (names.empty() ? "" : ", ") + std::to_string(n);
        s.what = std::to_string(count) + " changes between points " + names;
    }
    return report;
}

std::string walkReportText(const WalkReport& r) {
    std::ostringstream out;
    out << "Walk at " << r.site << ": " << clock(r.duration) << " replayed, " << r.timeline.size()
        << " choices\n";
    for (const auto& c : r.timeline) {
        out << "CHOSEN: " << clock(c.t) << " point " << c.point << " \"" << c.name << "\"";
        if (c.distance) out << " at " << fixed(*c.distance, 0) << " m";
        out << "\n";
    }
    for (int n : r.neverChosen)
        out << "NEVER CHOSEN: point " << n << " \"" << r.pointNames[n - 1] << "\"\n";
    auto stretches = [&out](const char* label, const std::vector<WalkStretch>& list) {
        for (const auto& s : list) out << label << ": " << clock(s.from) << "-" << clock(s.to) << " " << s.what << "\n";
    };
    stretches("RAPID SWITCHING", r.rapidSwitching);
    stretches("NO POINT", r.beyondCutOff);
    stretches("OUTSIDE MAP", r.outsideMap);
    return out.str();
}

std::string walkReportSvg(const std::string& dir, const WalkReport& r) {
    const stenwald::ParkLoad park = stenwald::loadParkFolder(dir);
    const stenwald::SiteRecord* site = park.park.find(r.site);
    if (!site) return {};
    const fs::path mapFile = fs::absolute(fs::path(dir) / site->geoZwiedzMapa);
    const QSize size = QImageReader(QString::fromStdString(mapFile.string())).size();
    const double w = size.isValid() ? size.width() : 1000, h = size.isValid() ? size.height() : 1000;
    auto points = stenwald::tourPointsFromJson(
        sw::parseJson(readFile(fs::path(dir) / site->punktyOpisy)).value_or(nullptr));
    // Map pixels of a position: the picture spans the bounds linearly in degrees.
    auto pixel = [&](double lat, double lon) -> std::optional<std::pair<double, double>> {
        if (!site->graniceGPS) return std::nullopt;
        const auto p = site->graniceGPS->pixelOf(lat, lon, w, h);
        if (!p) return std::nullopt;
        return std::make_pair(p->x, p->y);
    };
    auto pointPixel = [&](int n) -> std::optional<std::pair<double, double>> {
        if (!points || n < 1 || n > static_cast<int>(points->size())) return std::nullopt;
        const auto& p = (*points)[n - 1];
        if (site->indoor) {
            if (p.x && p.y) return std::make_pair(*p.x, *p.y);
            return std::nullopt;
        }
        if (p.hasPosition()) return pixel(*p.pozSzerokosc, *p.pozDlugosc);
        return std::nullopt;
    };
    std::set<int> chosen;
    for (const auto& c : r.timeline) chosen.insert(c.point);

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << fixed(w, 0) << "\" height=\"" << fixed(h, 0) << "\" viewBox=\"0 0 " << fixed(w, 0) << " " << fixed(h, 0)
        << "\">\n";
    // The map is embedded, so the drawing opens anywhere (viewers refuse file links).
    const std::string map = readFile(mapFile);
    const std::string type = mapFile.extension() == ".png" ? "image/png" : "image/jpeg";
    out << "<image x=\"0\" y=\"0\" width=\"" << fixed(w, 0) << "\" height=\"" << fixed(h, 0)
        << "\" xlink:href=\"data:" << type << ";base64,"
        << QByteArray(map.data(), static_cast<qsizetype>(map.size())).toBase64().toStdString() << "\"/>\n";
    if (!r.positions.empty()) {
        out << "<polyline fill=\"none\" stroke=\"#1565c0\" stroke-width=\"4\" stroke-opacity=\"0.8\" points=\"";
        for (const auto& [lat, lon] : r.positions)
            if (auto p = pixel(lat, lon)) out << fixed(p->first, 1) << "," << fixed(p->second, 1) << " ";
        out << "\"/>\n";
    } else {
        // At the centre the walk is the sequence of chosen points.
        out << "<polyline fill=\"none\" stroke=\"#1565c0\" stroke-width=\"4\" stroke-opacity=\"0.8\" points=\"";
        for (const auto& c : r.timeline)
            if (auto p = pointPixel(c.point)) out << fixed(p->first, 1) << "," << fixed(p->second, 1) << " ";
        out << "\"/>\n";
    }
    for (int n = 1; points && n <= static_cast<int>(points->size()); ++n) {
        auto p = pointPixel(n);
        if (!p) continue;
        const bool was = chosen.count(n) != 0;
        out << "<circle cx=\"" << fixed(p->first, 1) << "\" cy=\"" << fixed(p->second, 1) << "\" r=\"14\" fill=\""
            << (was ? "#d32f2f" : "#9e9e9e") << "\" stroke=\"white\" stroke-width=\"3\"/>\n";
        out << "<text x=\"" << fixed(p->first + 18, 1) << "\" y=\"" << fixed(p->second + 6, 1)
            << "\" font-family=\"Roboto, sans-serif\" font-size=\"22\" fill=\"black\" stroke=\"white\" "
               "stroke-width=\"0.6\">"
            << n << " " << xmlEscape(r.pointNames[n - 1]) << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

int runWalkReport(const std::vector<std::string>& args, const std::string& defaultResources) {
    std::vector<std::string> positional;
    std::optional<std::string> svg;
    std::string resources = defaultResources;
    WalkOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--svg" || a == "--resources" || a == "--switches" || a == "--window") {
            auto v = value();
            if (!v) {
                std::cerr << "walk report: " << a << " needs a value\n";
                return 2;
            }
            if (a == "--svg") svg = *v;
            if (a == "--resources") resources = *v;
            if (a == "--switches" || a == "--window") {
                auto n = number(*v);
                if (!n || *n < 0 || !std::isfinite(*n)) {
                    std::cerr << "walk report: " << a << " needs a number, not \"" << *v << "\"\n";
                    return 2;
                }
                if (a == "--switches") options.switches = static_cast<int>(*n);
                else options.window = *n;
            }
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        std::cerr << "usage: stenwald --walk-report SITE TRACK [--svg FILE] [--resources DIR] [--switches N] "
                     "[--window SECONDS]\n";
        return 2;
    }
    std::string error;
    if (!fs::exists(positional[1])) {
        std::cerr << "walk report: no track file " << positional[1] << "\n";
        return 1;
    }
    auto samples = readTrack(readFile(positional[1]), error);
    if (!samples) {
        std::cerr << "walk report: " << positional[1] << ": " << error << "\n";
        return 1;
    }
    auto report = replayWalk(resources, positional[0], *samples, options, error);
    if (!report) {
        std::cerr << "walk report: " << error << "\n";
        return 1;
    }
    std::cout << walkReportText(*report);
    if (svg) {
        std::ofstream(*svg, std::ios::binary) << walkReportSvg(resources, *report);
        std::cout << "Drawing written to " << *svg << "\n";
    }
    return 0;
}

}  // namespace sw::check
