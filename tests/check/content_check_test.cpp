// The content checker on the shipped resources and on copies of them with one fault each.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "check/content_check.hpp"
#include "platform/entry.hpp"
#include "gallery/galeria.hpp"
#include "support/temp_folder.hpp"
#include "support/shipped_park.hpp"

namespace sw::check {
inline void PrintTo(const Fault& f, std::ostream* os) { *os << faultLine(f); }
}  // namespace sw::check

namespace {

namespace fs = std::filesystem;
using sw::check::Fault;
using ::testing::UnorderedElementsAreArray;

const fs::path kAssets = STENWALD_ASSETS_DIR;
const fs::path kFixtures = fs::path(STENWALD_TEST_DATA_DIR) / "check";

// A copy of the shipped resources in a temporary folder, removed at the end of the test.
class ContentCopy : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<sw::test::TempFolder>("stenwald-content");
        dir_ = folder_->path() / "assets";
        fs::copy(kAssets, dir_, fs::copy_options::recursive);
    }
    void TearDown() override { folder_.reset(); }

    // Lays the files of a fixture folder over the copy.
    void overlay(const std::string& fixture) {
        fs::copy(kFixtures / fixture, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    std::unique_ptr<sw::test::TempFolder> folder_;
    fs::path dir_;
};

TEST(ContentCheck, ShippedResourcesHaveNoFaultAndNoWarning) {
    const auto faults = sw::check::checkContent(kAssets.string());
    std::vector<std::string> lines;
    for (const auto& f : faults) lines.push_back(sw::check::faultLine(f));
    EXPECT_THAT(lines, ::testing::IsEmpty());
}

struct BrokenCase {
    const char* name;
    const char* fixture;  // folder under tests/data/check laid over the copy, or ""
    const char* removed;  // resource removed from the copy, or ""
    std::vector<Fault> expected;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenContent : public ContentCopy, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, ReportsExactlyTheFault) {
    const BrokenCase& c = GetParam();
    if (*c.fixture) overlay(c.fixture);
    if (*c.removed) {
        ASSERT_TRUE(fs::remove(dir_ / c.removed)) << c.removed;
    }
    const auto faults = sw::check::checkContent(dir_.string());
    EXPECT_THAT(faults, UnorderedElementsAreArray(c.expected));
}

const std::string kTurmina = "zwiedzanie/turminaPunkty.json";
const std::string kOrda = "zwiedzanie/ordawicePunkty.json", kOrdaEn = "zwiedzanie/ordawicePunkty_en.json";
const std::string kMorw = "zwiedzanie/morwiniaPunkty.json", kMorwEn = "zwiedzanie/morwiniaPunkty_en.json";
const std::string kCentre = "zwiedzanie/centrumPunkty.json", kCentreEn = "zwiedzanie/centrumPunkty_en.json";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContent,
    ::testing::Values(
        BrokenCase{"json_that_does_not_parse", "bad_json", "", {{kTurmina, "does not parse as JSON"}}},
        BrokenCase{"members_missing_or_of_the_wrong_type",
                   "wrong_members",
                   "",
                   {{kOrda, "point 1: no number member pozSzerokosc"},
                    {kOrda, "point 2: no number member pozDlugosc"},
                    {kOrdaEn, "point 1: no string member opis"},
                    {kOrdaEn, "point 1: no number member pozSzerokosc"},
                    {kOrdaEn, "point 2: no number member pozDlugosc"}}},
        BrokenCase{"reserve_points_outside_the_map_bounds",
                   "outside_bounds",
                   "",
                   {{kMorw, "point 2: (52.4, 19.7151) is outside the map bounds of geoMorwinia"},
                    {kMorw, "point 3: (52.3429, 19.73) is outside the map bounds of geoMorwinia"},
                    {kMorwEn, "point 2: (52.4, 19.7151) is outside the map bounds of geoMorwinia"},
                    {kMorwEn, "point 3: (52.3429, 19.73) is outside the map bounds of geoMorwinia"}}},
        BrokenCase{"centre_point_outside_its_floor_plan",
                   "centre_outside_map",
                   "",
                   {{kCentre, "point 2: (1700, 780) is outside the map picture obrazki/cenMap.jpg (1600x1200)"},
                    {kCentreEn, "point 2: (1700, 780) is outside the map picture obrazki/cenMap.jpg (1600x1200)"}}},
        BrokenCase{"english_variants_that_differ",
                   "english_differs",
                   "",
                   {{kCentreEn, "point 1: picture c02_z.jpg differs from the Polish c01_z.jpg"},
                    {kCentreEn, "point 1: position differs from the Polish file"},
                    {kCentreEn, "point 1: beacon identifier differs from the Polish file"},
                    {kCentreEn, "point 2: picture c01_z.jpg differs from the Polish c02_z.jpg"},
                    {kCentreEn, "point 2: position differs from the Polish file"},
                    {kCentreEn, "point 2: beacon identifier differs from the Polish file"},
                    {"zwiedzanie/turminaPunkty_en.json", "lists 1 point(s), the Polish file 10"}}},
        BrokenCase{"tour_pictures_of_unequal_size",
                   "unequal_pictures",
                   "",
                   {{kTurmina, "point 2: picture galeria/t05_z.jpg is 100x40, not 720x300 like galeria/t02_z.jpg"},
                    {"zwiedzanie/turminaPunkty_en.json",
                     "point 2: picture galeria/t05_z.jpg is 100x40, not 720x300 like galeria/t02_z.jpg"}}},
        BrokenCase{"panorama_tile_of_another_height",
                   "tile_height",
                   "",
                   {{"galeria/panoramy/t16_p_3.jpg", "panorama tile is 70 high, galeria/panoramy/t16_p_1.jpg 720"}}},
        BrokenCase{"page_with_broken_references",
                   "broken_page",
                   "",
                   {{"pomoc/index_en.html", "picture ../obrazki/missing.png does not resolve"},
                    {"pomoc/index_en.html", "link nowhere.html does not resolve"},
                    {"pomoc/index_en.html", "href ../../../etc/passwd leads outside the resources"}}},
        BrokenCase{"sight_without_address_photo_or_text_description",
                   "sight_members",
                   "",
                   {{"praktyczne/coZwiedzic.json", "sight 2: no string member adres"},
                    {"praktyczne/nieznane.jpg", "missing sight photo"},
                    {"praktyczne/coZwiedzic.json", "sight 3: opis is not a string"},
                    {"praktyczne/coZwiedzic.json", "sight 2: has no description", true},
                    {"praktyczne/coZwiedzic_en.json", "lists 12 sight(s), the Polish file 3"}}},
        BrokenCase{"file_that_is_not_a_picture",
                   "not_a_picture",
                   "",
                   {{"obrazki/zoomin.png", "picture is not a readable picture"}}},
        BrokenCase{"missing_interface_picture", "", "obrazki/x.png", {{"obrazki/x.png", "missing picture"}}},
        BrokenCase{"missing_thumbnail", "", "galeria/c51_g.jpg", {{"galeria/c51_g.jpg", "missing thumbnail"}}},
        BrokenCase{"thumbnails_that_are_not_small",
                   "big_thumbnails",
                   "",
                   {{"galeria/m07_g.jpg", "thumbnail is 640x400, larger than 400 on its longer side"},
                    {"galeria/o09_g.jpg", "thumbnail is 320x200, not smaller than its photo (300x180)"}}},
        BrokenCase{"missing_tour_picture", "", "galeria/t08_z.jpg", {{"galeria/t08_z.jpg", "missing tour picture"}}},
        BrokenCase{"missing_full_size_tour_picture",
                   "",
                   "galeria/m04.jpg",
                   {{"galeria/m04.jpg", "missing full-size tour picture"}}},
        BrokenCase{"missing_panorama_tile",
                   "",
                   "galeria/panoramy/m04_p_7.jpg",
                   {{"galeria/panoramy/m04_p_7.jpg", "missing panorama tile"}}},
        BrokenCase{"missing_english_tour", "", "zwiedzanie/ordawicePunkty_en.json",
                   {{kOrdaEn, "missing English variant"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, MapBoundsMustRunFromTheNorthWestToTheSouthEast) {
    struct Case {
        double ltLat, ltLon, rbLat, rbLon;
        std::vector<Fault> expected;
    } cases[] = {
        {52.3, 19.7, 52.29, 19.71, {}},
        {52.29, 19.7, 52.3, 19.71,
         {{"geoTurmina", "map bounds: lefttop_lat 52.29 is not north of rightbottom_lat 52.3"}}},
        {52.3, 19.71, 52.29, 19.7,
         {{"geoTurmina", "map bounds: lefttop_lon 19.71 is not west of rightbottom_lon 19.7"}}},
        {52.3, 19.7, 52.3, 19.7,
         {{"geoTurmina", "map bounds: lefttop_lat 52.3 is not north of rightbottom_lat 52.3"},
          {"geoTurmina", "map bounds: lefttop_lon 19.7 is not west of rightbottom_lon 19.7"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sw::check::checkMapBounds("geoTurmina", c.ltLat, c.ltLon, c.rbLat, c.rbLon), c.expected)
            << c.ltLat << " " << c.ltLon;
}

TEST(ContentCheck, AnEmptyGalleryIsAFaultAnOddOneIsNot) {
    EXPECT_THAT(sw::check::checkGallery(kAssets.string(), "geoTest.photos", {}),
                UnorderedElementsAreArray(std::vector<Fault>{{"geoTest.photos", "gallery list holds no photo"}}));
    EXPECT_THAT(sw::check::checkGallery(kAssets.string(), "geoTest.photos",
                                        {"galeria/c51.jpg", "galeria/c52.jpg", "galeria/c53.jpg"}),
                ::testing::IsEmpty());
}

TEST_F(ContentCopy, NumbersInFaultsKeepTheirDecimalPointUnderADecimalCommaLocale) {
    sw::test::ScopedLocale polish("pl_PL.UTF-8");
    if (!polish.active()) GTEST_SKIP() << "no pl_PL.UTF-8 locale (tools/deps.sh generates it)";
    overlay("outside_bounds");
    const auto faults = sw::check::checkContent(dir_.string());
    EXPECT_THAT(faults, ::testing::Contains(
                            Fault{kMorw, "point 2: (52.4, 19.7151) is outside the map bounds of geoMorwinia"}));
}

TEST_F(ContentCopy, CommandPrintsOneFaultALineAndFailsOnlyWhenFaulty) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sw::runContentCheck(kAssets.string()), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::Not(::testing::HasSubstr("FAULT")));

    fs::remove(dir_ / "obrazki/lewo.png");
    fs::remove(dir_ / "galeria/o05_g.jpg");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sw::runContentCheck(dir_.string()), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, ::testing::HasSubstr("FAULT: obrazki/lewo.png: missing picture\n"));
    EXPECT_THAT(out, ::testing::HasSubstr("FAULT: galeria/o05_g.jpg: missing thumbnail\n"));
}

// The catalogue's lists, by count and by their first, boundary and last photos.
TEST(Galeria, ListsAndColoursOfTheFourSites) {
    test_support::useShippedPark();
    struct Row {
        std::string key;
        std::size_t count;
        std::vector<std::pair<std::size_t, std::string>> at;  // 0-based position, photo
        sw::Color colour;
    };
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
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), row.count);
        for (const auto& [i, photo] : row.at) EXPECT_EQ(list->at(i), photo);
        ASSERT_NE(g.kolor(row.key), nullptr);
        EXPECT_EQ(*g.kolor(row.key), row.colour);
    }
    ASSERT_NE(g.kolor("geoPraktyczne"), nullptr);
    EXPECT_EQ(*g.kolor("geoPraktyczne"), (sw::Color{0.922, 0.635, 0}));
    EXPECT_EQ(g.pliki("geoPraktyczne"), nullptr);
    EXPECT_EQ(stenwald::miniaturaZdjecia("galeria/c51.jpg"), "galeria/c51_g.jpg");
}

}  // namespace
