// The park file: the shipped park as the app reads it, a table of broken files with the exact
// error each gives (file, member, what), and the app started on a park with faults.

#include "frame/park.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/start.hpp"
#include "frame/content_json.hpp"
#include "frame/globals.hpp"
#include "frame/translations.hpp"
#include "support/temp_folder.hpp"
#include "support/test_app.hpp"

namespace {

using stenwald::ParkError;
using sw::Json;

// A sound park of two sites: an indoor one and an outdoor one.
Json soundPark() {
    // Each member here is sound, so a case that changes one thing gets errors from that change
    // alone. The pictures and photos are paths that parsePark() accepts though this test creates
    // no such files.
    Json site = {{"key", "geoKamien"},
                 {"indoor", false},
                 {"titleKey", "geoKamienMText"},
                 {"fullNameKey", "geoKamienMText"},
                 {"nearKey", "geoKamienMText"},
                 {"placeName", "Kamień"},
                 {"bgrdColor", {0.2, 0.3, 0.4}},
                 {"galleryColour", {0.1, 0.1, 0.1}},
                 {"baner", "obrazki/a.png"},
                 {"wiecej", "obrazki/b.png"},
                 {"zwiedzaj", "obrazki/c.png"},
                 {"zameldujFB", "obrazki/d.png"},
                 {"geoZwiedzMapa", "obrazki/map.jpg"},
                 {"geoZwiedzPusty", "obrazki/e.png"},
                 {"punktyOpisy", "zwiedzanie/kamien.json"},
                 {"menuTile", "obrazki/tile.png"},
                 {"menuIcon", "obrazki/icon.png"},
                 {"locGPS", {{"latitude", 50.5}, {"longitude", 20.5}}},
                 {"graniceGPS",
                  {{"lefttop_lat", 50.6},
                   {"lefttop_lon", 20.4},
                   {"rightbottom_lat", 50.4},
                   {"rightbottom_lon", 20.6}}},
                 {"photos", {"galeria/k1.jpg", "galeria/k2.jpg", "galeria/k3.jpg"}}};
    // The hall is a copy, so a later edit of one site in the JSON does not reach the other. Both
    // do share the text geoKamienMText, so a fault in that text hits both.
    Json hall = site;
    hall["key"] = "geoHala";
    hall["indoor"] = true;
    // Bounds and the near text belong to outdoor sites: the table below shows that leaving either
    // out of an outdoor site is an error, while this indoor one loads without them.
    hall.erase("graniceGPS");
    hall.erase("nearKey");
    // The order of the sites matters: kamien() takes index 1, and the home site is the hall at
    // index 0, so breaking Kamień does not also bring a homeSite error. The Polish text is one
    // string and the English one a list of parts, which covers both forms a text can take.
    return {{"name", "Kamienny Park"},
            {"homeSite", "geoHala"},
            {"panoramas", {"k2.jpg"}},
            {"texts", {{"geoKamienMText", {{"pl", "KAMIEŃ"}, {"en", {"THE ", "STONE"}}}}}},
            {"sites", {hall, site}}};
}

// Returns a reference into the given park, so a case edits the JSON in place. The index holds as
// long as soundPark() lists the hall first.
Json& kamien(Json& park) { return park["sites"][1]; }

TEST(ParkFile, TheShippedParkHasItsFourSitesInMenuOrder) {
    const auto load = stenwald::loadParkFolder(STENWALD_ASSETS_DIR);
    // The message is evaluated after ok() has failed, so a sound park never calls front() on an
    // empty error list.
    ASSERT_TRUE(load.ok()) << stenwald::parkErrorLine(load.errors.front());
    const auto& park = load.park;
    EXPECT_EQ(park.name, "Stenwald");
    EXPECT_EQ(park.homeSite, "geoCentrum");
    std::vector<std::string> keys;
    for (const auto& s : park.sites) keys.push_back(s.name);
    // Compares order as well as content, since the menu order comes from the file. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(keys, (std::vector<std::string>{"geoCentrum", "geoTurmina", "geoMorwinia", "geoOrdawice"}));
    for (const auto& s : park.sites) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.indoor, s.name == "geoCentrum");
        // Bounds must be there for each outdoor site and absent for the indoor one; the position
        // check that follows therefore runs for the outdoor sites.
        EXPECT_EQ(s.graniceGPS.has_value(), !s.indoor);
        if (s.graniceGPS) {
            EXPECT_TRUE(s.graniceGPS->contains(s.locGPS.latitude, s.locGPS.longitude));
        }
        // Stricter than the parser, which also accepts a key from the park's own texts: the
        // shipped titles must be in the translation table.
        EXPECT_TRUE(stenwald::translations.contains(s.titleKey));
        EXPECT_EQ(s.nearKey.empty(), s.indoor);
    }
    const auto& turmina = *park.find("geoTurmina");
    EXPECT_EQ(turmina.bgrdColor, (sw::Color{0.682, 0.004, 0.153}));
    EXPECT_EQ(turmina.baner, "obrazki/banTurm.png");
    EXPECT_EQ(turmina.punktyOpisy, "zwiedzanie/turminaPunkty.json");
    EXPECT_EQ(turmina.photos.size(), 22u);
    // The short name drops the leading geo and starts with a small letter: geoTurmina gives
    // turmina.
    EXPECT_EQ(turmina.shortName(), "turmina");
    EXPECT_EQ(park.find("geoCentrum")->galleryColour, (sw::Color{0.49, 0.6, 0.136}));
    EXPECT_EQ(park.panoramas.size(), 9u);
}

