#pragma once
// The walk report: replays a recorded walk through a site, second by second as the explore
// screen ticks, with the app's own nearest-point rules, and reports what a visitor walking it
// in explore mode would have been shown, and where that goes wrong: points chosen far from
// where the walker was, points never chosen or never come near, rapid switching, gaps in the
// track, stretches beyond every point or off the map, a track of another site, and every
// line of the track that could not be read.
//
// Tracks: an NMEA log (GGA and RMC sentences with a valid checksum) or a GPX track
// (<trkpt lat lon> with an optional <time>) at a reserve; a timed beacon trace at the centre:
// a JSON array of {"t": seconds, "report": <what the Bluetooth bridge answers from then on>}.

#include <optional>
#include <string>
#include <vector>

namespace sw::check {

struct WalkOptions {
    // Rapid switching: more than `switches` changes of the chosen point within `window` seconds.
    int switches = 4;
    double window = 30;
    // A stretch longer than this without a fix (seconds) is a gap.
    double gap = 30;
};

// A point's zone where its tour point gives none (metres).
inline constexpr double kDefaultZone = 50;

// One sample of a track: the position at a reserve, the bridge's answer at the centre.
struct TrackSample {
    double t = 0;  // seconds from the track's first sample
    std::optional<double> latitude, longitude;
    std::optional<std::string> report;
    int line = 0;  // where it stands in the track's file
};

// A line of the track that could not be used as it stands, and why.
struct TrackIssue {
    int line = 0;
    std::string what;
};

struct Track {
    std::string format;  // "NMEA", "GPX" or "beacon trace"
    std::vector<TrackSample> samples;  // in time order
    // The track's own clock at its first sample (UTC): seconds since 1970 when the track has
    // dates (GPX, NMEA RMC), since midnight when it has times of day only (NMEA GGA); none
    // for a beacon trace or a GPX track without times.
    std::optional<double> start;
    bool dated = false;
    std::vector<TrackIssue> issues;
};

// Reads a track file's text: NMEA or GPX by its content, or a beacon trace (JSON). Lines that
// cannot be used are left out and named in issues; absent with an error message when nothing
// usable is in it.
std::optional<Track> readTrack(const std::string& text, std::string& error);

struct WalkChoice {
    double t = 0;
    int point = 0;  // from 1
    std::string name;
    std::optional<double> distance;  // metres (reserves)
    std::optional<double> latitude, longitude;  // where the walker was (reserves)
    double zone = kDefaultZone;
    bool far() const { return distance && *distance > zone; }
};

struct WalkStretch {
    double from = 0, to = 0;  // seconds, inclusive
    std::string what;
};

// A point the walk never brought within its zone, and the nearest it came.
struct ZoneMiss {
    int point = 0;
    double nearest = 0;  // metres
    double t = 0;        // when
};

struct WalkReport {
    std::string site;
    std::string format;
    std::optional<double> start;  // the track's clock at t = 0 (see Track)
    bool dated = false;
    double duration = 0;  // seconds replayed
    std::vector<WalkChoice> timeline;
    std::vector<int> neverChosen;  // point numbers
    std::vector<ZoneMiss> neverWithin;
    std::vector<std::string> pointNames;
    std::vector<WalkStretch> rapidSwitching, beyondCutOff, outsideMap, gaps;
    std::vector<TrackIssue> badInput;
    // The site whose map the track lies on, when it is not this one.
    std::optional<std::string> otherSite;
    // The positions of the track (reserves), for the drawing.
    std::vector<TrackSample> fixes;

    // The track's clock at t ("09:12:05", with the date when the walk spans days), or the
    // elapsed time where the track has no clock.
    std::string clock(double t) const;
};

// Replays a track at site (a site key) with the tour points of the resource folder dir.
// Absent with an error message for an unknown site, an unreadable tour-point file or a track
// of the wrong kind (positions at the centre, a beacon trace at a reserve).
std::optional<WalkReport> replayWalk(const std::string& dir, const std::string& site, const Track& track,
                                     const WalkOptions& options, std::string& error);

// The report as text, one line per finding, each with the track's clock and the time elapsed.
std::string walkReportText(const WalkReport& report);

// An SVG drawing over the site's map picture: the track with its start and end, time ticks
// along it, a mark and the time where each point was chosen, and the points (red: chosen,
// grey: never); every label inside the picture.
std::string walkReportSvg(const std::string& dir, const WalkReport& report);

// One HTML page with the drawing, the timeline and the findings.
std::string walkReportHtml(const std::string& dir, const WalkReport& report);

// `--walk-report SITE TRACK [--svg FILE] [--html FILE] [--resources DIR] [--switches N]
// [--window S]`: 0 when the walk was replayed, 2 for a usage error (a missing or unreadable
// track file, an unknown site), 1 when the track or the content cannot be used or a file
// cannot be written.
int runWalkReport(const std::vector<std::string>& args, const std::string& defaultResources);

}  // namespace sw::check
