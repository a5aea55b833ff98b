// The walk report on small tracks over the shipped tour points: each finding from a track
// made to show it, the drawing and the page, and the command's exit statuses.
#include "check/walk_report.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_folder.hpp"

namespace {

using sw::check::readTrack;
using sw::check::replayWalk;
using sw::check::Track;
using sw::check::WalkOptions;
using sw::check::WalkReport;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kAssets = STENWALD_ASSETS_DIR;

using Fix = std::pair<double, double>;

// Turmina's points (assets/zwiedzanie/turminaPunkty.json) and one of Morwinia's.
constexpr Fix kP1{52.2983, 19.7912}, kP2{52.2976, 19.7941}, kP3{52.2966, 19.7963}, kP4{52.2957, 19.7984},
    kP6{52.2944, 19.8031}, kP7{52.2933, 19.8052};
constexpr Fix kMorwinia3{52.3429, 19.7172};
// 200 m north-north-east of point 5 (52.2951, 19.8003), off the path from point 4 to point 6.
constexpr Fix kBow{52.29674, 19.80152};

std::string nmeaSentence(const std::string& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

// ddmm.mmmm with a point whatever the locale, as NMEA writes it.
std::string angle(double v, int degreeDigits) {
    const double a = std::fabs(v);
    const int d = static_cast<int>(a);
    char minutes[16];
    auto end = std::to_chars(minutes, minutes + sizeof minutes, (a - d) * 60, std::chars_format::fixed, 4).ptr;
    std::string m(minutes, end);
    if (m.size() < 7) m.insert(0, 7 - m.size(), '0');
    std::string degrees = std::to_string(d);
    if (static_cast<int>(degrees.size()) < degreeDigits) degrees.insert(0, degreeDigits - degrees.size(), '0');
    return degrees + m;
}

std::string rmc(int t, Fix at) {
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d%02d%02d.00", t / 3600 % 24, t / 60 % 60, t % 60);
    const auto [lat, lon] = at;
    return nmeaSentence(std::string("GPRMC,") + hms + ",A," + angle(lat, 2) + (lat >= 0 ? ",N," : ",S,") +
                        angle(lon, 3) + (lon >= 0 ? ",E," : ",W,") + "1.0,90.0,130626,,,A") +
           "\r\n";
}

// One RMC fix a second at the given positions, on 13 June 2026 from 09:00:00.
std::string nmea(const std::vector<Fix>& fixes, int start = 9 * 3600) {
    std::string out;
    for (std::size_t i = 0; i < fixes.size(); ++i) out += rmc(start + static_cast<int>(i), fixes[i]);
    return out;
}

std::vector<Fix> repeat(Fix p, int seconds) { return std::vector<Fix>(seconds, p); }

// A straight line from a to b, one fix a second.
std::vector<Fix> line(Fix a, Fix b, int seconds) {
    std::vector<Fix> out;
    for (int i = 0; i < seconds; ++i) {
        const double k = static_cast<double>(i) / seconds;
        out.push_back({a.first + k * (b.first - a.first), a.second + k * (b.second - a.second)});
    }
    return out;
}

std::vector<Fix> operator+(std::vector<Fix> a, const std::vector<Fix>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A number with a point under any locale (the tests also run under pl_PL).
std::string num(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string gpxPoint(Fix p, const std::string& time) {
    return "<trkpt lat=\"" + num(p.first) + "\" lon=\"" + num(p.second) + "\">" +
           (time.empty() ? "" : "<time>" + time + "</time>") + "</trkpt>\n";
}

WalkReport replay(const std::string& site, const std::string& track, WalkOptions options = {}) {
    std::string error;
    auto t = readTrack(track, error);
    EXPECT_TRUE(t) << error;
    if (!t) return {};
    auto report = replayWalk(kAssets, site, *t, options, error);
    EXPECT_TRUE(report) << error;
    return report ? *report : WalkReport{};
}

TEST(WalkReport, TimelineOnTheTracksClockWithDistancesAndPointsNeverChosen) {
    const auto r = replay("geoTurmina", nmea(repeat(kP1, 5) + repeat(kP3, 5)));
    ASSERT_EQ(r.timeline.size(), 2u);
    EXPECT_EQ(r.timeline[0].t, 0);
    EXPECT_EQ(r.timeline[0].point, 1);
    EXPECT_NEAR(*r.timeline[0].distance, 0, 0.5);
    EXPECT_EQ(r.timeline[1].t, 5);
    EXPECT_EQ(r.timeline[1].point, 3);
    EXPECT_EQ(r.timeline[1].name, "Warstwowanie przekątne");
    // Walked past point 2 without it ever being the nearest: it and points 4 to 10 are never chosen.
    ASSERT_EQ(r.neverChosen.size(), 8u);
    EXPECT_EQ(r.neverChosen.front(), 2);
    EXPECT_EQ(r.duration, 9);
    const std::string text = sw::check::walkReportText(r);
    EXPECT_THAT(text, HasSubstr("Walk at geoTurmina (NMEA): 2026-06-13 09:00:00 to 09:00:09 UTC, 0:00:09 replayed, "
                                "2 choices\n"));
    EXPECT_THAT(text, HasSubstr("CHOSEN: 09:00:05 (+0:00:05) point 3 \"Warstwowanie przekątne\" at 0 m\n"));
    EXPECT_THAT(text, HasSubstr("NEVER CHOSEN: point 2 \"Czerwona ściana\""));
    // Walked where they stand, both chosen points were within their zones.
    EXPECT_THAT(text, Not(HasSubstr("CHOSEN FAR")));
    EXPECT_THAT(text, Not(HasSubstr("NEVER WITHIN ZONE: point 1 ")));
    EXPECT_THAT(text, HasSubstr("NEVER WITHIN ZONE: point 2 \"Czerwona ściana\": nearest "));
}

// The tracks of a ranger's bad days, each with the findings it must give (every one a line of
// the text report, on the track's clock).
struct TrackCase {
    const char* name;
    const char* site;
    std::function<std::string()> track;
    std::vector<std::string> expected;  // lines (or their beginnings) that the report holds
    std::vector<std::string> absent = {};  // beginnings of lines it must not hold
};
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class BadDay : public ::testing::TestWithParam<TrackCase> {};

TEST_P(BadDay, GivesItsFindings) {
    const auto r = replay(GetParam().site, GetParam().track());
    const std::string text = sw::check::walkReportText(r);
    for (const auto& e : GetParam().expected) EXPECT_THAT(text, HasSubstr("\n" + e)) << text;
    for (const auto& a : GetParam().absent) EXPECT_THAT(text, Not(HasSubstr("\n" + a))) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, BadDay,
    ::testing::Values(
        // Standing between points 1 and 2 with a fix that wanders 15 m either way.
        TrackCase{"jitter",
                  "geoTurmina",
                  [] {
                      std::vector<Fix> fixes;
                      const Fix mid{(kP1.first + kP2.first) / 2, (kP1.second + kP2.second) / 2};
                      for (int i = 0; i < 40; ++i)
                          fixes.push_back({mid.first, mid.second + (i % 4 < 2 ? 0.0002 : -0.0002)});
                      return nmea(fixes);
                  },
                  {"RAPID SWITCHING: 09:00:02-09:00:38 (+0:00:02 to +0:00:38) 19 changes between points 1, 2"}},
        // From point 4 to point 6 in a bow that passes 200 m from point 5: point 5 comes up while
        // the walker is far outside its zone, and the walk never comes near it.
        TrackCase{"skip",
                  "geoTurmina",
                  [] { return nmea(repeat(kP4, 5) + line(kP4, kBow, 60) + line(kBow, kP6, 60) + repeat(kP6, 5)); },
                  {"CHOSEN FAR: 09:00:", "NEVER WITHIN ZONE: point 5 \"Wielki Kamieniołom\": nearest "},
                  {"CHOSEN FAR: 09:00:00", "NEVER WITHIN ZONE: point 4 ", "NEVER WITHIN ZONE: point 6 "}},
        // 25 minutes without a fix.
        TrackCase{"gap",
                  "geoTurmina",
                  [] { return nmea(repeat(kP1, 10)) + nmea(repeat(kP2, 5), 9 * 3600 + 9 + 25 * 60); },
                  {"GAP: 09:00:09-09:25:09 (+0:00:09 to +0:25:09) no fix for 0:25:00",
                   "CHOSEN: 09:25:09 (+0:25:09) point 2 "}},
        // A fix whose time goes back (line 4): replayed in time order, and named.
        TrackCase{"out_of_order",
                  "geoTurmina",
                  [] { return rmc(32400, kP1) + rmc(32401, kP1) + rmc(32410, kP2) + rmc(32405, kP1) + rmc(32411, kP2); },
                  {"BAD INPUT: line 4: time 09:00:05 comes before 09:00:10 of line 3: replayed in time order"}},
        // A GPX file cut off in the middle of a point (line 4).
        TrackCase{"cut_off",
                  "geoTurmina",
                  [] {
                      return "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>\n" + gpxPoint(kP1, "2026-06-13T10:00:00Z") +
                             gpxPoint(kP2, "2026-06-13T10:00:04Z").substr(0, 40);
                  },
                  {"BAD INPUT: line 4: <trkpt> is not closed: the file was cut off here",
                   "CHOSEN: 10:00:00 (+0:00:00) point 1 "}},
        // Times that do not read, and a point without one among timed points.
        TrackCase{"unreadable_times",
                  "geoTurmina",
                  [] {
                      return "<gpx><trk><trkseg>\n" + gpxPoint(kP1, "2026-06-13T10:00:00Z") +
                             gpxPoint(kP2, "13.06.2026 10:00") + gpxPoint(kP2, "") +
                             gpxPoint(kP3, "2026-06-13T12:00:09+02:00") + "</trkseg></trk></gpx>\n";
                  },
                  {"BAD INPUT: line 3: unreadable time \"13.06.2026 10:00\": point left out",
                   "BAD INPUT: line 4: <trkpt> has no time where the others have one: left out",
                   // 12:00:09 at UTC+2 is 10:00:09 UTC.
                   "CHOSEN: 10:00:09 (+0:00:09) point 3 "}},
        // Sentences whose checksums are wrong, and a line that is no sentence.
        TrackCase{"bad_checksums",
                  "geoTurmina",
                  [] {
                      std::string log = rmc(32400, kP1);
                      std::string bad = rmc(32401, kP2);
                      bad.replace(bad.size() - 4, 2, "00");
                      return log + bad + "garbage\r\n" + rmc(32402, kP1);
                  },
                  {"BAD INPUT: line 2: its checksum is *00, the sentence's is *", "BAD INPUT: line 3: not an NMEA "
                                                                                  "sentence: left out"},
                  {"CHOSEN: 09:00:01"}},
        // Morwinia's walk replayed at Turmina.
        TrackCase{"wrong_site",
                  "geoTurmina",
                  [] { return nmea(repeat(kMorwinia3, 20)); },
                  {"OTHER SITE: the track lies on the map of geoMorwinia, not of geoTurmina",
                   "OUTSIDE MAP: 09:00:00-09:00:19"}},
        // A beacon trace with a time that goes back (line 3).
        TrackCase{"trace_out_of_order",
                  "geoCentrum",
                  [] {
                      return "[{\"t\": 0, \"report\": [{\"nazwaPunktu\": \"STW-C01\"}]},\n"
                             "{\"t\": 20, \"report\": [{\"nazwaPunktu\": \"STW-C02\"}]},\n"
                             "{\"t\": 10, \"report\": [{\"nazwaPunktu\": \"STW-C03\"}]},\n"
                             "{\"report\": 1}]";
                  },
                  {"BAD INPUT: line 3: entry 3: t 10.0 comes before 20.0 of line 2: replayed in time order",
                   "BAD INPUT: line 4: entry 4 is not {\"t\": seconds, \"report\": ...}: left out",
                   "CHOSEN: +0:00:10 point 3 "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkReport, AZoneFromTheTourPointOrFiftyMetres) {
    sw::test::TempFolder folder("stenwald-walk");
    std::filesystem::copy(kAssets, folder.path() / "assets", std::filesystem::copy_options::recursive);
    const std::string file = (folder.path() / "assets/zwiedzanie/turminaPunkty.json").string();
    std::string text = folder.read("assets/zwiedzanie/turminaPunkty.json");
    // Point 2 gets a zone of 300 m.
    const auto at = text.find("\"Czerwona ściana\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(text.find(',', at) + 1, " \"promien\": 300,");
    folder.write("assets/zwiedzanie/turminaPunkty.json", text);
    std::string error;
    // 100 m east of point 2 (0.00147 degrees of longitude), then at point 1.
    auto track = readTrack(nmea(repeat({kP2.first, kP2.second + 0.00147}, 5) + repeat(kP1, 3)), error);
    ASSERT_TRUE(track) << error;
    auto r = replayWalk((folder.path() / "assets").string(), "geoTurmina", *track, {}, error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->timeline.size(), 2u);
    EXPECT_EQ(r->timeline[0].zone, 300);
    EXPECT_FALSE(r->timeline[0].far());
    EXPECT_EQ(r->timeline[1].zone, 50);
    auto shipped = replayWalk(kAssets, "geoTurmina", *track, {}, error);
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->timeline[0].far());
}

TEST(WalkReport, RapidSwitchingIsMoreThanNChangesWithinTheWindow) {
    // Between points 1 and 2 every 2 s, then staying at point 2: 7 switches from 2 s to 14 s.
    std::vector<Fix> fixes;
    for (int i = 0; i < 14; ++i) fixes.push_back((i / 2) % 2 ? kP2 : kP1);
    fixes = fixes + repeat(kP2, 40);
    const auto r = replay("geoTurmina", nmea(fixes), {.switches = 4, .window = 30});
    ASSERT_EQ(r.rapidSwitching.size(), 1u);
    EXPECT_EQ(r.rapidSwitching[0].from, 2);
    EXPECT_EQ(r.rapidSwitching[0].to, 14);
    EXPECT_EQ(r.rapidSwitching[0].what, "7 changes between points 1, 2");
    // The same walk with a tolerance of 7 switches, or a window too short to hold 5, is calm.
    EXPECT_TRUE(replay("geoTurmina", nmea(fixes), {.switches = 7, .window = 30}).rapidSwitching.empty());
    EXPECT_TRUE(replay("geoTurmina", nmea(fixes), {.switches = 4, .window = 7}).rapidSwitching.empty());
}

TEST(WalkReport, StretchesBeyondTheCutOffAndOutsideTheMap) {
    // Just outside the map's north edge (52.2995), then on the far side of the globe.
    const auto fixes = repeat(kP1, 3) + repeat({52.3005, 19.7912}, 4) + repeat({-52.3, -160.2}, 3) + repeat(kP1, 2);
    const auto r = replay("geoTurmina", nmea(fixes));
    ASSERT_EQ(r.outsideMap.size(), 1u);
    EXPECT_EQ(r.outsideMap[0].from, 3);
    EXPECT_EQ(r.outsideMap[0].to, 9);
    ASSERT_EQ(r.beyondCutOff.size(), 1u);
    EXPECT_EQ(r.beyondCutOff[0].from, 7);
    EXPECT_EQ(r.beyondCutOff[0].to, 9);
    // The point stays chosen through both: nothing replaces it.
    EXPECT_EQ(r.timeline.size(), 1u);
    EXPECT_FALSE(r.otherSite);
}

// A gap in a track is passed in one step, with what held at its start: a GPX track whose second
// fix is years later, and a beacon trace with a time beyond 2^53 s (where a second more is the
// same time), used to be stepped through second by second, the latter for ever.
TEST(WalkReport, AGapOfYearsOrBeyondTheClockIsPassedInOneStep) {
    const std::string gpx = "<gpx><trk><trkseg>" + gpxPoint(kP1, "2020-01-01T00:00:00Z") +
                            gpxPoint({-52.3, -160.2}, "2020-01-01T00:00:05Z") + gpxPoint(kP2, "2026-01-01T00:00:00Z") +
                            "</trkseg></trk></gpx>";
    const auto r = replay("geoTurmina", gpx);
    const double sixYears = 2192.0 * 86400;  // 2020-01-01 to 2026-01-01, two leap days
    EXPECT_EQ(r.duration, sixYears);
    ASSERT_EQ(r.timeline.size(), 2u);
    EXPECT_EQ(r.timeline[1].t, sixYears);
    EXPECT_EQ(r.timeline[1].point, 2);
    ASSERT_EQ(r.beyondCutOff.size(), 1u);  // from the far fix to the last second before the next
    EXPECT_EQ(r.beyondCutOff[0].from, 5);
    EXPECT_EQ(r.beyondCutOff[0].to, sixYears - 1);
    ASSERT_EQ(r.gaps.size(), 1u);
    EXPECT_EQ(r.gaps[0].from, 5);
    // Over days, the clock says the date too.
    EXPECT_THAT(sw::check::walkReportText(r), HasSubstr("CHOSEN: 2026-01-01 00:00:00 (+2192d 0:00:00) point 2 "));

    const auto c = replay("geoCentrum", R"([{"t":0,"report":[{"nazwaPunktu":"STW-C01"}]},{"t":1e300,"report":0}])");
    EXPECT_EQ(c.duration, 1e300);
    ASSERT_EQ(c.beyondCutOff.size(), 1u);
    EXPECT_EQ(c.beyondCutOff[0].to, 1e300);
    EXPECT_FALSE(sw::check::walkReportText(c).empty());
}

TEST(WalkReport, TracksInEveryFormat) {
    std::string error;
    // A sentence with a wrong checksum and a void fix are left out; the day wraps at midnight.
    std::string log = nmea(repeat(kP1, 2), 86398) + nmea(repeat(kP2, 2), 0);
    log += "$GPRMC,000002.00,A,5217.0000,N,01947.0000,E,1.0,90.0,130626,,,A*00\r\n";
    log += nmeaSentence("GPRMC,000003.00,V,5217.0000,N,01947.0000,E,1.0,90.0,130626,,,A") + "\r\n";
    auto track = readTrack(log, error);
    ASSERT_TRUE(track) << error;
    ASSERT_EQ(track->samples.size(), 4u);
    EXPECT_EQ(track->samples.back().t, 3);
    EXPECT_EQ(track->samples.back().line, 4);
    EXPECT_NEAR(*track->samples.back().latitude, kP2.first, 1e-6);
    ASSERT_EQ(track->issues.size(), 1u);
    EXPECT_EQ(track->issues[0].line, 5);

    const std::string gpx = R"(<?xml version="1.0"?><gpx><trk><trkseg>
        <trkpt lon="19.7912" lat="52.2983"><time>2026-06-13T10:00:00Z</time></trkpt>
        <trkpt lat="52.2976" lon="19.7941"><time>2026-06-13T10:00:04Z</time></trkpt>
        <trkpt lat="oops" lon="19.7941"/>
        </trkseg></trk></gpx>)";
    track = readTrack(gpx, error);
    ASSERT_TRUE(track) << error;
    ASSERT_EQ(track->samples.size(), 2u);
    EXPECT_EQ(track->samples[1].t, 4);
    EXPECT_NEAR(*track->samples[0].longitude, 19.7912, 1e-9);
    ASSERT_EQ(track->issues.size(), 1u);
    EXPECT_EQ(track->issues[0].line, 4);
    EXPECT_EQ(track->issues[0].what, "<trkpt> has no readable lat and lon: left out");
    const auto r = replay("geoTurmina", gpx);
    ASSERT_EQ(r.timeline.size(), 2u);
    EXPECT_EQ(r.timeline[1].t, 4);

    // The centre: a timed beacon trace, through the bridge's own decoding.
    const std::string trace = R"([{"t": 0, "report": [{"nazwaPunktu": "STW-C02", "rssi": -60}]},
        {"t": 10, "report": 2},
        {"t": 15, "report": [{"nazwaPunktu": "unknown"}, {"nazwaPunktu": "STW-C05"}]}])";
    const auto c = replay("geoCentrum", trace);
    ASSERT_EQ(c.timeline.size(), 2u);
    EXPECT_EQ(c.timeline[0].point, 2);
    EXPECT_EQ(c.timeline[1].point, 5);
    EXPECT_EQ(c.timeline[1].t, 15);
    ASSERT_EQ(c.beyondCutOff.size(), 1u);
    EXPECT_EQ(c.beyondCutOff[0].from, 10);
    EXPECT_EQ(c.beyondCutOff[0].to, 14);

    for (const char* nothing : {"", "  \n", "garbage\n", "[]", "<gpx></gpx>", "{}", "[1, 2,]"})
        EXPECT_FALSE(readTrack(nothing, error)) << nothing;
    readTrack("garbage\n", error);
    EXPECT_EQ(error, "the track holds no usable position or report (line 1: not an NMEA sentence: left out)");
    // A track of the wrong kind for the site.
    track = readTrack(trace, error);
    ASSERT_TRUE(track);
    EXPECT_FALSE(replayWalk(kAssets, "geoTurmina", *track, {}, error));
    EXPECT_THAT(error, HasSubstr("not a beacon trace"));
    track = readTrack(gpx, error);
    EXPECT_FALSE(replayWalk(kAssets, "geoCentrum", *track, {}, error));
    EXPECT_THAT(error, HasSubstr("is walked with a beacon trace"));
}

// Every <text> of the drawing stands inside the picture, by the same width estimate the
// drawing makes (0.56 em a character, Roboto being narrower).
void expectLabelsInside(const std::string& svg, double w, double h) {
    static const std::regex text(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*font-size="([0-9.]+)"[^>]*>([^<]*)</text>)re");
    int labels = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), size = std::stod((*it)[3]);
        std::size_t chars = 0;
        for (unsigned char ch : (*it)[4].str()) chars += (ch & 0xC0) != 0x80;
        EXPECT_GE(x, 0) << (*it)[4];
        EXPECT_LE(x + 0.5 * size * static_cast<double>(chars), w) << (*it)[4];
        EXPECT_GE(y - size, 0) << (*it)[4];
        EXPECT_LE(y, h) << (*it)[4];
        ++labels;
    }
    EXPECT_GT(labels, 0);
}

TEST(WalkReport, SvgDrawsTheTrackItsTimesAndWherePointsWereChosen) {
    sw::test::ScopedLocale c("C");  // std::stod of the drawing's numbers
    // Along the tour from point 1 to point 7, near the map's east edge, over 6 minutes.
    const auto fixes = line(kP1, kP2, 60) + line(kP2, kP3, 60) + line(kP3, kP4, 60) + line(kP4, kBow, 60) +
                       line(kBow, kP6, 60) + line(kP6, kP7, 60) + repeat(kP7, 3);
    const auto r = replay("geoTurmina", nmea(fixes));
    const std::string svg = sw::check::walkReportSvg(kAssets, r);
    EXPECT_THAT(svg, HasSubstr("data:image/jpeg;base64,"));
    EXPECT_THAT(svg, HasSubstr("<polyline"));
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("class=\"start\""), 1u);
    EXPECT_EQ(count("class=\"end\""), 1u);
    EXPECT_THAT(svg, HasSubstr(">Start 09:00:00<"));
    EXPECT_THAT(svg, HasSubstr(">End 09:06:02<"));
    // A tick a minute: 09:01 to 09:06.
    EXPECT_EQ(count("class=\"tick\""), 6u);
    EXPECT_THAT(svg, HasSubstr(">09:03<"));
    // A mark a choice, with its point and time.
    EXPECT_EQ(count("class=\"choice\""), r.timeline.size());
    EXPECT_THAT(svg, HasSubstr(">7 at " + r.clock(r.timeline.back().t) + "<"));
    // The far choice of point 5 is orange.
    EXPECT_THAT(svg, HasSubstr("#ef6c00"));
    // Ten points, the chosen ones red.
    EXPECT_EQ(count("class=\"point\""), 10u);
    expectLabelsInside(svg, 1800, 1394);

