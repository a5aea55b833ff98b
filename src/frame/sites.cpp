#include "frame/sites.hpp"

namespace stenwald {

namespace {

SiteTable build() {
    SiteTable m;
    auto add = [&m](SiteRecord r) { m[r.name] = std::move(r); };
    add({.name = "geoCentrum",
         .bgrdColor = {0.325, 0.48, 0.039},
         .baner = "obrazki/cenNazwa.png",
         .wiecej = "obrazki/cenWiecej.png",
         .zwiedzaj = "obrazki/cenZwiedzaj.png",
         .zameldujFB = "obrazki/cenZamelduj.png",
         .geoZwiedzMapa = "obrazki/cenMap.jpg",
         .geoZwiedzPusty = "obrazki/cenZwiedzPusty.png",
         .punktyOpisy = "zwiedzanie/centrumPunkty.json",
         .locGPS = {52.315040, 19.760210},
         .graniceGPS = std::nullopt,
         .placeName = "Centrum Nortelii",
         .menuTile = "obrazki/mcentrum.png",
         .menuIcon = "obrazki/mcentrumico.png",
         .galleryColour = {0.49, 0.6, 0.136}});
    add({.name = "geoMorwinia",
         .bgrdColor = {0.063, 0.298, 0.906},
         .baner = "obrazki/banMorw.png",
         .wiecej = "obrazki/wiecejMorw.png",
         .zwiedzaj = "obrazki/zwiedzajMorw.png",
         .zameldujFB = "obrazki/zameldujFBMorw.png",
         .geoZwiedzMapa = "obrazki/geoMorwiniaMap.jpg",
         .geoZwiedzPusty = "obrazki/geoMorwZwiedzPusty.png",
         .punktyOpisy = "zwiedzanie/morwiniaPunkty.json",
         .locGPS = {52.341200, 19.718800},
         .graniceGPS = GeoBounds{52.346000, 19.710000, 52.336500, 19.728000},
         .placeName = "Morwinia",
         .menuTile = "obrazki/mmorwinia.png",
         .menuIcon = "obrazki/mmorwiniaico.png",
         .galleryColour = {0.063, 0.298, 0.906}});
    add({.name = "geoTurmina",
         .bgrdColor = {0.682, 0.004, 0.153},
         .baner = "obrazki/banTurm.png",
         .wiecej = "obrazki/wiecejTurm.png",
         .zwiedzaj = "obrazki/zwiedzajTurm.png",
         .zameldujFB = "obrazki/zameldujFBTurm.png",
         .geoZwiedzMapa = "obrazki/geoTurminaMap.jpg",
         .geoZwiedzPusty = "obrazki/geoTurmZwiedzPusty.png",
         .punktyOpisy = "zwiedzanie/turminaPunkty.json",
         .locGPS = {52.295000, 19.798500},
         .graniceGPS = GeoBounds{52.299500, 19.789000, 52.290500, 19.808000},
         .placeName = "Turmina",
         .menuTile = "obrazki/mturmina.png",
         .menuIcon = "obrazki/mturminaico.png",
         .galleryColour = {0.682, 0.004, 0.153}});
    add({.name = "geoOrdawice",
         .bgrdColor = {0, 0.251, 0.196},
         .baner = "obrazki/banOrda.png",
         .wiecej = "obrazki/wiecejOrda.png",
         .zwiedzaj = "obrazki/zwiedzajOrda.png",
         .zameldujFB = "obrazki/zameldujFBOrda.png",
         .geoZwiedzMapa = "obrazki/geoOrdawiceMap.jpg",
         .geoZwiedzPusty = "obrazki/geoOrdaZwiedzPusty.png",
         .punktyOpisy = "zwiedzanie/ordawicePunkty.json",
         .locGPS = {52.283000, 19.701200},
         .graniceGPS = GeoBounds{52.287800, 19.691500, 52.278200, 19.711000},
         .placeName = "Ordawice",
         .menuTile = "obrazki/mordawice.png",
         .menuIcon = "obrazki/mordawiceico.png",
         .galleryColour = {0, 0.251, 0.196}});
    return m;
}

}  // namespace

const SiteTable& siteTable() {
    static const SiteTable table = build();
    return table;
}

const SiteRecord* findSite(const std::string& key) {
    auto it = siteTable().find(key);
    return it == siteTable().end() ? nullptr : &it->second;
}

const std::vector<std::string>& siteKeys() {
    static const std::vector<std::string> keys{"geoCentrum", "geoMorwinia", "geoTurmina", "geoOrdawice"};
    return keys;
}

}  // namespace stenwald
