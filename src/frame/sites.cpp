/*
 * Looks sites up by key in the table and key order that globals holds; findSite and homeSite
 * return pointers into that table, not copies, and nullptr for an unknown key.
 */
#include "frame/sites.hpp"

#include "frame/content_json.hpp"
#include "frame/globals.hpp"

namespace stenwald {

const SiteRecord* findSite(const std::string& key) {
    auto it = globals.params_.find(key);
    return it == globals.params_.end() ? nullptr : &it->second;
}

const std::vector<std::string>& siteKeys() { return globals.siteOrder; }

const SiteRecord* homeSite() { return findSite(globals.homeSiteKey); }

std::optional<std::string> siteDescription(const std::string& key) {
    const auto file = pobierzPlik("zwiedzanie/opisMiejsc.json");
    return file ? textMember(*file, key) : std::nullopt;
}

}  // namespace stenwald
