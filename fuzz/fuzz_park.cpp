// The park file: the typed loader on any text, then the site lookups the app makes on what it
// gives (the park put into globals, its sites found by key, the home site, the gallery lists).
#include <cstdlib>

#include "frame/globals.hpp"
#include "frame/park.hpp"
#include "fuzz_support.hpp"
#include "gallery/galeria.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stenwald::ParkLoad load = stenwald::parsePark(fuzz::text(data, size));
    for (const auto& error : load.errors) (void)stenwald::parkErrorLine(error);
    stenwald::usePark(load);
    for (const auto& key : stenwald::siteKeys()) {
        const stenwald::SiteRecord* site = stenwald::findSite(key);
        if (!site) std::abort();  // every key of the order has its record
        (void)stenwald::galeria().pliki(key);
        if (site->graniceGPS) (void)site->graniceGPS->pixelOf(site->locGPS.latitude, site->locGPS.longitude, 100, 100);
    }
    (void)stenwald::homeSite();
    return 0;
}
