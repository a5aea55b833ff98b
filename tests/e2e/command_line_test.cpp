// The stenwald executable's command line, run as a maintainer runs it: `--help` lists the same
// options as the README, and every invocation it does not understand ends with one line and
// status 2 before any window, tour or check begins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the built executable as a child process in a throwaway folder and judges it by its exit
// status, standard output and standard error. Each test makes its own temporary folder and hands
// it to run(), which returns an Outcome. The help text is compared with what readmeOptions()
// extracts, the bad invocations come from a table of Bad rows, and the last test reads the JSON
// that a content check prints. A status of -1 stands for a run that gave no exit code, so it
// matches none of the expected 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the executable in folder with no display at all: a run that went on to the app would
// write its screen tour into folder/stenwald-tour.
Outcome run(const QStringList& args, const fs::path& folder) {
    QProcess p;
    // The rest of the environment is inherited; QT_QPA_PLATFORM goes too, because an inherited
    // value such as offscreen would let Qt open windows without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // Relative names in the arguments, such as walk.nmea, resolve against this folder.
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.start(STENWALD_BINARY, args);
    Outcome r;
    // The limit is two minutes. A process that never started also ends up here, and the Outcome
    // keeps status -1 with both texts empty. The second wait lets the killed child end before the
    // QProcess is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() means nothing, so it is replaced by -1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// The README's list of options: the lines of the fenced block after "## The command line".
std::string readmeOptions() {
    // Goes two folders up from the test data: /src/tests/data gives /src/README.md. A trailing
    // slash on the macro would use up one of the two steps.
    std::ifstream in(fs::path(STENWALD_TEST_DATA_DIR).parent_path().parent_path() / "README.md");
    std::string line, block;
    bool section = false, inside = false;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test. Each "## " heading sets the flag anew, so the next
        // section switches it off, while a "### " heading leaves it alone.
        if (line.rfind("## ", 0) == 0) section = line == "## The command line";
        if (!section) continue;
        // The first fence opens the block, with or without a language after the backticks, and the
        // second ends the search, so later blocks in the section are not read.
        if (line.rfind("```", 0) == 0) {
            if (inside) break;
            inside = true;
            continue;
        }
        // getline drops the newline; it is put back because the result is compared with the help
        // output character for character.
        if (inside) block += line + "\n";
    }
    return block;
}

TEST(CommandLine, HelpListsEveryOptionAsTheReadmeDoes) {
    sw::test::TempFolder folder("stenwald-cli");
    const Outcome r = run({"--help"}, folder.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // readmeOptions() returns an empty string when the README or its section is not found, and
    // without this check an empty help text would equal it.
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out, readmeOptions());
    // One line an option: each of these is named at the start of a line.
    for (const char* option : {"--size", "--nmea", "--check-content", "--json", "--ignore", "--walk-report", "--svg",
                               "--html", "--monkey", "--soak", "--tour-only"})
        EXPECT_THAT(r.out, HasSubstr(std::string("\n  ") + option + " ")) << option;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Bad {
    const char* name;
    QStringList args;
    const char* says;  // what the one line holds
};
// GoogleTest finds this through the argument's namespace and shows the row's name instead of its
// raw bytes.
void PrintTo(const Bad& b, std::ostream* os) { *os << b.name; }

class BadInvocation : public ::testing::TestWithParam<Bad> {};

TEST_P(BadInvocation, EndsWithOneLineAndStatusTwoBeforeAnything) {
    sw::test::TempFolder folder("stenwald-cli");
    // The length is given because the text holds NUL bytes, at which a plain conversion would stop
    // after 4 of the 8. The literal is split after \x7f because E would otherwise be read as
    // another hex digit.
    folder.write("binary.nmea", std::string("\x7f" "ELF\0\0\x01\x02", 8));
    folder.write("notes.txt", "a walk along the Turmina tour\n");
    // 5217.8980 is 52 degrees and 17.898 minutes, or 52.2983 degrees.
    folder.write("walk.nmea", "$GPRMC,090000.00,A,5217.8980,N,01947.4720,E,1.0,90.0,130626,,,A*63\r\n");
    // Serves both as a folder given where a file is wanted and as an existing folder to check, so
    // that the missing ignore file is what gets reported.
    folder.mkdir("content");
    const Outcome r = run(GetParam().args, folder.path());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().says));
    // One line, naming it; nothing on standard output; no tour written, no window opened.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
    std::vector<std::string> left;
    // The listing comes in no fixed order, hence the unordered match, which also fails on any
    // extra entry such as stenwald-tour.
    for (const auto& e : fs::directory_iterator(folder.path())) left.push_back(e.path().filename().string());
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("binary.nmea", "notes.txt", "walk.nmea", "content"));
}

