// The site guide's modules on their own: distances and their texts, the tour-point reader,
// the reading of the Bluetooth bridge, the nearest-beacon match and the map pin placement.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "frame/globals.hpp"
#include "site/bluetooth.hpp"
#include "site/gps.hpp"
#include "site/tour_points.hpp"
#include "site_app.hpp"

namespace stenwald {
namespace {

// One degree of arc on the app's sphere (radius 6367000 m).
const double kDegree = 6367000.0 * std::numbers::pi / 180.0;

TEST(GpsDistance, GreatCircleOnTheAppsSphere) {
    struct Case {
        Place a, b;
        double metres;
    } cases[] = {
        {Place("", 0, 0), Place("", 0, 1), kDegree},      // along the equator
        {Place("", 10, 20), Place("", 11, 20), kDegree},  // along a meridian
        {Place("", 60, 0), Place("", 60, 1),              // a parallel is shorter: haversine
         2 * 6367000.0 * std::asin(std::cos(60 * std::numbers::pi / 180) * std::sin(std::numbers::pi / 360))},
        {Place("", 0, 0), Place("", 0, 180), 6367000.0 * std::numbers::pi},  // antipodes: asin capped at 1
        {Place("", 51.1, 17.03), Place("", 51.1, 17.03), 0},                 // a place and itself
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Gps::distance(c.a, c.b), c.metres, 1e-6 * std::max(1.0, c.metres));
        EXPECT_DOUBLE_EQ(Gps::distance(c.a, c.b), Gps::distance(c.b, c.a));
    }
}

TEST(GpsDistance, AnAbsentCoordinateGivesZero) {
    const Place full("", 50, 19);
    const Place noLat("", std::nullopt, 19), noLon("", 50, std::nullopt);
    for (const auto& p : {noLat, noLon}) {
        EXPECT_EQ(Gps::distance(full, p), 0);
        EXPECT_EQ(Gps::distance(p, full), 0);
        EXPECT_EQ(Gps::distancetx(full, p), "0 m");
    }
}

TEST(GpsDistance, TextRoundsHalvesUpAndCarriesWholeKilometres) {
    struct Case {
        double metres;
        const char* text;
    } cases[] = {
        {0, "0 m"},         {1499.4, "1499 m"},        {1499.49, "1499 m"},
        {1499.5, "1500 m"}, {1500, "1 km  500 m"},     {1999.5, "2 km "},
        {1999.6, "2 km "},  {2000.4, "2 km "},         {2500, "2 km  500 m"},
        {3000.2, "3 km "},  {12345.6, "12 km  346 m"}, {2000.6, "2 km  1 m"},
    };
    for (const auto& c : cases) EXPECT_EQ(Gps::distanceText(c.metres), c.text) << c.metres;
    // The text of a real pair of places goes through the same rule.
    EXPECT_EQ(Gps::distancetx(Place("", 0, 0), Place("", 0, 1)), "111 km  125 m");
}

TEST(GpsPlaces, TheVisitorThenTheFourSitesFromTheCatalogue) {
    site_test::SiteApp app;
    const auto& places = stenwald::gps().miejscaGPS();
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0].ort, "current");
    EXPECT_FALSE(places[0].known());
    const std::pair<const char*, const char*> sites[] = {{"Centrum Nortelii", "geoCentrum"},
                                                         {"Turmina", "geoTurmina"},
                                                         {"Morwinia", "geoMorwinia"},
                                                         {"Ordawice", "geoOrdawice"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const GeoPoint& at = globals.params_.at(sites[i].second).locGPS;
        EXPECT_EQ(places[i + 1].ort, sites[i].first);
        EXPECT_EQ(places[i + 1].latitude, at.latitude);
        EXPECT_EQ(places[i + 1].longitude, at.longitude);
    }
    // Distances between sites of the catalogue are real ones (the sites are not all at 0, 0).
    EXPECT_GT(Gps::distance(places[2], places[3]), 1000);
}

TEST(TourPoints, TypedMembersAndWrongTypesAbsent) {
    const Json file = Json::parse(R"([
        {"nazwaPunktu": "Skała", "opis": "A\nB", "nazwaZdjecia": "t01_z.jpg",
         "pozSzerokosc": 50.5, "pozDlugosc": 19, "x": 10, "y": 20.5, "adres": "AA:BB", "extra": [1]},
        {"nazwaPunktu": 7, "opis": null, "nazwaZdjecia": ["x"], "pozSzerokosc": "50.1",
         "pozDlugosc": true, "x": "1", "y": {}, "adres": 12},
        "not an object",
        {"nazwaZdjecia": "plain.jpg"}
    ])");
    auto points = tourPointsFromJson(file);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 4u);  // numbering is kept: point 4 stays point 4
    const TourPoint& a = (*points)[0];
    EXPECT_EQ(a.nazwaPunktu, "Skała");
    EXPECT_EQ(a.opis, "A\nB");
    EXPECT_EQ(a.pozSzerokosc, 50.5);
    EXPECT_EQ(a.pozDlugosc, 19);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 20.5);
    EXPECT_EQ(a.adres, "AA:BB");
    EXPECT_TRUE(a.hasPosition());
    EXPECT_EQ(a.picturePath(), "galeria/t01_z.jpg");
    EXPECT_EQ(a.fullPicturePath(), "galeria/t01.jpg");

    for (const TourPoint* p : {&(*points)[1], &(*points)[2]}) {
        EXPECT_FALSE(p->nazwaPunktu || p->opis || p->nazwaZdjecia || p->pozSzerokosc || p->pozDlugosc ||
                     p->x || p->y || p->adres);
        EXPECT_FALSE(p->hasPosition());
    }
    // A picture name without "_z.jpg" is its own full-size picture.
    EXPECT_EQ((*points)[3].fullPicturePath(), "galeria/plain.jpg");
    // Only a trailing "_z.jpg" names a thumbnail (the rule the content checker takes too).
    EXPECT_EQ(stenwald::fullPictureOf("galeria/a_z.jpg_z.jpg"), "galeria/a_z.jpg.jpg");
    EXPECT_EQ(stenwald::fullPictureOf("galeria/a_z.jpg.bak"), "galeria/a_z.jpg.bak");

    for (const char* notAnArray : {"{}", "null", "3", "\"[]\""})
        EXPECT_FALSE(tourPointsFromJson(Json::parse(notAnArray))) << notAnArray;
}

