// The walk report on small tracks over the shipped tour points: each finding from a track
// made to show it.
#include "check/walk_report.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

using sw::check::readTrack;
using sw::check::replayWalk;
using sw::check::TrackSample;
using sw::check::WalkOptions;
using sw::check::WalkReport;

const std::string kAssets = STENWALD_ASSETS_DIR;

// Turmina's first three points (assets/zwiedzanie/turminaPunkty.json).
constexpr double kP1[] = {52.2983, 19.7912}, kP2[] = {52.2976, 19.7941}, kP3[] = {52.2966, 19.7963};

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

// One RMC fix a second at the given positions, starting at 09:00:00.
std::string nmea(const std::vector<std::pair<double, double>>& fixes, int start = 9 * 3600) {
    std::string out;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const int t = start + static_cast<int>(i);
        char hms[16];
        std::snprintf(hms, sizeof hms, "%02d%02d%02d.00", t / 3600 % 24, t / 60 % 60, t % 60);
        const auto [lat, lon] = fixes[i];
        out += nmeaSentence(std::string("GPRMC,") + hms + ",A," + angle(lat, 2) + (lat >= 0 ? ",N," : ",S,") +
                            angle(lon, 3) + (lon >= 0 ? ",E," : ",W,") + "1.0,90.0,130626,,,A") +
               "\r\n";
    }
    return out;
}

std::vector<std::pair<double, double>> repeat(const double* p, int seconds) {
    return std::vector<std::pair<double, double>>(seconds, {p[0], p[1]});
}

WalkReport replay(const std::string& site, const std::string& track, WalkOptions options = {}) {
    std::string error;
    auto samples = readTrack(track, error);
    EXPECT_TRUE(samples) << error;
    if (!samples) return {};
    auto report = replayWalk(kAssets, site, *samples, options, error);
    EXPECT_TRUE(report) << error;
    return report ? *report : WalkReport{};
}

TEST(WalkReport, TimelineOfChosenPointsWithDistancesAndPointsNeverChosen) {
    auto fixes = repeat(kP1, 5);
    for (auto f : repeat(kP3, 5)) fixes.push_back(f);
    const auto r = replay("geoTurmina", nmea(fixes));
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
    EXPECT_NE(text.find("CHOSEN: 00:00:05 point 3 \"Warstwowanie przekątne\" at 0 m"), std::string::npos) << text;
    EXPECT_NE(text.find("NEVER CHOSEN: point 2 \"Czerwona ściana\""), std::string::npos) << text;
}

TEST(WalkReport, RapidSwitchingIsMoreThanNChangesWithinTheWindow) {
    // Between points 1 and 2 every 2 s, then staying at point 2: 7 switches from 2 s to 14 s.
    std::vector<std::pair<double, double>> fixes;
    for (int i = 0; i < 14; ++i) fixes.push_back((i / 2) % 2 ? std::pair{kP2[0], kP2[1]} : std::pair{kP1[0], kP1[1]});
    for (auto f : repeat(kP2, 40)) fixes.push_back(f);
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
    auto fixes = repeat(kP1, 3);
    // Just outside the map's north edge (52.2995), then on the far side of the globe.
    for (int i = 0; i < 4; ++i) fixes.push_back({52.3005, 19.7912});
    for (int i = 0; i < 3; ++i) fixes.push_back({-52.3, -160.2});
    for (auto f : repeat(kP1, 2)) fixes.push_back(f);
    const auto r = replay("geoTurmina", nmea(fixes));
    ASSERT_EQ(r.outsideMap.size(), 1u);
    EXPECT_EQ(r.outsideMap[0].from, 3);
    EXPECT_EQ(r.outsideMap[0].to, 9);
    ASSERT_EQ(r.beyondCutOff.size(), 1u);
    EXPECT_EQ(r.beyondCutOff[0].from, 7);
    EXPECT_EQ(r.beyondCutOff[0].to, 9);
    // The point stays chosen through both: nothing replaces it.
    EXPECT_EQ(r.timeline.size(), 1u);
}