TEST(ParkFile, ASoundParkLoadsWithItsTexts) {
    const auto load = stenwald::parsePark(soundPark().dump());
    ASSERT_TRUE(load.ok()) << stenwald::parkErrorLine(load.errors.front());
    // Stops the test here on a wrong count, because the next lines index sites[1].
    ASSERT_EQ(load.park.sites.size(), 2u);
    EXPECT_EQ(load.park.sites[1].photos.size(), 3u);
    EXPECT_EQ(load.park.texts.at("geoKamienMText")["en"].parts, (std::vector<std::string>{"THE ", "STONE"}));
}

// One row of the table: an edit that spoils a sound park, and the complete result expected from
// parsing it.
struct Broken {
    // Serves as the printed value and, with its punctuation replaced, as the test's name, so it
    // must differ between rows even after that replacement.
    const char* what;
    std::function<void(Json&)> breakIt;
    // The whole list in the order reported. An extra, missing or reordered error fails the case.
    std::vector<ParkError> errors;
    std::size_t sites;  // the sites that load
};

// GoogleTest finds this function through the namespace of Broken. Without it a failure would show
// the struct as raw bytes, since a std::function cannot be printed.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class BrokenPark : public ::testing::TestWithParam<Broken> {};

// Each case starts from a fresh soundPark(), spoils it, and sends it through dump() and
// parsePark(), so the fault takes the same route as one in a real file.
TEST_P(BrokenPark, NamesTheMemberAndWhatIsWrong) {
    const Broken& c = GetParam();
    Json park = soundPark();
    c.breakIt(park);
    // The second argument is the file name that the errors carry. Leaving it out gives park.json
    // too, as the test of text that is no park file relies on.
    const auto load = stenwald::parsePark(park.dump(), "park.json");
    // Errors and surviving sites are checked separately, because an error does not always cost a
    // site: a missing park name or an unknown member leaves both in.
    EXPECT_EQ(load.errors, c.errors);
    EXPECT_EQ(load.park.sites.size(), c.sites);
}

const std::string kColour = "is not a colour: [red, green, blue], each from 0 to 1";