TEST(BluetoothReport, DecodedIntoResultOrMessage) {
    globals = Globals{};
    struct Case {
        std::optional<std::string> text;
        const char* language;
        std::optional<Json> result;
        std::optional<std::string> message;
    } cases[] = {
        {std::nullopt, "pl", std::nullopt, "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        {std::nullopt, "en", std::nullopt, "Device not supported Bluetooth v 4.0!"},
        {"garbage{", "en", std::nullopt, "Device not supported Bluetooth v 4.0!"},
        {"", "en", std::nullopt, "Device not supported Bluetooth v 4.0!"},
        {"null", "pl", std::nullopt, "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        {"0", "pl", Json(0), "Urządzenie nie obsługuje Bluetooth v 4.0!"},
        {"1", "pl", Json(1), "Włącz Bluetooth!"},
        {"1", "en", Json(1), "Turn on Bluetooth!"},
        {"2", "pl", Json(2), "Nie znaleziono urzadzeń"},
        {"2", "en", Json(2), "No devices found"},
        {R"([{"nazwaPunktu":"B1"}])", "en", Json::parse(R"([{"nazwaPunktu":"B1"}])"), std::nullopt},
        {"[]", "pl", Json::array(), std::nullopt},
        {"3", "pl", Json(3), std::nullopt},  // any other value counts as a device list
        // Nested past the JSON depth limit: not decodable, like garbage.
        {"[" + std::string(100000, '[') + R"({"nazwaPunktu":"B1"})" + std::string(100000, ']') + "]", "en",
         std::nullopt, "Device not supported Bluetooth v 4.0!"},
    };
    for (const auto& c : cases) {
        globals.language = c.language;
        auto r = decodeBluetoothReport(c.text);
        EXPECT_EQ(r.result, c.result) << c.text.value_or("(none)");
        EXPECT_EQ(r.message, c.message) << c.text.value_or("(none)");
        EXPECT_EQ(r.isDeviceList(), c.result && !c.message);
    }
    globals = Globals{};
}

TEST(BluetoothNearest, DeviceOrderDecidesUnknownBeaconsPassedOver) {
    auto points = tourPointsFromJson(Json::parse(R"([
        {"adres": "P1"}, {"adres": "P2"}, {"adres": "P3"}, {"adres": "P2"}, {"nazwaPunktu": "no beacon"}
    ])"));
    ASSERT_TRUE(points);
    struct Case {
        const char* devices;
        std::optional<int> point;
    } cases[] = {
        {R"([{"nazwaPunktu":"X"},{"nazwaPunktu":"P3"}])", 3},   // an unknown beacon is passed over
        {R"([{"nazwaPunktu":"P3"},{"nazwaPunktu":"P1"}])", 3},  // the nearer beacon wins, not file order
        {R"([{"nazwaPunktu":"P1"},{"nazwaPunktu":"P3"}])", 1},
        {R"([{"nazwaPunktu":"P2"}])", 2},  // first of two equal `adres` wins
        {R"([])", std::nullopt},
        {R"([{"nazwaPunktu":"X"}])", std::nullopt},
        {R"([{"rssi":-40},{"nazwaPunktu":null},{"nazwaPunktu":3},"P1",{"nazwaPunktu":"P2","rssi":-70}])", 2},
        {R"(7)", std::nullopt},
        {R"({"nazwaPunktu":"P1"})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(znajdzNajblizszyPunktBluetooth(*points, Json::parse(c.devices)), c.point) << c.devices;
}

TEST(BluetoothPin, StandsOnThePicturePixelAtAnyScaleAndPosition) {
    // A 1000 x 800 picture stand-in, its pin in another group offset from the map's.
    auto root = sw::Group::create();
    auto mapLayer = sw::Group::create();
    auto pinLayer = sw::Group::create();
    root->insert(mapLayer);
    root->insert(pinLayer);
    pinLayer->x = 30;
    pinLayer->y = -12;
    auto map = sw::Container::create(1000, 800);
    mapLayer->insert(map);
    auto pin = sw::Container::create(20, 30);
    auto other = sw::Container::create(5, 5);
    pinLayer->insert(pin);
    pinLayer->insert(other);

    struct Case {
        double s, mx, my, px, py;
    } cases[] = {
        {1, 500, 400, 0, 0}, {0.72, 360, 640, 250, 125}, {1.6, 100, -50, 999, 1}, {3, -700, 900, 640, 360}};
    for (const auto& c : cases) {
        map->xScale = map->yScale = c.s;
        map->x = c.mx;
        map->y = c.my;
        other->toFront();
        ustawPinBluetooth1(*map, *pin, c.px, c.py);
        const sw::Point at = pin->localToContent({pin->width() / 2, pin->height() / 2});
        EXPECT_NEAR(at.x, c.mx - 1000 * c.s / 2 + c.px * c.s, 1e-9);
        EXPECT_NEAR(at.y, c.my - 800 * c.s / 2 + c.py * c.s, 1e-9);
        EXPECT_EQ(pinLayer->indexOf(pin.get()), pinLayer->numChildren() - 1);  // brought to the front
    }
}

}  // namespace
}  // namespace stenwald