// A gap in a track is passed in one step, with what held at its start: a GPX track whose second
// fix is years later, and a beacon trace with a time beyond 2^53 s (where a second more is the
// same time), used to be stepped through second by second, the latter for ever.
TEST(WalkReport, AGapOfYearsOrBeyondTheClockIsPassedInOneStep) {
    // to_chars: a decimal point under any locale (the tests also run under pl_PL).
    auto num = [](double v) {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    const std::string gpx = "<gpx><trk><trkseg><trkpt lat=\"" + num(kP1[0]) + "\" lon=\"" + num(kP1[1]) +
                            "\"><time>2020-01-01T00:00:00Z</time></trkpt>"
                            "<trkpt lat=\"-52.3\" lon=\"-160.2\"><time>2020-01-01T00:00:05Z</time></trkpt>"
                            "<trkpt lat=\"" + num(kP2[0]) + "\" lon=\"" + num(kP2[1]) +
                            "\"><time>2026-01-01T00:00:00Z</time></trkpt></trkseg></trk></gpx>";
    const auto r = replay("geoTurmina", gpx);
    const double sixYears = 2192.0 * 86400;  // 2020-01-01 to 2026-01-01, two leap days
    EXPECT_EQ(r.duration, sixYears);
    ASSERT_EQ(r.timeline.size(), 2u);
    EXPECT_EQ(r.timeline[1].t, sixYears);
    EXPECT_EQ(r.timeline[1].point, 2);
    ASSERT_EQ(r.beyondCutOff.size(), 1u);  // from the far fix to the last second before the next
    EXPECT_EQ(r.beyondCutOff[0].from, 5);
    EXPECT_EQ(r.beyondCutOff[0].to, sixYears - 1);

    const auto c = replay("geoCentrum", R"([{"t":0,"report":[{"nazwaPunktu":"STW-C01"}]},{"t":1e300,"report":0}])");
    EXPECT_EQ(c.duration, 1e300);
    ASSERT_EQ(c.beyondCutOff.size(), 1u);
    EXPECT_EQ(c.beyondCutOff[0].to, 1e300);
}

TEST(WalkReport, TracksInEveryFormat) {
    std::string error;
    // A sentence with a wrong checksum and a void fix are left out; the day wraps at midnight.
    std::string log = nmea(repeat(kP1, 2), 86398) + nmea(repeat(kP2, 2), 0);
    log += "$GPRMC,000002.00,A,5217.0000,N,01947.0000,E,1.0,90.0,130626,,,A*00\r\n";
    log += nmeaSentence("GPRMC,000003.00,V,5217.0000,N,01947.0000,E,1.0,90.0,130626,,,A") + "\r\n";
    auto samples = readTrack(log, error);
    ASSERT_TRUE(samples) << error;
    ASSERT_EQ(samples->size(), 4u);
    EXPECT_EQ(samples->back().t, 3);
    EXPECT_NEAR(*samples->back().latitude, kP2[0], 1e-6);

    const std::string gpx = R"(<?xml version="1.0"?><gpx><trk><trkseg>
        <trkpt lon="19.7912" lat="52.2983"><time>2026-06-13T10:00:00Z</time></trkpt>
        <trkpt lat="52.2976" lon="19.7941"><time>2026-06-13T10:00:04Z</time></trkpt>
        <trkpt lat="oops" lon="19.7941"/>
        </trkseg></trk></gpx>)";
    samples = readTrack(gpx, error);
    ASSERT_TRUE(samples) << error;
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_EQ((*samples)[1].t, 4);
    EXPECT_NEAR(*(*samples)[0].longitude, 19.7912, 1e-9);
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

    for (const char* nothing : {"", "  \n", "garbage\n", "[]", "<gpx></gpx>", "{}"})
        EXPECT_FALSE(readTrack(nothing, error)) << nothing;
}

TEST(WalkReport, SvgDrawsTheTrackAndThePointsOverTheMap) {
    const auto r = replay("geoTurmina", nmea(repeat(kP1, 3)));
    const std::string svg = sw::check::walkReportSvg(kAssets, r);
    EXPECT_NE(svg.find("data:image/jpeg;base64,"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // Ten points, the chosen one red, the others grey.
    std::size_t circles = 0, red = 0;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++circles;
    for (std::size_t at = svg.find("#d32f2f"); at != std::string::npos; at = svg.find("#d32f2f", at + 1)) ++red;
    EXPECT_EQ(circles, 10u);
    EXPECT_EQ(red, 1u);
}

TEST(WalkReport, CommandLineErrors) {
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina"}, kAssets), 2);
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina", "x.nmea", "--switches"}, kAssets), 2);
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina", "x.nmea", "--window", "soon"}, kAssets), 2);
    EXPECT_EQ(sw::check::runWalkReport({"geoTurmina", "/nonexistent/track.nmea"}, kAssets), 1);
    std::string error;
    auto samples = readTrack(nmea(repeat(kP1, 2)), error);
    ASSERT_TRUE(samples);
    EXPECT_FALSE(replayWalk(kAssets, "geoNowhere", *samples, {}, error));
    EXPECT_NE(error.find("unknown site"), std::string::npos);
}

}  // namespace
