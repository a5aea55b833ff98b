#pragma once
// The walk report: replays a recorded walk through a site, second by second as the explore
// screen ticks, with the app's own nearest-point rules, and reports what a visitor walking it
// in explore mode would have been shown, and where that goes wrong.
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
};

// One second of a track: the position at a reserve, the bridge's answer at the centre.
struct TrackSample {
    double t = 0;  // seconds from the track's first sample
    std::optional<double> latitude, longitude;
    std::optional<std::string> report;
};

struct WalkChoice {
    double t = 0;
    int point = 0;  // from 1
    std::string name;
    std::optional<double> distance;  // metres (reserves)
};

struct WalkStretch {
    double from = 0, to = 0;  // seconds, inclusive
    std::string what;
};

struct WalkReport {
    std::string site;
    double duration = 0;  // seconds replayed
    std::vector<WalkChoice> timeline;
    std::vector<int> neverChosen;  // point numbers
    std::vector<std::string> pointNames;
    std::vector<WalkStretch> rapidSwitching, beyondCutOff, outsideMap;
    // Positions of the track (reserves) and the chosen points' map pixels, for the drawing.
    std::vector<std::pair<double, double>> positions;
};

// Reads a track file's text: NMEA or GPX by its content, or a beacon trace (JSON).
// Absent with an error message when nothing usable is in it.
std::optional<std::vector<TrackSample>> readTrack(const std::string& text, std::string& error);

// Replays samples at site (a site key) with the tour points of the resource folder dir.
// Absent with an error message for an unknown site or an unreadable tour-point file.
std::optional<WalkReport> replayWalk(const std::string& dir, const std::string& site,
                                     const std::vector<TrackSample>& samples, const WalkOptions& options,
                                     std::string& error);

// The report as text, one line per finding.
std::string walkReportText(const WalkReport& report);

// An SVG drawing of the track and the chosen points over the site's map picture.
std::string walkReportSvg(const std::string& dir, const WalkReport& report);

// `--walk-report SITE TRACK [--svg FILE] [--resources DIR] [--switches N] [--window S]`:
// 0 when the walk was replayed, 2 for a usage error, 1 when the track or content is unreadable.
int runWalkReport(const std::vector<std::string>& args, const std::string& defaultResources);

}  // namespace sw::check
