#pragma once
// The explore screen's run-time state, which outlives its views and is read by the map:
// registered with the app object by registerSiteScreens, so every start begins with none.

#include <map>
#include <optional>
#include <string>

#include "frame/app_object.hpp"

namespace stenwald {

struct ExploreState {
    // The explore-mode flag, one for all sites (absent until the explore screen first builds).
    std::optional<bool> czyZwiedzajZGPS;
    // The tour point last shown, from 1, by site key (`geoZwiedzajAktObiekt` of each site).
    std::map<std::string, int> geoZwiedzajAktObiekt;
};

inline ExploreState& exploreState() { return app().get<ExploreState>(); }

}  // namespace stenwald