// File names in the rows refer to what the test body creates, and the "nowhere" names must stay
// absent from it. A changed message or fixture name has to be changed in both places.
INSTANTIATE_TEST_SUITE_P(
    Invocations, BadInvocation,
    ::testing::Values(
        Bad{"unknown_option", {"--bogus"}, "stenwald: unknown option --bogus; stenwald --help lists the options"},
        Bad{"misspelt_mode", {"--check-contents"}, "unknown option --check-contents (did you mean --check-content?)"},
        Bad{"misspelt_walk_report",
            {"--walk-reprot", "geoTurmina", "walk.nmea"},
            "unknown option --walk-reprot (did you mean --walk-report?)"},
        Bad{"option_of_another_mode", {"--json"}, "--json is not an option of the window"},
        Bad{"option_of_another_mode_after_a_mode", {"--soak", "--seed", "3"}, "--seed is not an option of --soak"},
        Bad{"two_modes", {"--tour", "out", "--check-content"}, "--tour and --check-content cannot be used together"},
        Bad{"argument_no_mode_takes", {"walk.nmea"}, "unexpected argument \"walk.nmea\""},
        Bad{"missing_value", {"--nmea"}, "--nmea needs a value (FILE)"},
        Bad{"missing_value_before_an_option", {"--documents", "--stretch"}, "--documents needs a value (DIR)"},
        Bad{"missing_file", {"--nmea", "nowhere.nmea"}, "--nmea FILE: nowhere.nmea does not exist"},
        Bad{"binary_file", {"--nmea", "binary.nmea"}, "--nmea FILE: binary.nmea is not a text file"},
        Bad{"text_without_positions", {"--nmea", "notes.txt"}, "--nmea FILE: notes.txt: the track holds no usable"},
        Bad{"folder_for_a_file", {"--beacons", "content"}, "--beacons FILE: content is not a file"},
        Bad{"bad_window_size", {"--size", "800"}, "--size wants WxH"},
        Bad{"bad_location", {"--location", "north"}, "--location wants LAT,LON"},
        Bad{"bad_setting", {"--config", "novalue"}, "--config KEY=VALUE: \"novalue\" is not KEY=VALUE"},
        Bad{"script_that_is_not_there", {"--script", "nowhere.script"}, "--script FILE: nowhere.script does not exist"},
        Bad{"tour_without_a_folder", {"--tour"}, "--tour needs a value (DIR)"},
        Bad{"check_of_a_folder_that_is_not_there",
            {"--check-content", "--json", "nowhere"},
            "--check-content DIR: nowhere is not a folder"},
        Bad{"ignore_file_that_is_not_there",
            {"--check-content", "content", "--ignore", "nowhere.json"},
            "--ignore FILE: nowhere.json does not exist"},
        Bad{"walk_report_without_its_track", {"--walk-report", "geoTurmina"}, "--walk-report needs SITE TRACK"},
        Bad{"walk_report_of_a_track_that_is_not_there",
            {"--walk-report", "geoTurmina", "nowhere.nmea"},
            "--walk-report TRACK: nowhere.nmea does not exist"},
        Bad{"walk_report_of_an_unknown_site",
            {"--walk-report", "geoNowhere", "walk.nmea"},
            "walk report: unknown site \"geoNowhere\""},
        Bad{"number_that_is_not_one", {"--monkey", "--events", "many"}, "--events N: \"many\" is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// `--check-content --json DIR` checks DIR, whatever order the two come in.
TEST(CommandLine, CheckContentTakesItsFolderAfterJson) {
    sw::test::TempFolder folder("stenwald-cli");
    const fs::path content = folder.path() / "assets";
    fs::copy(STENWALD_ASSETS_DIR, content, fs::copy_options::recursive);
    // Works on the copy, so the shipped assets stay whole. This one removal accounts for the
    // single fault expected below.
    fs::remove(content / "obrazki/x.png");
    for (const QStringList& args : {QStringList{"--check-content", "--json", QString::fromStdString(content.string())},
                                    QStringList{"--json", "--check-content", QString::fromStdString(content.string())}}) {
        const Outcome r = run(args, folder.path());
        EXPECT_EQ(r.status, 1) << r.err;
        // With exceptions off, unreadable output gives a discarded value, which fails the
        // is_object() check and gets printed instead of throwing.
        const auto out = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(out.is_object()) << r.out;
        EXPECT_EQ(out["summary"]["folder"], content.string());
        EXPECT_EQ(out["summary"]["faults"], 1);
        // Stops here when the count is wrong, before the first finding is indexed.
        ASSERT_EQ(out["findings"].size(), 1u);
        EXPECT_EQ(out["findings"][0]["id"], "file.missing");
        EXPECT_EQ(out["findings"][0]["path"], "obrazki/x.png");
    }
}

}  // namespace
