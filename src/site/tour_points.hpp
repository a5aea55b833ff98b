#pragma once
// The tour points of a site: one JSON array of objects, one object per point in tour order,
// read with pobierzPlik (so in English the "_en.json" variant when it exists). A point's
// number is its position in the array counted from 1.
//
// Members of a point are typed: a member that is missing or of another JSON type than the one
// expected (string for names and texts, number for positions) is absent. An element of the
// array that is not an object is a point with every member absent, so that the numbering of
// the points after it is kept.

#include <optional>
#include <string>
#include <vector>

#include "frame/globals.hpp"
#include "site/gps.hpp"

namespace stenwald {

struct TourPoint {
    std::optional<std::string> nazwaPunktu;   // the point's name
    std::optional<std::string> opis;          // its description (a line break starts a paragraph)
    std::optional<std::string> nazwaZdjecia;  // thumbnail file name inside "galeria/"
    std::optional<double> pozSzerokosc;       // latitude, decimal degrees (the reserves)
    std::optional<double> pozDlugosc;         // longitude, decimal degrees (the reserves)
    std::optional<double> x, y;               // pixel position on the centre's map picture
    std::optional<std::string> adres;         // identifier of the beacon at the point (the centre)
    // The radius of the point's zone in metres: where a walker is taken to be at the point.
    // The screens do not use it; the walk report flags a point chosen outside it (50 m where
    // absent).
    std::optional<double> promien;

    bool hasPosition() const { return pozSzerokosc.has_value() && pozDlugosc.has_value(); }
    // "galeria/" + nazwaZdjecia ("galeria/" alone when the name is absent).
    std::string picturePath() const;
    // The full-size picture: fullPictureOf(picturePath()).
    std::string fullPicturePath() const;
};

// The full-size picture of a tour point's thumbnail: a name ending in "_z.jpg" with ".jpg" in
// its place; any other name is its own full-size picture. The tour reader and the content
// checker both take this rule.
std::string fullPictureOf(const std::string& thumbnail);

using TourPoints = std::vector<TourPoint>;

// Decodes a tour-point array; absent when the value is not an array.
std::optional<TourPoints> tourPointsFromJson(const Json& value);

// Reads the tour-point file at path (relative to the resources) with pobierzPlik; absent when
// the file is missing, unreadable, not JSON, or not an array.
std::optional<TourPoints> wczytajPunkty(const std::string& path);

// The tour point nearest to the visitor at a reserve (from 1): the best distance starts at
// 999999 m (the cut-off: a visitor farther from every point gets none); each point with a
// position in file order becomes the best when its great-circle distance is at most the best
// so far, so on equal distances the later point wins. Absent when none is within the cut-off
// or the visitor's position is unknown.
inline constexpr double kNearestPointCutOff = 999999;
std::optional<int> najblizszyPunktGPS(const TourPoints& points, const Place& visitor);

}  // namespace stenwald
