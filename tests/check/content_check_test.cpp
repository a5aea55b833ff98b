// The content checker on the shipped resources and on copies of them with one fault each, laid
// over from tests/data/check or removed.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "check/check_support.hpp"
#include "check/content_check.hpp"
#include "gallery/galeria.hpp"
#include "platform/entry.hpp"
#include "support/shipped_park.hpp"

namespace {

namespace fs = std::filesystem;
using sw::check::Finding;
using sw::test::briefs;
using ::testing::UnorderedElementsAreArray;

// Runs the content checker and compares what it reports, turned into one-line strings by briefs,
// with the lines a test expects. The shipped folder is checked as it stands; the altered content
// lives in temporary copies, so a test can overwrite or delete resources there without touching
// the source. The parameterised test takes its cases from a table: copy, lay a fixture over it or
// remove a resource, check, compare. The map bounds and gallery checks are called directly with
// made-up values. The last test leaves the checker aside and reads the gallery catalogue, after
// selecting the shipped park.
const fs::path kAssets = STENWALD_ASSETS_DIR;
// A folder in here has to mirror the resource tree, because its contents are copied onto the root
// of the copy: a file zwiedzanie/turminaPunkty.json inside bad_json lands on the resource of the
// same relative path.
const fs::path kFixtures = fs::path(STENWALD_TEST_DATA_DIR) / "check";

// Checks without laying the screens out: these faults are not about texts' lengths, and the
// layout (four runs of the app) would only make the tests slower.
const sw::check::CheckOptions kNoLayout{.layout = false};

// Warnings count here too: briefs keeps them with a "!" in front, and orphaned pictures are not
// filtered out as they are in the parameterised test, so an unused picture in the shipped content
// fails this test.
TEST(ContentCheck, ShippedResourcesHaveNoFaultAndNoWarning) {
    // No options are passed, unlike the checks of the altered copies, which switch the layout off.
    EXPECT_THAT(briefs(sw::check::checkContent(kAssets.string())), ::testing::IsEmpty());
}

// One row of the table below. The cases there fill either fixture or removed and leave the other
// "", though the test would apply both, the fixture first. An unused one must be "" and not null,
// since the test reads its first character.
struct BrokenCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const char* fixture;  // folder under tests/data/check laid over the copy, or ""
    const char* removed;  // resource removed from the copy, or ""
    // The complete list of findings in the form briefs gives them, in any order. A "!file.orphan"
    // line can't be expected here, as the test drops those before comparing.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// The copy is made in the test body, so a case starts from unaltered content and can't see what
// another one changed.
TEST_P(BrokenContent, ReportsExactlyTheFault) {
    const BrokenCase& c = GetParam();
    sw::test::AssetsCopy copy;
    // An empty string begins with its terminating zero, which makes the condition false and skips
    // the step.
    if (*c.fixture)
        fs::copy(kFixtures / c.fixture, copy.dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // fs::remove returns false when the path does not exist. The assertion then stops a case whose
    // resource has been renamed, rather than letting it go on with intact content and fail with a
    // confusing list.
    if (*c.removed) {
        ASSERT_TRUE(fs::remove(copy.dir / c.removed)) << c.removed;
    }
    // A fixture replaces a whole file by a small one, which leaves the shipped pictures it no
    // longer names unused; those orphans are not what the case is about (they have a test of
    // their own).
    std::vector<std::string> found;
    // The prefix holds the "!" and the closing space, so it drops just the warnings with exactly
    // this id; a file.orphan reported as an error would stay in the list.
    for (const auto& b : briefs(sw::check::checkContent(copy.dir.string(), kNoLayout)))
        if (!b.starts_with("!file.orphan ")) found.push_back(b);
    // The match is exact apart from order: a further finding, a missing one or the same one
    // reported twice fails the case.
    EXPECT_THAT(found, UnorderedElementsAreArray(c.expected));
}

// Keys count from 0 but the messages from 1, so /1/pozSzerokosc belongs to "point 2". Where a
// fixture alters both the Polish and the English file, the finding is expected once for each. The
// lambda at the end names the tests, for example
// Faults/BrokenContent.ReportsExactlyTheFault/json_cut_short.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContent,
    ::testing::Values(
        BrokenCase{"json_cut_short",
                   "bad_json",
                   "",
                   {"json.syntax zwiedzanie/turminaPunkty.json: does not parse as JSON: syntax error while parsing value "
                    "- unexpected end of input; expected '[', '{', or a literal"}},
        BrokenCase{"members_missing_or_of_the_wrong_type",
                   "wrong_members",
                   "",
                   {"json.member zwiedzanie/ordawicePunkty.json /0/pozSzerokosc: point 1: no number member pozSzerokosc",
                    "json.member zwiedzanie/ordawicePunkty.json /1/pozDlugosc: point 2: no number member pozDlugosc",
                    "json.member zwiedzanie/ordawicePunkty_en.json /0/opis: point 1: no string member opis",
                    "json.member zwiedzanie/ordawicePunkty_en.json /0/pozSzerokosc: point 1: no number member pozSzerokosc",
                    "json.member zwiedzanie/ordawicePunkty_en.json /1/pozDlugosc: point 2: no number member pozDlugosc"}},
        BrokenCase{"reserve_points_outside_the_map_bounds",
                   "outside_bounds",
                   "",
                   {"point.off-map zwiedzanie/morwiniaPunkty.json /1/pozSzerokosc: point 2: (52.4, 19.7151) is outside "
                    "the map bounds of geoMorwinia",
                    "point.off-map zwiedzanie/morwiniaPunkty.json /2/pozSzerokosc: point 3: (52.3429, 19.73) is outside "
                    "the map bounds of geoMorwinia",
                    "point.off-map zwiedzanie/morwiniaPunkty_en.json /1/pozSzerokosc: point 2: (52.4, 19.7151) is "
                    "outside the map bounds of geoMorwinia",
                    "point.off-map zwiedzanie/morwiniaPunkty_en.json /2/pozSzerokosc: point 3: (52.3429, 19.73) is "
                    "outside the map bounds of geoMorwinia"}},
        BrokenCase{"centre_point_outside_its_floor_plan",
                   "centre_outside_map",
                   "",
                   {"point.off-map zwiedzanie/centrumPunkty.json /1/x: point 2: (1700, 780) is outside the map picture "
                    "obrazki/cenMap.jpg (1600x1200)",
                    "point.off-map zwiedzanie/centrumPunkty_en.json /1/x: point 2: (1700, 780) is outside the map "
                    "picture obrazki/cenMap.jpg (1600x1200)"}},
        BrokenCase{"english_variants_that_differ",
                   "english_differs",
                   "",
                   {"tour.differs zwiedzanie/centrumPunkty_en.json /0/nazwaZdjecia: point 1: picture c02_z.jpg differs "
                    "from the Polish c01_z.jpg",
                    "tour.differs zwiedzanie/centrumPunkty_en.json /0/x: point 1: position differs from the Polish file",
                    "tour.differs zwiedzanie/centrumPunkty_en.json /0/adres: point 1: beacon identifier differs from the "
                    "Polish file",
                    "tour.differs zwiedzanie/centrumPunkty_en.json /1/nazwaZdjecia: point 2: picture c01_z.jpg differs "
                    "from the Polish c02_z.jpg",
                    "tour.differs zwiedzanie/centrumPunkty_en.json /1/x: point 2: position differs from the Polish file",
                    "tour.differs zwiedzanie/centrumPunkty_en.json /1/adres: point 2: beacon identifier differs from the "
                    "Polish file",
                    "language.length zwiedzanie/turminaPunkty_en.json: lists 1 point(s), the Polish file 10"}},
        BrokenCase{"tour_pictures_of_unequal_size",
                   "unequal_pictures",
                   "",
                   {"picture.size zwiedzanie/turminaPunkty.json /1/nazwaZdjecia: point 2: picture galeria/t05_z.jpg is "
                    "100x40, not 720x300 like galeria/t02_z.jpg",
                    "picture.size zwiedzanie/turminaPunkty_en.json /1/nazwaZdjecia: point 2: picture galeria/t05_z.jpg "
                    "is 100x40, not 720x300 like galeria/t02_z.jpg"}},
        BrokenCase{"panorama_tile_of_another_height",
                   "tile_height",
                   "",
                   {"picture.size galeria/panoramy/t16_p_3.jpg: panorama tile is 70 high, galeria/panoramy/t16_p_1.jpg "
                    "720"}},
        BrokenCase{"page_with_broken_references",
                   "broken_page",
                   "",
                   {"page.link pomoc/index_en.html src: picture ../obrazki/missing.png does not resolve",
                    "page.link pomoc/index_en.html href: link nowhere.html does not resolve",
                    "page.link pomoc/index_en.html href: href ../../../etc/passwd leads outside the resources",
                    "html.alt pomoc/index_en.html img: the picture ../obrazki/lewo.png has no alt text",
                    "html.alt pomoc/index_en.html img: the picture ../obrazki/missing.png has no alt text"}},
        BrokenCase{"sight_without_address_photo_or_text_description",
                   "sight_members",
                   "",
                   {"json.member praktyczne/coZwiedzic.json /1/adres: sight 2: no string member adres",
                    "file.missing praktyczne/nieznane.jpg: missing sight photo",
                    "json.member praktyczne/coZwiedzic.json /2/opis: sight 3: opis is not a string",
                    "!sight.no-description praktyczne/coZwiedzic.json /1: sight 2: has no description",
                    "language.length praktyczne/coZwiedzic_en.json: lists 12 sight(s), the Polish file 3"}},
        BrokenCase{"file_that_is_not_a_picture",
                   "not_a_picture",
                   "",
                   {"picture.unreadable obrazki/zoomin.png: picture is not a readable picture"}},
        BrokenCase{"missing_interface_picture", "", "obrazki/x.png", {"file.missing obrazki/x.png: missing picture"}},
        BrokenCase{"missing_thumbnail", "", "galeria/c51_g.jpg", {"file.missing galeria/c51_g.jpg: missing thumbnail"}},
        BrokenCase{"thumbnails_that_are_not_small",
                   "big_thumbnails",
                   "",
                   {"thumbnail.size galeria/m07_g.jpg: thumbnail is 640x400, larger than 400 on its longer side",
                    "thumbnail.size galeria/o09_g.jpg: thumbnail is 320x200, not smaller than its photo (300x180)"}},
        BrokenCase{"missing_full_size_tour_picture",
                   "",
                   "galeria/m04.jpg",
                   {"file.missing galeria/m04.jpg: missing full-size tour picture"}},
        BrokenCase{"missing_panorama_tile",
                   "",
                   "galeria/panoramy/m04_p_7.jpg",
                   {"file.missing galeria/panoramy/m04_p_7.jpg: missing panorama tile"}},
        BrokenCase{"missing_english_tour", "", "zwiedzanie/ordawicePunkty_en.json",
                   {"file.missing zwiedzanie/ordawicePunkty_en.json: missing English variant"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing picture names every place of the content that uses it, with its line.
TEST(ContentCheck, AMissingPictureNamesTheTextsThatUseIt) {
    sw::test::AssetsCopy copy;
    ASSERT_TRUE(fs::remove(copy.dir / "galeria/t08_z.jpg"));
    const auto findings = sw::check::checkContent(copy.dir.string(), kNoLayout);
    // This must be an ASSERT, since findings[0] is read next; on failure the message lists what
    // was found instead.
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(briefs(findings));
    const Finding& f = findings[0];
    EXPECT_EQ(sw::test::brief(f), "file.missing galeria/t08_z.jpg: missing tour picture");
    // Guards the two indexed reads in the loop header below.
    ASSERT_EQ(f.usedBy.size(), 2u);
    // The order is part of the expectation: the Polish file comes first, then the English one.
    for (const auto& [place, file] : {std::pair{f.usedBy[0], "zwiedzanie/turminaPunkty.json"},
                                      {f.usedBy[1], "zwiedzanie/turminaPunkty_en.json"}}) {
        EXPECT_EQ(place.path, file);
        // Index 2 is the third point of the tour, in both languages.
        EXPECT_EQ(place.key, "/2/nazwaZdjecia");
        // The line of that member in the file as shipped (one member a line).
        const std::string text = copy.text(file);
        // The quotes are part of the search, so a longer file name that merely ends in t08_z.jpg
        // can't match.
        const auto at = text.find("\"t08_z.jpg\"");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(place.line, 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    // The text stops at the colon, so the line number is pinned by the loop above and not here.
    EXPECT_THAT(sw::check::findingText(f), ::testing::HasSubstr("    used by zwiedzanie/turminaPunkty.json:"));
}

// The order must be strict: equal corners, as in the fourth case, give both a latitude and a
// longitude finding. In the last case 152.3 is north of 52.29, so the order holds and the range
// finding stands alone.
TEST(ContentCheck, MapBoundsMustRunFromTheNorthWestToTheSouthEast) {
    struct Case {
        // Left-top corner first, then right-bottom, latitude before longitude, as checkMapBounds
        // takes them.
        double ltLat, ltLon, rbLat, rbLon;
        std::vector<std::string> expected;
    } cases[] = {
        {52.3, 19.7, 52.29, 19.71, {}},
        {52.29, 19.7, 52.3, 19.71,
         {"map.bounds geoTurmina: map bounds: lefttop_lat 52.29 is not north of rightbottom_lat 52.3"}},
        {52.3, 19.71, 52.29, 19.7,
         {"map.bounds geoTurmina: map bounds: lefttop_lon 19.71 is not west of rightbottom_lon 19.7"}},
        {52.3, 19.7, 52.3, 19.7,
         {"map.bounds geoTurmina: map bounds: lefttop_lat 52.3 is not north of rightbottom_lat 52.3",
          "map.bounds geoTurmina: map bounds: lefttop_lon 19.7 is not west of rightbottom_lon 19.7"}},
        {152.3, 19.7, 52.29, 19.71, {"value.range geoTurmina: map bounds: lefttop_lat 152.3 is not between -90 and 90"}},
    };
    // Whole vectors are compared, so the order matters here: the latitude finding comes before the
    // longitude one.
    for (const auto& c : cases)
        EXPECT_EQ(briefs(sw::check::checkMapBounds("geoTurmina", c.ltLat, c.ltLon, c.rbLat, c.rbLon)), c.expected)
            << c.ltLat << " " << c.ltLon;
}

TEST(ContentCheck, AnEmptyGalleryIsAFaultAnOddOneIsNot) {
    // The site key takes the place of a path in the finding, as the list belongs to a site and not
    // to a file.
    EXPECT_THAT(briefs(sw::check::checkGallery(kAssets.string(), "geoTestPliki", {})),
                UnorderedElementsAreArray({"gallery.empty geoTestPliki: gallery list holds no photo"}));
    // Three photos, an odd number, from the shipped folder; they also stand in the geoCentrum
    // list.
    EXPECT_THAT(briefs(sw::check::checkGallery(kAssets.string(), "geoTestPliki",
                                               {"galeria/c51.jpg", "galeria/c52.jpg", "galeria/c53.jpg"})),
                ::testing::IsEmpty());
}

TEST(ContentCheck, NumbersInFindingsKeepTheirDecimalPointUnderADecimalCommaLocale) {
    // Set before the copy is checked and kept to the end of the test, so that both reading the
    // JSON numbers and writing them into the messages happen under this locale.
    sw::test::ScopedLocale polish("pl_PL.UTF-8");
    if (!polish.active()) GTEST_SKIP() << "no pl_PL.UTF-8 locale (tools/deps.sh generates it)";
    sw::test::AssetsCopy copy;
    // The same fixture as the case reserve_points_outside_the_map_bounds, whose full list is
    // compared there. One line is enough here: with a decimal comma it would hold 52,4 and not
    // match.
    fs::copy(kFixtures / "outside_bounds", copy.dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    EXPECT_THAT(briefs(sw::check::checkContent(copy.dir.string(), kNoLayout)),
                ::testing::Contains("point.off-map zwiedzanie/morwiniaPunkty.json /1/pozSzerokosc: point 2: (52.4, "
                                    "19.7151) is outside the map bounds of geoMorwinia"));
}

// The catalogue's lists, by count and by their first, boundary and last photos.
TEST(Galeria, ListsAndColoursOfTheFourSites) {
    // Comes before galeria() is called below, which takes no argument and so can't be told which
    // park to use.
    test_support::useShippedPark();
    struct Row {
        std::string key;
        std::size_t count;
        // The positions sit where the numbering changes, so a shifted or merged list shows up.
        std::vector<std::pair<std::size_t, std::string>> at;  // 0-based position, photo
        sw::Color colour;
    };
    // The last position is the count less one: 24 photos end at 23. In geoCentrum 0 to 9 run from
    // c51 to c60 and 10 starts again at c01. In geoMorwinia 8 is m01, so an unbroken run would put
    // m04 at 11; expecting m05 there pins the gap. The geoTurmina and geoOrdawice rows pin a gap
    // in the same way.
    const std::vector<Row> rows{
        {"geoCentrum", 24, {{0, "galeria/c51.jpg"}, {9, "galeria/c60.jpg"}, {10, "galeria/c01.jpg"}, {23, "galeria/c14.jpg"}}, {0.49, 0.6, 0.136}},
        {"geoTurmina", 22, {{0, "galeria/t51.jpg"}, {6, "galeria/t57.jpg"}, {7, "galeria/t02.jpg"}, {12, "galeria/t08.jpg"}, {21, "galeria/t23.jpg"}}, {0.682, 0.004, 0.153}},
        {"geoMorwinia", 20, {{0, "galeria/m51.jpg"}, {7, "galeria/m58.jpg"}, {8, "galeria/m01.jpg"}, {11, "galeria/m05.jpg"}, {19, "galeria/m16.jpg"}}, {0.063, 0.298, 0.906}},
        {"geoOrdawice", 16, {{0, "galeria/o51.jpg"}, {4, "galeria/o55.jpg"}, {5, "galeria/o01.jpg"}, {7, "galeria/o04.jpg"}, {15, "galeria/o12.jpg"}}, {0, 0.251, 0.196}},
    };
    const auto& g = stenwald::galeria();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const auto* list = g.pliki(row.key);
        // The pointer is dereferenced next, so a null has to end the test here, which also leaves
        // the remaining rows unchecked.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), row.count);
        // A wrong count does not stop the test, so at() is used: a position beyond a short list
        // throws, which GoogleTest reports as a failure, where [] would read past the end.
        for (const auto& [i, photo] : row.at) EXPECT_EQ(list->at(i), photo);
        ASSERT_NE(g.kolor(row.key), nullptr);
        EXPECT_EQ(*g.kolor(row.key), row.colour);
    }
    // This key has a colour but no photo list, so the two lookups must answer independently: pliki
    // gives null for it.
    ASSERT_NE(g.kolor("geoPraktyczne"), nullptr);
    EXPECT_EQ(*g.kolor("geoPraktyczne"), (sw::Color{0.922, 0.635, 0}));
    EXPECT_EQ(g.pliki("geoPraktyczne"), nullptr);
    // The "_g" goes before the extension and the folder is kept.
    EXPECT_EQ(stenwald::miniaturaZdjecia("galeria/c51.jpg"), "galeria/c51_g.jpg");
}

}  // namespace
