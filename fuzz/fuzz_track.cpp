// A recorded walk as the walk report reads it (NMEA log, GPX track or beacon trace), replayed
// at a reserve and at the centre, and its report written.
#include "check/walk_report.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto track = sw::check::readTrack(fuzz::text(data, size), error);
    if (!track || track->samples.size() > 20000) return 0;  // a day's walk at most
    for (const char* site : {"geoTurmina", "geoCentrum"})
        if (auto report = sw::check::replayWalk(STENWALD_ASSETS_DIR, site, *track, {}, error))
            (void)sw::check::walkReportText(*report);
    return 0;
}
