/*
 * Decodes a site's JSON array of tour points and finds the one nearest to a visitor. wczytajPunkty
 * hands the parsed file to tourPointsFromJson, whose vector keeps the array order;
 * najblizszyPunktGPS depends on that order for the number it returns and takes its distances from
 * Gps.
 */
#include "site/tour_points.hpp"

#include "frame/content_json.hpp"

namespace stenwald {

std::string TourPoint::picturePath() const { return "galeria/" + nazwaZdjecia.value_or(""); }

std::string TourPoint::fullPicturePath() const { return fullPictureOf(picturePath()); }

std::string fullPictureOf(const std::string& thumbnail) {
    const std::string_view suffix = "_z.jpg";
    if (!thumbnail.ends_with(suffix)) return thumbnail;
    // For example "las_z.jpg" becomes "las.jpg".
    return thumbnail.substr(0, thumbnail.size() - suffix.size()) + ".jpg";
}

std::optional<TourPoints> tourPointsFromJson(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    TourPoints points;
    points.reserve(value.size());
    for (const auto& element : value) {
        TourPoint p;
        if (element.is_object()) {
            p.nazwaPunktu = textMember(element, "nazwaPunktu");
            p.opis = textMember(element, "opis");
            p.nazwaZdjecia = textMember(element, "nazwaZdjecia");
            p.pozSzerokosc = numberMember(element, "pozSzerokosc");
            p.pozDlugosc = numberMember(element, "pozDlugosc");
            p.x = numberMember(element, "x");
            p.y = numberMember(element, "y");
            p.adres = textMember(element, "adres");
            p.promien = numberMember(element, "promien");
        }
        // Appended even when the element was no object; dropping it would shift the numbers of the
        // later points.
        points.push_back(std::move(p));
    }
    return points;
}

std::optional<TourPoints> wczytajPunkty(const std::string& path) {
    auto value = pobierzPlik(path);
    if (!value) return std::nullopt;
    return tourPointsFromJson(*value);
}

std::optional<int> najblizszyPunktGPS(const TourPoints& points, const Place& visitor) {
    if (!visitor.known()) return std::nullopt;
    double best = kNearestPointCutOff;
    std::optional<int> bestPoint;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TourPoint& p = points[i];
        // A point without a position is nowhere, not 0 m away.
        if (!p.hasPosition()) continue;
        const double d = Gps::distance(visitor, Place("", p.pozSzerokosc, p.pozDlugosc));
        // Distances of 120, 80 and 80 m return 3, because an equal distance replaces the earlier
        // best. Starting best at the cut-off makes this one test enforce the limit as well.
        if (d <= best) {
            best = d;
            bestPoint = static_cast<int>(i) + 1;
        }
    }
    return bestPoint;
}

}  // namespace stenwald
