/*
 * Answers for a site's gallery from the site's record: colour, photo list and header, plus the
 * thumbnail path of a photo. The Galeria object holds no data of its own, so its one shared
 * instance follows whatever globals holds now. The pointers it returns lead into globals.
 */
#include "gallery/galeria.hpp"

#include "frame/globals.hpp"
#include "kit/nav.hpp"

namespace stenwald {

const sw::Color* Galeria::kolor(const std::string& siteKey) const {
    if (siteKey == nav::geoPraktyczne) return &globals.kolorPraktyczne;
    const SiteRecord* site = findSite(siteKey);
    return site ? &site->galleryColour : nullptr;
}

const std::vector<std::string>* Galeria::pliki(const std::string& siteKey) const {
    const SiteRecord* site = findSite(siteKey);
    return site ? &site->photos : nullptr;
}

HeaderBarOptions galleryHeader(const std::string& siteKey, const std::string& name) {
    HeaderBarOptions o;
    o.kind = HeaderBarOptions::Kind::Coloured;
    const sw::Color* colour = galeria().kolor(siteKey);
    o.colour = colour ? *colour : sw::Color{0, 0, 0, 1};
    o.name = name;
    if (const SiteRecord* site = findSite(siteKey)) o.titled(site->titleKey);
    return o;
}

const Galeria& galeria() {
    static const Galeria catalogue;
    return catalogue;
}

std::string miniaturaZdjecia(const std::string& photoPath) {
    const std::string ext = ".jpg";
    // The size test comes first so that the subtraction cannot wrap on a path shorter than the
    // four characters of ".jpg".
    if (photoPath.size() < ext.size() || photoPath.compare(photoPath.size() - ext.size(), ext.size(), ext) != 0)
        return photoPath;
    return photoPath.substr(0, photoPath.size() - ext.size()) + "_g.jpg";
}

}  // namespace stenwald