// Members are named by path: sites, the site's key, the member. A site without a key is named by
// its position counted from 1, so index 1 gives sites.2, and photos[1] is likewise reported as
// photos[2]. Faults spread: without its English, geoKamienMText counts as absent, which costs the
// hall two members and Kamień three, and then the home site is gone. With the text's own error
// that makes 1 + 2 + 3 + 1 = 7 errors and no site.
INSTANTIATE_TEST_SUITE_P(
    Members, BrokenPark,
    ::testing::Values(
        Broken{"no name", [](Json& p) { p.erase("name"); }, {{"park.json", "name", "is missing"}}, 2},
        Broken{"a colour of two numbers",
               [](Json& p) {
                   kamien(p)["bgrdColor"] = {0.1, 0.2};
               },
               {{"park.json", "sites.geoKamien.bgrdColor", kColour}},
               1},
        Broken{"a colour above 1",
               [](Json& p) {
                   // One part out of range condemns the whole colour: the error names the member,
                   // not the part, and reads the same as for a wrong count of numbers.
                   kamien(p)["galleryColour"] = {0, 1.5, 0};
               },
               {{"park.json", "sites.geoKamien.galleryColour", kColour}},
               1},
        Broken{"a picture outside the folder",
               [](Json& p) { kamien(p)["baner"] = "../obrazki/a.png"; },
               {{"park.json", "sites.geoKamien.baner",
                 "\"../obrazki/a.png\" is not a path inside the content folder"}},
               1},
        Broken{"an absolute path",
               [](Json& p) { kamien(p)["punktyOpisy"] = "/etc/passwd"; },
               {{"park.json", "sites.geoKamien.punktyOpisy",
                 "\"/etc/passwd\" is not a path inside the content folder"}},
               1},
        Broken{"a number for a text",
               [](Json& p) { kamien(p)["placeName"] = 7; },
               {{"park.json", "sites.geoKamien.placeName", "is not a text"}},
               1},
        Broken{"an outdoor site without bounds",
               [](Json& p) { kamien(p).erase("graniceGPS"); },
               {{"park.json", "sites.geoKamien.graniceGPS", "is missing"}},
               1},
        Broken{"bounds from the south-east",
               [](Json& p) {
                   // Both corners are swapped, so each axis fails its own check. The two errors
                   // share one member path and still cost a single site.
                   kamien(p)["graniceGPS"] = {{"lefttop_lat", 50.4},
                                              {"lefttop_lon", 20.6},
                                              {"rightbottom_lat", 50.6},
                                              {"rightbottom_lon", 20.4}};
               },
               {{"park.json", "sites.geoKamien.graniceGPS",
                 "lefttop_lat 50.4 is not north of rightbottom_lat 50.6"},
                {"park.json", "sites.geoKamien.graniceGPS",
                 "lefttop_lon 20.6 is not west of rightbottom_lon 20.4"}},
               1},
        Broken{"a latitude beyond the pole",
               [](Json& p) { kamien(p)["locGPS"]["latitude"] = 95; },
               {{"park.json", "sites.geoKamien.locGPS.latitude", "95 is not between -90 and 90 degrees"}},
               1},
        Broken{"a text key that nothing holds",
               [](Json& p) { kamien(p)["titleKey"] = "geoNicMText"; },
               {{"park.json", "sites.geoKamien.titleKey",
                 "no text geoNicMText in the translation table or the park's texts"}},
               1},
        Broken{"an outdoor site without its near text",
               [](Json& p) { kamien(p).erase("nearKey"); },
               {{"park.json", "sites.geoKamien.nearKey", "is missing"}},
               1},
        Broken{"indoor given as text",
               [](Json& p) { kamien(p)["indoor"] = "no"; },
               {{"park.json", "sites.geoKamien.indoor", "is not true or false"}},
               1},
        Broken{"a photo that is a number",
               [](Json& p) { kamien(p)["photos"][1] = 2; },
               {{"park.json", "sites.geoKamien.photos[2]", "is not a file name"}},
               1},
        Broken{"two sites with one key",
               [](Json& p) { kamien(p)["key"] = "geoHala"; },
               {{"park.json", "sites.geoHala.key", "geoHala is the key of an earlier site too"}},
               1},
        Broken{"a site without a key",
               [](Json& p) { kamien(p).erase("key"); },
               {{"park.json", "sites.2.key", "is missing"}},
               1},
        Broken{"a misspelt member, which leaves the site in",
               [](Json& p) {
                   // The correctly spelt bgrdColor is still there, so nothing required is missing
                   // and the site stays; the extra member is reported all the same.
                   kamien(p)["bgrdColour"] = {0, 0, 0};
               },
               {{"park.json", "sites.geoKamien.bgrdColour", "is not a member of the park file"}},
               2},
        Broken{"a home site that is not sound",
               [](Json& p) { p["sites"][0]["baner"] = ""; },
               {{"park.json", "sites.geoHala.baner", "is empty"},
                {"park.json", "homeSite", "geoHala is not a sound site of the park"}},
               1},
        Broken{"a text without English",
               [](Json& p) { p["texts"]["geoKamienMText"].erase("en"); },
               {{"park.json", "texts.geoKamienMText.en", "is missing"},
                {"park.json", "sites.geoHala.titleKey",
                 "no text geoKamienMText in the translation table or the park's texts"},
                {"park.json", "sites.geoHala.fullNameKey",
                 "no text geoKamienMText in the translation table or the park's texts"},
                {"park.json", "sites.geoKamien.titleKey",
                 "no text geoKamienMText in the translation table or the park's texts"},
                {"park.json", "sites.geoKamien.fullNameKey",
                 "no text geoKamienMText in the translation table or the park's texts"},
                {"park.json", "sites.geoKamien.nearKey",
                 "no text geoKamienMText in the translation table or the park's texts"},
                {"park.json", "homeSite", "geoHala is not a sound site of the park"}},
               0},
        Broken{"no site",
               [](Json& p) { p["sites"] = Json::array(); },
               {{"park.json", "sites", "is not a list of one site or more"},
                {"park.json", "homeSite", "geoHala is not a sound site of the park"}},
               0}),
    [](const auto& info) {
        std::string name;
        // GoogleTest takes letters, digits and underscores in these names, so "bounds from the
        // south-east" becomes bounds_from_the_south_east. The cast to unsigned char is needed
        // because isalnum() is undefined for negative values.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(ParkFile, TextThatIsNoParkFile) {
    // A fault of the file as a whole has no member, so that field is empty.
    EXPECT_EQ(stenwald::parsePark("{ not json").errors,
              (std::vector<ParkError>{{"park.json", "", "does not parse as JSON"}}));
    // Valid JSON that is not an object gives one error, not one for each member it lacks.
    EXPECT_EQ(stenwald::parsePark("[1, 2]").errors.size(), 1u);
    sw::test::TempFolder empty("stenwald-park");
    EXPECT_EQ(stenwald::loadParkFolder(empty.str()).errors,
              (std::vector<ParkError>{{"park.json", "", "is missing"}}));
    EXPECT_EQ(stenwald::parkErrorLine({"park.json", "sites.geoA.baner", "is empty"}),
              "park.json: sites.geoA.baner: is empty");
}

TEST(ParkFile, MapBoundsProjectAndContain) {
    // The order is top latitude, left longitude, bottom latitude, right longitude: 0.2 degrees
    // each way, laid over 1000 by 500 pixels below.
    const stenwald::GeoBounds b{50.6, 20.4, 50.4, 20.6};
    struct Case {
        double lat, lon, x, y;
        bool inside;
    } cases[] = {{50.6, 20.4, 0, 0, true},
                 {50.4, 20.6, 1000, 500, true},
                 {50.5, 20.5, 500, 250, true},
                 {50.7, 20.5, 500, -250, false},
                 {50.5, 20.3, -500, 250, false}};
    for (const auto& c : cases) {
        // Pixels run linearly from the top left corner, with y growing southwards. Latitude 50.7
        // gives (50.6 - 50.7) / 0.2 * 500 = -250: a point outside still gets a pixel, off the map,
        // and contains() is what tells it apart. Points on the corners count as inside.
        const auto p = b.pixelOf(c.lat, c.lon, 1000, 500);
        ASSERT_TRUE(p);
        // A tolerance is needed because differences such as 50.6 - 50.4 are not exact in a double.
        EXPECT_NEAR(p->x, c.x, 1e-6);
        EXPECT_NEAR(p->y, c.y, 1e-6);
        EXPECT_EQ(b.contains(c.lat, c.lon), c.inside) << c.lat << " " << c.lon;
    }
    // Top and bottom share one latitude, so there is no height to divide by and pixelOf() gives no
    // point.
    EXPECT_FALSE((stenwald::GeoBounds{50.5, 20.4, 50.5, 20.6}.pixelOf(50.5, 20.5, 1000, 500)));
}

// The app on a park with faults: each error goes to the console, the sound sites are on the
// menu, and a park that cannot be read leaves the menu with the practical-information tile.
TEST(ParkFile, TheAppStartsWithTheSoundSitesAndSaysWhatIsWrong) {
    // Both cases use this one folder, which holds nothing but the park file a case puts there.
    sw::test::TempFolder content("stenwald-park");
    struct Case {
        const char* what;
        // The text to write as park.json; nullopt starts the app with no such file.
        std::optional<std::string> file;
        std::vector<std::string> console;
        // The site tiles expected on the menu. Any of the four shipped sites not listed must be
        // absent.
        std::vector<std::string> tiles;
    } cases[] = {
        {"no park file", std::nullopt, {"Park file: park.json: is missing"}, {}},
        {"one site unsound",
         [] {
             // Starts from the shipped park, so a single spoilt member is the one difference.
             // Index 2 is geoMorwinia; the home site geoCentrum stays sound.
             Json p = stenwald::readDiskJson(STENWALD_ASSETS_DIR "/park.json").value();
             p["sites"][2]["menuTile"] = 5;
             return p.dump();
         }(),
         {"Park file: park.json: sites.geoMorwinia.menuTile: is not a text"},
         {"geoCentrum", "geoTurmina", "geoOrdawice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous round. On the first round there is none, which remove()
        // reports by its result and not by throwing.
        std::filesystem::remove(content.path() / "park.json");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the app starts.
        if (c.file) std::ofstream(content.path() / "park.json") << *c.file;
        sw::DriverOptions o;
        o.resourcesDir = content.str();
        TestApp app(stenwald::appHooks(), o);
        // Leaves time for the start-up transition to the menu, which takes 400 ms on a first
        // start.
        app.wait(1000);
        EXPECT_EQ(app.screen(), "menu");
        // Looks for the expected lines among whatever else the console holds, so additional output
        // does not fail the case.
        for (const auto& line : c.console) EXPECT_TRUE(app.consoleHas(line)) << line;
        EXPECT_NE(app.named("tile.geoPraktyczne"), nullptr);
        for (const char* key : {"geoCentrum", "geoTurmina", "geoMorwinia", "geoOrdawice"}) {
            // The tiles are std::string, so find() compares the key by its characters and not by
            // its pointer.
            const bool expected = std::find(c.tiles.begin(), c.tiles.end(), key) != c.tiles.end();
            EXPECT_EQ(app.named(std::string("tile.") + key) != nullptr, expected) << key;
        }
    }
}

}  // namespace
