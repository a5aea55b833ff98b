// The content checker's findings of what a visitor would see wrong, each planted in a copy of
// the shipped resources, with its rule's id and its place; the ignore file; the output for
// people and for tools.

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "check/check_support.hpp"
#include "check/content_check.hpp"
#include "check/text_rules.hpp"
#include "platform/entry.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sw::check::Finding;
using sw::test::AssetsCopy;
using sw::test::briefs;
using ::testing::UnorderedElementsAreArray;

// Each pair names the Polish file first and its English counterpart second. The lambdas in the
// table below use these names without capturing them, which works because they have static
// storage.
const std::string kTurmina = "zwiedzanie/turminaPunkty.json", kTurminaEn = "zwiedzanie/turminaPunkty_en.json";
const std::string kCentre = "zwiedzanie/centrumPunkty.json", kCentreEn = "zwiedzanie/centrumPunkty_en.json";
const std::string kSites = "zwiedzanie/opisMiejsc.json", kSitesEn = "zwiedzanie/opisMiejsc_en.json";
const std::string kSights = "praktyczne/coZwiedzic.json", kSightsEn = "praktyczne/coZwiedzic_en.json";

// One row of the parameter table: what to spoil in a fresh copy of the resources and the complete
// list of findings that must follow. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits and underscores.
struct Planted {
    const char* name;
    // Runs on the test's own copy before the check. A fatal ASSERT inside it returns from the
    // lambda only: the test is marked failed, but the check still runs on whatever was planted
    // until then.
    std::function<void(const AssetsCopy&)> plant;
    // Written as id, path, key, colon and message. A leading "!" marks a warning and a line
    // without it a fault; keys are JSON pointers counting from 0, while messages count points and
    // sights from 1.
    std::vector<std::string> expected;  // sw::test::brief of each finding
    bool layout = false;                // lay the screens out (only what is about texts' lengths)
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Planted. Failure messages then show the row's name instead of a dump of the struct's bytes.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

// Holds no state of its own: every row makes its own AssetsCopy in the test body, so no row sees
// what another has planted.
class PlantedFault : public ::testing::TestWithParam<Planted> {};

// The match below is exact but ignores order, so a side effect of a planted fault has to be listed
// too, and an extra finding fails the row. This also means the untouched resources may not yield
// findings of their own; one that did would fail every row.
TEST_P(PlantedFault, IsCaughtWithItsIdAndPlace) {
    AssetsCopy copy;
    GetParam().plant(copy);
    const auto findings = sw::check::checkContent(copy.dir.string(), {.layout = GetParam().layout});
    EXPECT_THAT(briefs(findings), UnorderedElementsAreArray(GetParam().expected));
    // Every finding says what to do, and one at a key of a file with lines says where in it.
    for (const auto& f : findings) {
        EXPECT_FALSE(f.todo.empty()) << sw::test::brief(f);
        // Findings about a whole file, such as an orphan or a list of the wrong length, carry no
        // key and are let off; pictures have no lines to point at.
        if (!f.place.key.empty() && (f.place.path.ends_with(".json") || f.place.path.ends_with(".html"))) {
            EXPECT_GT(f.place.line, 0) << sw::test::brief(f);
            EXPECT_GT(f.place.column, 0) << sw::test::brief(f);
        }
    }
}

// The last argument names each test after its row, so a single row can be picked with a filter on
// that name.
INSTANTIATE_TEST_SUITE_P(
    Findings, PlantedFault,
    ::testing::Values(
        Planted{"empty_texts_a_visitor_reads",
                [](const AssetsCopy& c) {
                    // Texts made only of spaces or line breaks count as empty, just like "". Index
                    // 1 here gives the key /1 and the words "point 2" in the finding.
                    c.edit(kTurmina, [](json& j) { j[1]["nazwaPunktu"] = "  "; });
                    c.edit(kTurminaEn, [](json& j) { j[2]["opis"] = ""; });
                    c.edit(kSites, [](json& j) { j["geoMorwinia"] = "\n"; });
                    c.edit("praktyczne/ciekawostki_en.json", [](json& j) { j[0]["opis"] = " "; });
                    c.edit("praktyczne/ogrod.json", [](json& j) { j[0]["opis"] = ""; });
                    c.edit(kSights, [](json& j) { j[0]["nazwa"] = ""; });
                    c.edit(kSightsEn, [](json& j) { j[1]["adres"] = ""; });
                },
                {"text.empty zwiedzanie/turminaPunkty.json /1/nazwaPunktu: point 2: nazwaPunktu is empty",
                 "text.empty zwiedzanie/turminaPunkty_en.json /2/opis: point 3: opis is empty",
                 "text.empty zwiedzanie/opisMiejsc.json /geoMorwinia: site description: geoMorwinia is empty",
                 "text.empty praktyczne/ciekawostki_en.json /0/opis: curiosity 1: opis is empty",
                 "text.empty praktyczne/ogrod.json /0/opis: element 1: opis is empty",
                 "text.empty praktyczne/coZwiedzic.json /0/nazwa: sight 1: nazwa is empty",
                 "text.empty praktyczne/coZwiedzic_en.json /1/adres: sight 2: adres is empty"}},
        Planted{"mojibake",
                [](const AssetsCopy& c) {
                    // The letter ś is the bytes C5 9B in UTF-8; read as Windows-1252 they turn
                    // into Å and ›. The checker reverses this, so its message can name the letter
                    // that was meant.
                    c.edit(kTurmina, [](json& j) { j[1]["nazwaPunktu"] = "Czerwona Å›ciana"; });
                    c.edit(kSightsEn, [](json& j) { j[2]["opis"] = "A Baroque church built in 1712â€“1730."; });
                    // These three bytes are U+FFFD in UTF-8. The letter it replaced cannot be
                    // worked out from it, so the message differs from the other two and offers no
                    // correction.
                    c.edit("praktyczne/ciekawostki.json", [](json& j) { j[3]["opis"] = "Skamieniałe muszle \xEF\xBF\xBD."; });
                },
                {"text.mojibake zwiedzanie/turminaPunkty.json /1/nazwaPunktu: point 2: nazwaPunktu: \"Å›\" is \"ś\" "
                 "read in the wrong encoding",
                 "text.mojibake praktyczne/coZwiedzic_en.json /2/opis: sight 3: opis: \"â€“\" is \"–\" read in the "
                 "wrong encoding",
                 "text.mojibake praktyczne/ciekawostki.json /3/opis: curiosity 4: opis: \"\xEF\xBF\xBD\" is a "
                 "replacement character (a letter lost in a conversion)"}},
        Planted{"placeholders",
                [](const AssetsCopy& c) {
                    // The misspelt name is reported like a correctly spelt one would be: the
                    // braces give a placeholder away, not a list of known names.
                    c.edit("praktyczne/ciekawostki_en.json",
                           [](json& j) { j[2]["opis"] = "The reserve is {distnace} from the centre."; });
                    c.edit("praktyczne/geologia.json", [](json& j) { j[0]["adres"] = "Przekrój %s przez Grzbiet"; });
                },
                {"text.placeholder praktyczne/ciekawostki_en.json /2/opis: curiosity 3: opis: the placeholder "
                 "\"{distnace}\" is shown as it stands",
                 "text.placeholder praktyczne/geologia.json /0/adres: element 1: adres: the placeholder \"%s\" is shown "
                 "as it stands"}},
        Planted{"a_long_title_the_screens_squeeze",
                [](const AssetsCopy& c) {
                    // Needs the layout pass, hence the true at the end of the row, since the width
                    // the title gets is known only once the screen is laid out. Messages quote the
                    // first 40 characters of a long text and then an ellipsis.
                    c.edit(kTurminaEn, [](json& j) {
                        j[3]["nazwaPunktu"] =
                            "Reptile tracks of the Triassic period kept in the red sandstone beds of the old quarry "
                            "between the Stonemasons' Gorge and the pond below the wall";
                    });
                },
                {"text.too-long zwiedzanie/turminaPunkty_en.json /3/nazwaPunktu: \"Reptile tracks of the Triassic "
                 "period ke…\" is squeezed to 27 % of its width on the explore screen (landscape)"},
                true},
        Planted{"texts_the_screens_cut",
                [](const AssetsCopy& c) {
                    // The curiosity box has a fixed height; the sights' list shows 28 bytes of a name.
                    std::string long_;
                    // The sentence is 79 characters with its closing space, so eight of them make
                    // 632, enough to overflow the box in portrait.
                    for (int i = 0; i < 8; ++i)
                        long_ += "The red sandstone of Turmina was laid down by rivers in a hot desert long ago. ";
                    c.edit("praktyczne/ciekawostki_en.json", [&](json& j) { j[0]["opis"] = long_; });
                    // The limit is in bytes, not letters. "Kościół Świętej Jadwigi" has 23
                    // characters, five of which take two bytes in UTF-8, so it fills the 28 bytes
                    // exactly and the rest of the name is dropped.
                    c.edit(kSights, [](json& j) { j[2]["nazwa"] = "Kościół Świętej Jadwigi Śląskiej w Dravnie"; });
                },
                {"text.too-long praktyczne/ciekawostki_en.json /0/opis: \"The red sandstone of Turmina was laid do…\" "
                 "is cut off at the bottom of its box on the curiosity box (portrait)",
                 "text.too-long praktyczne/coZwiedzic.json /2/nazwa: \"Kościół Świętej Jadwigi Śląskiej w Dravn…\" is "
                 "cut to \"Kościół Świętej Jadwigi\" on the sights' list (portrait)"},
                true},
        Planted{"english_names_that_are_polish",
                [](const AssetsCopy& c) {
                    // This name differs from the one in the Polish file, so only its Polish letter
                    // can give it away.
                    c.edit(kTurminaEn, [](json& j) { j[1]["nazwaPunktu"] = "Stroma ściana"; });
                    // This name has no Polish letters and shortTextReadsPolish says false to it,
                    // as a later test pins down. It is caught only because it equals the name in
                    // the Polish file.
                    c.edit("zwiedzanie/ordawicePunkty_en.json", [](json& j) { j[3]["nazwaPunktu"] = "Jaskinia Ordawska"; });
                },
                {"!text.wrong-language zwiedzanie/turminaPunkty_en.json /1/nazwaPunktu: point 2 nazwaPunktu: the "
                 "English text \"Stroma ściana\" reads as Polish",
                 "!text.same-both-languages zwiedzanie/ordawicePunkty_en.json /3/nazwaPunktu: point 4 nazwaPunktu: the "
                 "English text is the Polish one"}},
        Planted{"english_texts_that_are_polish",
                [](const AssetsCopy& c) {
                    const json pl = c.read(kSites);
                    // A text copied word for word gets the same-both-languages finding alone, not
                    // a wrong-language one on top, although it is Polish in an English file.
                    c.edit(kSitesEn, [&](json& j) { j["geoTurmina"] = pl["geoTurmina"]; });
                    const json sights = c.read(kSights);
                    c.edit(kSightsEn, [&](json& j) { j[1]["opis"] = sights[1]["opis"]; });
                    // Polish here too, but not the Polish file's own text, so comparing the two
                    // files finds nothing and the guess by language has to catch it.
                    c.edit(kTurminaEn, [](json& j) {
                        j[0]["opis"] = "Szlak zaczyna się przy parkingu i prowadzi do ściany, która jest czerwona.";
                    });
                    // The check works in both directions. Point 1 now has its languages swapped,
                    // and each file gets a finding of its own.
                    c.edit(kTurmina, [](json& j) {
                        j[0]["opis"] = "The trail starts at the car park and leads to the wall of red sandstone.";
                    });
                },
                {"!text.same-both-languages zwiedzanie/opisMiejsc_en.json /geoTurmina: site description geoTurmina: "
                 "the English text is the Polish one",
                 "!text.same-both-languages praktyczne/coZwiedzic_en.json /1/opis: sight 2 opis: the English text is "
                 "the Polish one",
                 "!text.wrong-language zwiedzanie/turminaPunkty_en.json /0/opis: point 1 opis: the English text reads "
                 "as Polish",
                 "!text.wrong-language zwiedzanie/turminaPunkty.json /0/opis: point 1 opis: the Polish text reads as "
                 "English"}},
        Planted{"values_out_of_range",
                [](const AssetsCopy& c) {
                    c.edit("config.json", [](json& j) {
                        // Below the lower bound of 1, while the port below is above the upper
                        // bound of 65535, so both ends of a range are exercised.
                        j["connectivity"]["timeoutSeconds"] = -5;
                        j["connectivity"]["port"] = 99999;
                        // The latitude is planted as a string, and the checker must still read it
                        // as a number: 152.3 is reported as out of range, not as a wrong type.
                        j["weather"]["latitude"] = "152.3";
                    });
                    // One edit gives three findings: the longitude is over 180, the point falls
                    // outside the bounds of its map, and its position no longer agrees with the
                    // English file, where the difference is reported.
                    c.edit(kTurmina, [](json& j) { j[4]["pozDlugosc"] = 191.5; });
                    // The text searched for has an en dash, as the page does, and has to match
                    // exactly; otherwise replace returns false and the row fails here instead of
                    // at a puzzling list of findings.
                    ASSERT_TRUE(c.replace("oStenwaldu/stenwald.html", "9:00–17:00", "9:00–25:00"));
                },
                {"value.range config.json /connectivity/timeoutSeconds: connectivity.timeoutSeconds -5 is not between 1 "
                 "and 300",
                 "value.range config.json /connectivity/port: connectivity.port 99999 is not between 1 and 65535",
                 "value.range config.json /weather/latitude: weather.latitude 152.3 is not between -90 and 90",
                 "value.range zwiedzanie/turminaPunkty.json /4/pozDlugosc: point 5: the longitude 191.5 is not between "
                 "-180 and 180",
                 // Out there it is off the map, and no longer where the English file has it.
                 "point.off-map zwiedzanie/turminaPunkty.json /4/pozSzerokosc: point 5: (52.2951, 191.5) is outside the "
                 "map bounds of geoTurmina",
                 "tour.differs zwiedzanie/turminaPunkty_en.json /4/pozSzerokosc: point 5: position differs from the "
                 "Polish file",
                 "value.range oStenwaldu/stenwald.html: page text: the opening hours \"9:00–25:00\" name no time of "
                 "day"}},
        Planted{"points_too_close_to_tell_apart",
                [](const AssetsCopy& c) {
                    // Both languages get the same move, otherwise tour.differs would be reported
                    // as well. The price is that the finding comes twice, once for each file.
                    for (const auto& f : {kTurmina, kTurminaEn})
                        c.edit(f, [](json& j) {
                            // 0.0000126 degrees of latitude: 1.4 m north of point 7.
                            j[3]["pozSzerokosc"] = j[6]["pozSzerokosc"].get<double>() + 0.0000126;
                            // The longitude is copied unchanged, so the distance comes from the
                            // latitude alone: 0.0000126 degrees times about 111 km a degree is 1.4
                            // m.
                            j[3]["pozDlugosc"] = j[6]["pozDlugosc"];
                        });
                },
                {"point.too-close zwiedzanie/turminaPunkty.json /6: points 4 and 7 are 1.4 m apart, nearer than 20 m",
                 "point.too-close zwiedzanie/turminaPunkty_en.json /6: points 4 and 7 are 1.4 m apart, nearer than 20 m"}},
        Planted{"reserve_points_at_one_position",
                [](const AssetsCopy& c) {
                    // Edited in both languages for the same reason as in the row above.
                    for (const auto& f : {kTurmina, kTurminaEn})
                        c.edit(f, [](json& j) {
                            // With both coordinates copied the distance is zero, which has wording
                            // of its own instead of "0.0 m apart". As above, the finding is placed
                            // at the later point of the pair, /6, and names both.
                            j[3]["pozSzerokosc"] = j[6]["pozSzerokosc"];
                            j[3]["pozDlugosc"] = j[6]["pozDlugosc"];
                        });
                },
                {"point.too-close zwiedzanie/turminaPunkty.json /6: points 4 and 7 stand at the same position",
                 "point.too-close zwiedzanie/turminaPunkty_en.json /6: points 4 and 7 stand at the same position"}},
        Planted{"centre_points_sharing_a_beacon_or_one_beacon_in_one_language",
                [](const AssetsCopy& c) {
                    // Point 5's beacon STW-C05 is in neither tour now; STW-C99 only in the English one.
                    c.edit(kCentre, [](json& j) { j[4]["adres"] = j[1]["adres"]; });
                    // The new identifier gives two findings: one compares point 5 with its Polish
                    // counterpart, the other compares the sets of beacons of the two tours and so
                    // has no key.
                    c.edit(kCentreEn, [](json& j) { j[4]["adres"] = "STW-C99"; });
                },
                {"point.same-beacon zwiedzanie/centrumPunkty.json /4/adres: points 2 and 5 have the same beacon STW-C02",
                 "tour.differs zwiedzanie/centrumPunkty_en.json /4/adres: point 5: beacon identifier differs from the "
                 "Polish file",
                 "tour.differs zwiedzanie/centrumPunkty_en.json: beacon STW-C99 is in the English tour only"}},
        Planted{"pages_with_unclosed_elements_and_pictures_without_alt",
                [](const AssetsCopy& c) {
                    // Only the closing tag goes, so the element is still open when its paragraph
                    // ends; the message names the tag that ended it.
                    ASSERT_TRUE(c.replace("pomoc/index.html", "<b>Zapisz</b>", "<b>Zapisz"));
                    // An empty alt counts as given, for a decorative picture: the page has it in
                    // the resources without a finding. Only taking the attribute away altogether
                    // is reported.
                    ASSERT_TRUE(c.replace("pomoc/index_en.html", "alt=\"\"", ""));
                    ASSERT_TRUE(c.replace("oAplikacji/index.html", "</h1>", ""));
                },
                {"html.unclosed pomoc/index.html b: <b> is not closed before </p>",
                 "html.alt pomoc/index_en.html img: the picture ../obrazki/lewo.png has no alt text",
                 "html.unclosed oAplikacji/index.html h1: <h1> is not closed before </body>"}},
        Planted{"pages_blank_without_their_language_or_the_polish_page",
                [](const AssetsCopy& c) {
                    // An empty page is reported twice: it shows no text, and it has no html
                    // element that could state a language.
                    c.put("pomoc/index_en.html", "");
                    // The copy brings its lang="pl" along, so besides being the Polish page it is
                    // also reported for its language.
                    c.put("oAplikacji/index_en.html", c.text("oAplikacji/index.html"));
                    ASSERT_TRUE(c.replace("oStenwaldu/stenwald.html", "lang=\"pl\"", "lang=\"en\""));
                },
                {"page.blank pomoc/index_en.html: page shows no text",
                 "page.lang pomoc/index_en.html: page has no lang attribute (\"en\")",
                 "page.same-as-polish oAplikacji/index_en.html: the English page is the Polish page",
                 "page.lang oAplikacji/index_en.html html: page says lang \"pl\", not \"en\"",
                 "page.lang oStenwaldu/stenwald.html html: page says lang \"en\", not \"pl\""}},
        Planted{"a_file_nothing_uses",
                [](const AssetsCopy& c) {
                    // The copy opens perfectly well; it is reported because no content names
                    // c52_old.jpg. The photo it was made from stays in place, so nothing else
                    // changes.
                    fs::copy_file(c.dir / "galeria/c52.jpg", c.dir / "galeria/c52_old.jpg");
                    c.put("praktyczne/notes.txt", "to do");
                },
                {"!file.orphan galeria/c52_old.jpg: nothing in the content uses this file",
                 "!file.orphan praktyczne/notes.txt: nothing in the content uses this file"}},
        Planted{"sight_without_a_description_is_a_warning",
                [](const AssetsCopy& c) { c.edit(kSightsEn, [](json& j) { j[3].erase("opis"); }); },
                {"!sight.no-description praktyczne/coZwiedzic_en.json /3: sight 4: has no description"}},
        Planted{"english_lists_of_another_length",
                [](const AssetsCopy& c) {
                    // Dropping the last curiosity takes the list from 22 to 21 and leaves the
                    // others at their indexes, so no text is compared with the wrong counterpart.
                    c.edit("praktyczne/ciekawostki_en.json", [](json& j) { j.erase(j.size() - 1); });
                    // Appending keeps the first 12 sights in step with the Polish file. The added
                    // sight repeats the first, and that in itself is no finding.
                    c.edit(kSightsEn, [](json& j) { j.push_back(j[0]); });
                },
                {"language.length praktyczne/ciekawostki_en.json: lists 21 curiosity(s), the Polish file 22",
                 "language.length praktyczne/coZwiedzic_en.json: lists 13 sight(s), the Polish file 12"}},
        Planted{"truncated_photo_that_still_opens",
                [](const AssetsCopy& c) {
                    const std::string photo = c.text("galeria/c52.jpg");
                    // The first half keeps the JPEG header, so the decoder still opens the file
                    // and only warns that the data ends early. The checker therefore has to listen
                    // to the decoder's warnings, not just to whether loading succeeded.
                    c.put("galeria/c52.jpg", photo.substr(0, photo.size() / 2));
                },
                {"picture.corrupt galeria/c52.jpg: gallery photo is truncated or corrupt (decoder: Corrupt JPEG data: "
                 "premature end of data segment)"}},
        Planted{"photo_far_bigger_than_any_screen_shows_it",
                [](const AssetsCopy& c) {
                    // The advice in the finding keeps the proportions at a width of 1280: 2000 *
                    // 1280 / 3000 is 853. Saving under the name of a photo in use avoids an orphan
                    // finding.
                    QImage big(3000, 2000, QImage::Format_RGB32);
                    // A QImage made from a size has undefined pixels until it is filled.
                    big.fill(Qt::darkGreen);
                    ASSERT_TRUE(big.save(QString::fromStdString((c.dir / "galeria/c52.jpg").string()), "JPEG"));
                },
                {"!picture.too-big galeria/c52.jpg: gallery photo is 3000x2000, far bigger than any screen shows it: "
                 "use 1280x853"}},
        // The app decodes a picture of 8192 x 5120 (160 MiB decoded), so the checker does too.
        Planted{"a_photo_as_large_as_the_app_decodes",
                [](const AssetsCopy& c) {
                    // At four bytes a pixel, 8192 * 5120 gives the 160 MiB. Expecting only the
                    // warning about size proves the picture was decoded and not reported as
                    // corrupt; 5120 * 1280 / 8192 gives the height of 800 in the advice.
                    QImage big(8192, 5120, QImage::Format_RGB32);
                    big.fill(Qt::darkGreen);
                    ASSERT_TRUE(big.save(QString::fromStdString((c.dir / "galeria/c52.jpg").string()), "JPEG"));
                },
                {"!picture.too-big galeria/c52.jpg: gallery photo is 8192x5120, far bigger than any screen shows it: "
                 "use 1280x800"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Syntax and encoding faults say the line and the column (in characters) where to look.
TEST(ContentCheck, JsonThatDoesNotParseGivesItsLineAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        const char* id;
        // Both count from 1.
        int line, column;
        const char* what;
    };
    const Case cases[] = {
        {"trailing comma", "[\n {\"opis\": \"Żółw\"},\n]\n", "json.syntax", 2, 18,
         "does not parse as JSON: a comma before the closing bracket (a trailing comma)"},
        {"invalid UTF-8", "[\n {\"opis\": \"Za\xBFó\"}\n]\n", "file.encoding", 2, 14,
         "byte 16 is not UTF-8 (a letter saved in another encoding)"},
        {"a missing quote", "[\n {\"opis: \"x\"}\n]\n", "json.syntax", 2, 11,
         "does not parse as JSON: syntax error while parsing object separator - invalid literal; last read: "
         "'\"opis: \"x'; expected ':'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetsCopy copy;
        copy.put("praktyczne/ciekawostki_en.json", c.text);
        const auto findings = sw::check::checkContent(copy.dir.string(), {.layout = false});
        // A file that cannot be read gives this one finding and no follow-ups, such as a list of
        // the wrong length. It has to be an ASSERT, because the lines below index the first
        // element.
        ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(briefs(findings));
        EXPECT_EQ(findings[0].id, c.id);
        EXPECT_EQ(findings[0].place.path, "praktyczne/ciekawostki_en.json");
        EXPECT_EQ(findings[0].place.line, c.line);
        EXPECT_EQ(findings[0].place.column, c.column);
        EXPECT_EQ(findings[0].what, c.what);
    }
}

TEST(ContentCheck, ReadsMojibakeAndPlaceholdersInTexts) {
    struct Row {
        const char* text;
        const char* mojibake;     // "" for none
        const char* placeholder;  // "" for none
    };
    // The rows without a result guard against false alarms: real Polish and French letters are no
    // mojibake, and a percent sign followed by a space is no placeholder, even where the next
    // letter would make it look like a printf format, as in "100 % sure".
    const Row rows[] = {
        {"Czerwona Å›ciana", "Å›", ""},
        {"1712â€“1730", "â€“", ""},
        {"Łódź, Żółć, Grzegorz Brzęczyszczykiewicz", "", ""},
        {"Café, naïve, 90° in 5 min, 100 % sure", "", ""},
        {"{distance} away", "", "{distance}"},
        {"Odległość: %1", "", "%1"},
        {"%s of %d", "", "%s"},
        {"Hello ${name}", "", "${name}"},
        {"In 1998 the {{park}} opened", "", "{{park}}"},
        {"50% of visitors, 10 %", "", ""},
    };
    for (const auto& r : rows) {
        const auto m = sw::check::findMojibake(r.text);
        EXPECT_EQ(m ? m->text : "", r.mojibake) << r.text;
        const auto p = sw::check::findPlaceholders(r.text);
        // Only the first placeholder is compared, so "%s of %d" expects "%s".
        EXPECT_EQ(p.empty() ? "" : p[0].text, r.placeholder) << r.text;
    }
    EXPECT_EQ(sw::check::unmojibake("Å‚"), "ł");
    // 24:00 is accepted as a time, and the range may be written with a hyphen or with a spaced
    // dash.
    EXPECT_EQ(sw::check::findBadHours("9:00-17:00, 10:00 – 24:00").size(), 0u);
    // Two findings, one for each range: the hour 25 in the first and the minute 60 in the second.
    EXPECT_EQ(sw::check::findBadHours("9:00-25:00 and 8:60-9:00").size(), 2u);
}

// Two separate guesses are tested: guessLanguage for running text, which gives "" when it cannot
// tell, and shortTextReadsPolish for names, which rarely contain the short words the first one
// counts.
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
    // Names: too short for the words' count; Polish letters and words tell.
    for (const char* polish : {"Wąwóz Kamieniarzy", "Staw pod Ścianą", "Źródło Ordawki"})
        EXPECT_TRUE(sw::check::shortTextReadsPolish(polish)) << polish;
    // One Polish letter in a place name is not enough, as "Kraków Gate" shows. "Jaskinia Ordawska"
    // is Polish but goes unnoticed here; the comparison with the Polish file covers such names.
    for (const char* english : {"Kraków Gate", "Pond below the wall", "Ordawka spring", "Jaskinia Ordawska"})
        EXPECT_FALSE(sw::check::shortTextReadsPolish(english)) << english;
}

// The ignore file accepts findings by id and place; what it no longer accepts is a warning.
TEST(ContentCheck, TheIgnoreFileAcceptsFindingsByIdAndPlace) {
    AssetsCopy copy;
    // This is also the name in the Polish file, so the finding is same-both-languages and not
    // wrong-language. An entry in the ignore file has to use exactly that id.
    copy.edit(kTurminaEn, [](json& j) { j[6]["nazwaPunktu"] = "Wąwóz Kamieniarzy"; });
    copy.edit(kSightsEn, [](json& j) { j[3].erase("opis"); });
    copy.put("galeria/old.jpg", copy.text("galeria/c52.jpg"));
    const sw::check::CheckOptions options{.layout = false};
    {
        // With no path given, checkFolder looks for the default ignore file in the folder. There
        // is none yet, so all three planted warnings are reported.
        const auto all = sw::check::checkFolder(copy.dir.string(), std::nullopt, options);
        EXPECT_EQ(all.ignored, 0u);
        EXPECT_EQ(all.warnings(), 3u) << ::testing::PrintToString(briefs(all.reported));
    }
    // The default file in the folder: one entry by key, one for the whole file, one that
    // matches nothing.
    copy.write(sw::check::kIgnoreFile,
               json::array({{{"id", "text.same-both-languages"},
                             {"path", kTurminaEn},
                             {"key", "/6/nazwaPunktu"},
                             {"why", "a proper name"}},
                            {{"id", "file.orphan"}, {"path", "galeria/old.jpg"}},
                            {{"id", "sight.no-description"}, {"path", kSightsEn}, {"key", "/7"}}}));
    // The third entry asks for key /7 while the finding is at /3, so it accepts nothing: the
    // finding stays and the entry itself is reported by its index, /2. The other two each accept
    // one finding. The ignore file is not taken for an orphan.
    auto outcome = sw::check::checkFolder(copy.dir.string(), std::nullopt, options);
    EXPECT_EQ(outcome.ignored, 2u);
    EXPECT_THAT(briefs(outcome.reported),
                UnorderedElementsAreArray(
                    {"!sight.no-description praktyczne/coZwiedzic_en.json /3: sight 4: has no description",
                     "!ignore.unused check-ignore.json /2: the entry for sight.no-description at "
                     "praktyczne/coZwiedzic_en.json /7 accepts no finding"}));

    // Another file given by path; a bad entry is a fault of its own.
    const fs::path other = copy.dir.parent_path() / "accepted.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // checkFolder reads it. The first entry's id lacks its last letter, and the second has no id
    // at all.
    std::ofstream(other) << R"([{"id": "text.same-both-language", "path": "x"}, {"path": "y"}])";
    // The given file replaces the default one instead of adding to it: the default is still in the
    // folder, yet nothing is ignored.
    outcome = sw::check::checkFolder(copy.dir.string(), other.string(), options);
    EXPECT_EQ(outcome.ignored, 0u);
    // A superset is enough here, because the planted warnings are reported again now that no entry
    // accepts them. The count of faults below makes sure that the bad entries are the only faults.
    EXPECT_THAT(briefs(outcome.reported),
                ::testing::IsSupersetOf({"ignore.entry " + other.string() +
                                             " /0/id: entry 1: no rule has the id \"text.same-both-language\"",
                                         "ignore.entry " + other.string() + " /1: entry 2 has no \"id\" or no \"path\""}));
    EXPECT_EQ(outcome.faults(), 2u);
}

TEST(ContentCheck, JsonOutputHasIdsPlacesAndASummary) {
    AssetsCopy copy;
    copy.edit(kSights, [](json& j) { j[0].erase("opis"); });
    // The remove returns false if there was no such file, so a renamed photo shows up here and not
    // as a puzzling summary.
    ASSERT_TRUE(fs::remove(copy.dir / "galeria/t08_z.jpg"));
    ::testing::internal::CaptureStdout();
    // The second argument asks for JSON, and one fault is enough for the exit code 1. The capture
    // has to be fetched before another one starts.
    EXPECT_EQ(sw::runContentCheck(copy.dir.string(), true), 1);
    const json out = json::parse(::testing::internal::GetCapturedStdout());
    // The whole object is compared, so a key added to the summary fails here too.
    EXPECT_EQ(out["summary"], (json{{"folder", copy.dir.string()}, {"faults", 1}, {"warnings", 1}, {"ignored", 0}}));
    ASSERT_EQ(out["findings"].size(), 2u);
    const json& missing = out["findings"][0];
    EXPECT_EQ(missing["id"], "file.missing");
    EXPECT_EQ(missing["severity"], "fault");
    EXPECT_EQ(missing["path"], "galeria/t08_z.jpg");
    // A file that does not exist has no line or key, and the output says null instead of 0 or an
    // empty string, so tools can tell the two apart.
    EXPECT_TRUE(missing["line"].is_null());
    EXPECT_TRUE(missing["key"].is_null());
    EXPECT_EQ(missing["todo"], "add the file, or correct the name where it is used");
    // Two places name the photo. They say where a wrong name would be corrected, with the key and
    // line in the file that uses it.
    ASSERT_EQ(missing["usedBy"].size(), 2u);
    EXPECT_EQ(missing["usedBy"][0]["path"], kTurmina);
    EXPECT_EQ(missing["usedBy"][0]["key"], "/2/nazwaZdjecia");
    EXPECT_GT(missing["usedBy"][0]["line"].get<int>(), 0);
    const json& warning = out["findings"][1];
    EXPECT_EQ(warning["id"], "sight.no-description");
    EXPECT_EQ(warning["severity"], "warning");
    EXPECT_EQ(warning["key"], "/0");
    // The finding is about the first sight as a whole, so the place is its opening brace: second
    // line, one space in.
    EXPECT_EQ(warning["line"], 2);
    EXPECT_EQ(warning["column"], 2);

    // Text: one line a finding, then who uses it and what to do; warnings alone pass.
    ASSERT_TRUE(fs::copy_file(fs::path(STENWALD_ASSETS_DIR) / "galeria/t08_z.jpg", copy.dir / "galeria/t08_z.jpg"));
    ::testing::internal::CaptureStdout();
    // With the photo back only the warning is left, and the exit code is 0. Without the second
    // argument the output is text for people.
    EXPECT_EQ(sw::runContentCheck(copy.dir.string()), 0);
    const std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(text, ::testing::HasSubstr("WARNING [sight.no-description] praktyczne/coZwiedzic.json:2:2 /0: sight 1: "
                                           "has no description\n    to do: add an \"opis\"\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("Content check: 0 fault(s) and 1 warning(s) in "));
}

// The README lists every rule with its severity, as the table has them: a rule added in one
// place only fails here.
TEST(ContentCheck, TheReadmeListsEveryRule) {
    // The README stands two folders above the test data. If it cannot be opened, the loop reads
    // nothing and the comparison at the end fails against the table.
    std::ifstream in(fs::path(STENWALD_TEST_DATA_DIR).parent_path().parent_path() / "README.md");
    std::string line;
    std::vector<std::string> listed;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "<!-- rules -->") inside = true;
        if (line == "<!-- end of rules -->") break;
        // Only rows whose first cell opens with a backtick are rules, which skips the table's
        // heading and the line of dashes under it.
        if (inside && line.rfind("| `", 0) == 0) {
            const auto end = line.find('`', 3);
            // Skips the closing backtick, a space, the bar and another space. For "| `text.empty`
            // | fault |" the closing backtick is at 13, so the severity starts at 17 and runs to
            // the space at 22: five letters, "fault". A row spaced differently would be cut in the
            // wrong place.
            const auto severity = line.substr(end + 4, line.find(' ', end + 4) - end - 4);
            listed.push_back(line.substr(3, end - 3) + " " + severity);
        }
    }
    std::vector<std::string> rules;
    for (const auto& r : sw::check::rules())
        rules.push_back(std::string(r.id) + (r.severity == sw::check::Severity::Fault ? " fault" : " warning"));
    // Vectors compare in order, so the README has to list the rules in the order of the table,
    // each once.
    EXPECT_EQ(listed, rules);
}

}  // namespace