    // No tick where there was no fix: 3 minutes at point 1, 20 without a fix, 3 at point 2
    // (ticks every 5 minutes: only 09:25 is after the gap).
    const auto gap = replay("geoTurmina", nmea(repeat(kP1, 180)) + nmea(repeat(kP2, 180), 9 * 3600 + 180 + 1200));
    ASSERT_EQ(gap.gaps.size(), 1u);
    const std::string drawn = sw::check::walkReportSvg(kAssets, gap);
    std::size_t ticks = 0;
    for (std::size_t at = drawn.find("class=\"tick\""); at != std::string::npos; at = drawn.find("class=\"tick\"", at + 1))
        ++ticks;
    EXPECT_EQ(ticks, 1u);
    EXPECT_THAT(drawn, HasSubstr(">09:25<"));
    EXPECT_THAT(drawn, HasSubstr("class=\"gap\""));
}

TEST(WalkReport, CommandWritesTheDrawingAndThePageOrSaysWhyNot) {
    sw::test::TempFolder folder("stenwald-walk");
    const auto track = folder.write("walk.nmea", nmea(repeat(kP1, 5) + line(kP1, kP3, 30) + repeat(kP3, 5)));
    const std::string svg = (folder.path() / "walk.svg").string(), html = (folder.path() / "walk.html").string();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina", track.string(), "--svg", svg, "--html", html}, kAssets), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("Drawing written to " + svg));
    EXPECT_THAT(out, HasSubstr("Page written to " + html));
    EXPECT_THAT(folder.read("walk.svg"), HasSubstr("<svg "));
    const std::string page = folder.read("walk.html");
    EXPECT_THAT(page, HasSubstr("<html lang=\"en\">"));
    EXPECT_THAT(page, HasSubstr("<svg "));
    EXPECT_THAT(page, HasSubstr("<td>09:00:00</td><td>+0:00:00</td><td>1</td><td>Parking i początek szlaku</td>"));
    EXPECT_THAT(page, HasSubstr("<li class=\"finding\">NEVER CHOSEN: point 4 &quot;Tropy gadów&quot;</li>"));

    // A folder that is not there: the report is printed, the file is not, and the status says so.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina", track.string(), "--svg", "/nonexistent/folder/walk.svg"}, kAssets),
              1);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), Not(HasSubstr("written")));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("walk report: cannot write /nonexistent/folder/walk.svg: "));  // then why, in the locale's words
}

TEST(WalkReport, CommandLineErrors) {
    sw::test::TempFolder folder("stenwald-walk");
    const auto track = folder.write("walk.nmea", nmea(repeat(kP1, 5)));
    const auto empty = folder.write("empty.nmea", "\n");
    const auto trace = folder.write("trace.json", R"([{"t": 0, "report": 0}])");
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"geoTurmina"}, 2},
        {{"geoTurmina", track.string(), "--switches"}, 2},
        {{"geoTurmina", track.string(), "--window", "soon"}, 2},
        {{"geoTurmina", track.string(), "--bogus"}, 2},
        {{"geoTurmina", "/nonexistent/track.nmea"}, 2},
        {{"geoNowhere", track.string()}, 2},
        {{"geoTurmina", empty.string()}, 1},
        {{"geoTurmina", trace.string()}, 1},
        {{"geoTurmina", track.string()}, 0},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(sw::check::runWalkReport(c.args, kAssets), c.status) << ::testing::PrintToString(c.args);
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
    }
}

}  // namespace
