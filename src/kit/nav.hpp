#pragma once
// Typed navigation: every screen's name and every screen parameter is a constant here, so a
// misspelt name fails to compile instead of going nowhere at run time.
//
//   gotoScreen(nav::geoZwiedz, nav::params(nav::root(key), nav::sceneName(key + "Zwiedzaj")));
//   std::optional<std::string> key = nav::read(params, nav::root);
//
// Parameters travel as a JSON object; a member of another type than its constant says counts
// as absent, never as an error.

#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace stenwald::nav {

// --- screen names
inline const std::string menu = "menu";
inline const std::string geoObiekt = "geoObiekt";
inline const std::string geoZwiedz = "geoZwiedz";
inline const std::string geoMap = "geoMap";
inline const std::string geoWiecej2 = "geoWiecej2";
inline const std::string geoGaleria = "geoGaleria";
inline const std::string geoGaleriaObrazek = "geoGaleriaObrazek";
inline const std::string geoGaleriaPanorama = "geoGaleriaPanorama";
inline const std::string geoObrazek = "geoObrazek";
inline const std::string geoCentrumRezerwacje = "geoCentrumRezerwacje";
inline const std::string geoCentrumWyslijRezerwacje = "geoCentrumWyslijRezerwacje";
inline const std::string geoPraktyczne = "geoPraktyczne";
inline const std::string geoPraktOdleglosci = "geoPraktOdleglosci";
inline const std::string geoPraktCoZwiedzic = "geoPraktCoZwiedzic";
inline const std::string geoPraktCoZwiedzicSzczeg = "geoPraktCoZwiedzicSzczeg";
inline const std::string geoPraktCiekawostka = "geoPraktCiekawostka";
inline const std::string geoGeologiaDravna = "geoGeologiaDravna";
inline const std::string geoOgrodBotaniczny = "geoOgrodBotaniczny";
inline const std::string geoPrzegladarkaWWW = "geoPrzegladarkaWWW";
inline const std::string geoUstawienia = "geoUstawienia";

// --- parameters
template <class T>
struct Value {
    const char* name;
    T value;
};

template <class T>
struct Param {
    const char* name;
    Value<T> operator()(T value) const { return {name, std::move(value)}; }
};

// The site key travels under the name each screen reads: `root` (explore, map, learn more,
// picture, panorama), `sceneName` (the site home screen; to the picture screen and the
// panorama it names the screen to go back to), `nazwaGal` (the gallery grid) and
// `nazwaGalerii` (the photo viewer): one idea, the site key, under the two gallery screens'
// own names.
inline constexpr Param<std::string> root{"root"};
inline constexpr Param<std::string> sceneName{"sceneName"};
inline constexpr Param<std::string> nazwaGal{"nazwaGal"};
inline constexpr Param<std::string> parent{"parent"};
inline constexpr Param<std::string> nazwaGalerii{"nazwaGalerii"};
// Two numbers from 1 that differ: `ktoryObrazek` is a photo's place in a site's gallery (the
// photo viewer opens at it); `nrObrazka` is a tour point's number (the explore screen shows it
// again when the picture screen or the panorama goes back).
inline constexpr Param<int> ktoryObrazek{"ktoryObrazek"};
inline constexpr Param<int> nrObrazka{"nrObrazka"};
inline constexpr Param<std::string> nazwaObrazka{"nazwaObrazka"};
inline constexpr Param<int> obiektIndeks{"obiektIndeks"};
inline constexpr Param<sw::Color> kolorOkna{"kolorOkna"};
inline constexpr Param<std::string> nazwaOkna{"nazwaOkna"};
inline constexpr Param<std::string> adresWWW{"adresWWW"};

// JSON forms: texts as strings, numbers whole, colours as [r, g, b].
sw::Json toJson(const std::string& v);
sw::Json toJson(int v);
sw::Json toJson(const sw::Color& v);
// The value of a member, or nothing for another type: a number with a fraction is no whole
// number; a colour is [r, g, b] or [r, g, b, a] of numbers, or {"r", "g", "b"}.
std::optional<std::string> fromJson(const sw::Json& v, const std::string*);
std::optional<int> fromJson(const sw::Json& v, const int*);
std::optional<sw::Color> fromJson(const sw::Json& v, const sw::Color*);

// The parameter record of a navigation.
template <class... T>
sw::Params params(const Value<T>&... values) {
    sw::Json p = sw::Json::object();
    ((p[values.name] = toJson(values.value)), ...);
    return p;
}

// A parameter of a received record; absent when missing or of another type.
template <class T>
std::optional<T> read(const sw::Params& params, const Param<T>& param) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(param.name);
    if (it == params.end()) return std::nullopt;
    return fromJson(*it, static_cast<const T*>(nullptr));
}

// Whether the record has the member at all (of any type).
template <class T>
bool has(const sw::Params& params, const Param<T>& param) {
    return params.is_object() && params.contains(param.name);
}

}  // namespace stenwald::nav
