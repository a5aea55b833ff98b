/*
 * Enters the four gallery screens in the screen manager under their navigation names, handing over
 * the maker functions themselves, so that no screen object is built at this point.
 */
#include "gallery/screens.hpp"

#include "gallery/geoGaleria.hpp"
#include "gallery/geoGaleriaObrazek.hpp"
#include "gallery/geoGaleriaPanorama.hpp"
#include "gallery/geoObrazek.hpp"
#include "kit/nav.hpp"

namespace stenwald {

void registerGalleryScreens(sw::ScreenManager& screens) {
    screens.registerScreen(nav::geoGaleria, makeGeoGaleria);
    screens.registerScreen(nav::geoGaleriaObrazek, makeGeoGaleriaObrazek);
    screens.registerScreen(nav::geoGaleriaPanorama, makeGeoGaleriaPanorama);
    screens.registerScreen(nav::geoObrazek, makeGeoObrazek);
}

}  // namespace stenwald
