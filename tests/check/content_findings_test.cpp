// The content checker's findings of what a visitor would see wrong, each shown by a copy of the
// shipped resources with one thing broken in it, and its output for tools.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QImage>
#include <QString>

#include "check/content_check.hpp"
#include "platform/entry.hpp"
#include "support/temp_folder.hpp"

namespace sw::check {
inline void PrintTo(const Fault& f, std::ostream* os) { *os << faultLine(f); }
}  // namespace sw::check

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sw::check::Fault;
using ::testing::UnorderedElementsAreArray;

const fs::path kAssets = STENWALD_ASSETS_DIR;

// The copy being broken: JSON and text files edited in place.
struct Copy {
    fs::path dir;
    json read(const std::string& rel) const {
        std::ifstream in(dir / rel);
        return json::parse(in);
    }
    void write(const std::string& rel, const json& j) const { std::ofstream(dir / rel) << j.dump(1); }
    void edit(const std::string& rel, const std::function<void(json&)>& change) const {
        json j = read(rel);
        change(j);
        write(rel, j);
    }
    std::string text(const std::string& rel) const {
        std::ifstream in(dir / rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void put(const std::string& rel, const std::string& content) const {
        std::ofstream(dir / rel, std::ios::binary) << content;
    }
};

struct Finding {
    const char* name;
    std::function<void(const Copy&)> breakIt;
    std::vector<Fault> expected;
};
void PrintTo(const Finding& f, std::ostream* os) { *os << f.name; }

Fault warning(std::string path, std::string what) { return {std::move(path), std::move(what), true}; }

const std::string kTurmina = "zwiedzanie/turminaPunkty.json", kTurminaEn = "zwiedzanie/turminaPunkty_en.json";
const std::string kCentre = "zwiedzanie/centrumPunkty.json", kCentreEn = "zwiedzanie/centrumPunkty_en.json";
const std::string kSites = "zwiedzanie/opisMiejsc.json", kSitesEn = "zwiedzanie/opisMiejsc_en.json";

class ContentFinding : public ::testing::TestWithParam<Finding> {
protected:
    void SetUp() override {
        folder_ = std::make_unique<sw::test::TempFolder>("stenwald-findings");
        copy_.dir = folder_->path() / "assets";
        fs::copy(kAssets, copy_.dir, fs::copy_options::recursive);
    }
    std::unique_ptr<sw::test::TempFolder> folder_;
    Copy copy_;
};

TEST_P(ContentFinding, ReportsExactlyTheFinding) {
    GetParam().breakIt(copy_);
    EXPECT_THAT(sw::check::checkContent(copy_.dir.string()), UnorderedElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Findings, ContentFinding,
    ::testing::Values(
        Finding{"empty_texts_a_visitor_reads",
                [](const Copy& c) {
                    c.edit(kTurmina, [](json& j) { j[1]["nazwaPunktu"] = "  "; });
                    c.edit(kTurminaEn, [](json& j) { j[2]["opis"] = ""; });
                    c.edit(kSites, [](json& j) { j["geoMorwinia"] = "\n"; });
                    c.edit("praktyczne/ciekawostki_en.json", [](json& j) { j[0]["opis"] = " "; });
                    c.edit("praktyczne/ogrod.json", [](json& j) { j[0]["opis"] = ""; });
                    c.edit("praktyczne/coZwiedzic.json", [](json& j) { j[0]["nazwa"] = ""; });
                },
                {{kTurmina, "point 2: nazwaPunktu is empty"},
                 {kTurminaEn, "point 3: opis is empty"},
                 {kSites, "site description: geoMorwinia is empty"},
                 {"praktyczne/ciekawostki_en.json", "curiosity 1: opis is empty"},
                 {"praktyczne/ogrod.json", "element 1: opis is empty"},
                 {"praktyczne/coZwiedzic.json", "sight 1: nazwa is empty"}}},
        Finding{"sight_without_a_description_is_a_warning",
                [](const Copy& c) { c.edit("praktyczne/coZwiedzic_en.json", [](json& j) { j[3].erase("opis"); }); },
                {warning("praktyczne/coZwiedzic_en.json", "sight 4: has no description")}},
        Finding{"english_lists_of_another_length",
                [](const Copy& c) {
                    c.edit("praktyczne/ciekawostki_en.json", [](json& j) { j.erase(j.size() - 1); });
                    c.edit("praktyczne/coZwiedzic_en.json", [](json& j) { j.push_back(j[0]); });
                },
                {{"praktyczne/ciekawostki_en.json", "lists 21 curiosity(s), the Polish file 22"},
                 {"praktyczne/coZwiedzic_en.json", "lists 13 sight(s), the Polish file 12"}}},
        Finding{"english_texts_that_are_polish",
                [](const Copy& c) {
                    const json pl = c.read(kSites);
                    c.edit(kSitesEn, [&](json& j) { j["geoTurmina"] = pl["geoTurmina"]; });
                    const json sights = c.read("praktyczne/coZwiedzic.json");
                    c.edit("praktyczne/coZwiedzic_en.json", [&](json& j) { j[1]["opis"] = sights[1]["opis"]; });
                    c.edit(kTurminaEn, [](json& j) {
                        j[0]["opis"] = "Szlak zaczyna się przy parkingu i prowadzi do ściany, która jest czerwona.";
                    });
                    c.edit(kTurmina, [](json& j) {
                        j[0]["opis"] = "The trail starts at the car park and leads to the wall of red sandstone.";
                    });
                },
                {warning(kSitesEn, "site description geoTurmina: the English text is the Polish one"),
                 warning("praktyczne/coZwiedzic_en.json", "sight 2 opis: the English text is the Polish one"),
                 warning(kTurminaEn, "point 1 opis: the English text reads as Polish"),
                 warning(kTurmina, "point 1 opis: the Polish text reads as English")}},
        Finding{"pages_blank_without_their_language_or_the_polish_page",
                [](const Copy& c) {
                    c.put("pomoc/index_en.html", "");
                    c.put("oAplikacji/index_en.html", c.text("oAplikacji/index.html"));
                    std::string pl = c.text("oStenwaldu/stenwald.html");
                    pl.replace(pl.find("lang=\"pl\""), 9, "lang=\"en\"");
                    c.put("oStenwaldu/stenwald.html", pl);
                },
                {{"pomoc/index_en.html", "page shows no text"},
                 {"pomoc/index_en.html", "page has no lang attribute (\"en\")"},
                 {"oAplikacji/index_en.html", "the English page is the Polish page"},
                 {"oAplikacji/index_en.html", "page says lang \"pl\", not \"en\""},
                 {"oStenwaldu/stenwald.html", "page says lang \"en\", not \"pl\""}}},
        Finding{"truncated_photo_that_still_opens",
                [](const Copy& c) {
                    const std::string photo = c.text("galeria/c52.jpg");
                    c.put("galeria/c52.jpg", photo.substr(0, photo.size() / 2));
                },
                {{"galeria/c52.jpg",
                  "gallery photo is truncated or corrupt (decoder: Corrupt JPEG data: premature end of data "
                  "segment)"}}},
        Finding{"photo_far_bigger_than_any_screen_shows_it",
                [](const Copy& c) {
                    QImage big(3000, 2000, QImage::Format_RGB32);
                    big.fill(Qt::darkGreen);
                    ASSERT_TRUE(big.save(QString::fromStdString((c.dir / "galeria/c52.jpg").string()), "JPEG"));
                },
                {warning("galeria/c52.jpg", "gallery photo is 3000x2000, far bigger than any screen shows it: "
                                            "use 1280x853")}},
        Finding{"centre_points_sharing_a_beacon_or_one_beacon_in_one_language",
                [](const Copy& c) {
                    // Point 5's beacon STW-C05 is in neither tour now; STW-C99 only in the English one.
                    c.edit(kCentre, [](json& j) { j[4]["adres"] = j[1]["adres"]; });
                    c.edit(kCentreEn, [](json& j) { j[4]["adres"] = "STW-C99"; });
                },
                {{kCentre, "points 2 and 5 have the same beacon STW-C02"},
                 {kCentreEn, "point 5: beacon identifier differs from the Polish file"},
                 {kCentreEn, "beacon STW-C99 is in the English tour only"}}},
        Finding{"reserve_points_at_one_position",
                [](const Copy& c) {
                    for (const auto& f : {kTurmina, kTurminaEn})
                        c.edit(f, [](json& j) {
                            j[3]["pozSzerokosc"] = j[6]["pozSzerokosc"];
                            j[3]["pozDlugosc"] = j[6]["pozDlugosc"];
                        });
                },
                {{kTurmina, "points 4 and 7 stand at the same position"},
                 {kTurminaEn, "points 4 and 7 stand at the same position"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, GuessesTheLanguageByItsShortWords) {
    struct Row {
        const char* text;
        const char* language;
    };
    const Row rows[] = {
        {"The reserve is a former quarry of red sandstone with the tracks of reptiles.", "en"},
        {"Rezerwat to dawny kamieniołom czerwonego piaskowca, w którym są tropy gadów i się zachowały.", "pl"},
        // Polish place names in an English text do not make it Polish.
        {"The Turmina reserve lies in Wąwóz Kamieniarzy, south of the town, and is open all year.", "en"},
        {"Wąwóz Kamieniarzy", ""},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(sw::check::guessLanguage(r.text), r.language) << r.text;
}

TEST(ContentCheck, JsonOutputAndWarningsThatDoNotFailTheCheck) {
    const std::vector<Fault> findings{{"a.json", "point 1: opis is empty"},
                                      warning("b.json", "sight 2: has no description")};
    const json out = json::parse(sw::check::faultsJson(findings));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (json{{"severity", "fault"}, {"path", "a.json"}, {"what", "point 1: opis is empty"}}));
    EXPECT_EQ(out[1]["severity"], "warning");
    EXPECT_EQ(sw::check::faultLine(findings[1]), "WARNING: b.json: sight 2: has no description");

    // A copy whose only finding is a warning passes; printed as JSON it is one array.
    sw::test::TempFolder folder("stenwald-findings");
    const fs::path dir = folder.path() / "assets";
    fs::copy(kAssets, dir, fs::copy_options::recursive);
    Copy{dir}.edit("praktyczne/coZwiedzic.json", [](json& j) { j[0].erase("opis"); });
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sw::runContentCheck(dir.string(), true), 0);
    const json printed = json::parse(::testing::internal::GetCapturedStdout());
    ASSERT_TRUE(printed.is_array());
    EXPECT_THAT(printed, ::testing::Contains(json{{"severity", "warning"},
                                                  {"path", "praktyczne/coZwiedzic.json"},
                                                  {"what", "sight 1: has no description"}}));
    // A fault fails it.
    Copy{dir}.edit("praktyczne/coZwiedzic.json", [](json& j) { j[0]["nazwa"] = ""; });
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sw::runContentCheck(dir.string()), 1);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                ::testing::HasSubstr("FAULT: praktyczne/coZwiedzic.json: sight 1: nazwa is empty\n"));
}

}  // namespace
