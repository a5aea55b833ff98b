/*
 * Checks the program's arguments against one table of options and writes the help text from the
 * same table. parse walks the arguments twice: first to settle the mode, then to judge each
 * option, value and positional argument under that mode. The lookup, the value tests and the
 * spelling hint are helpers of parse, and all of them work from the table's rows. The first fault
 * ends parsing with a message. On success the result carries only the mode and the positional
 * arguments; option values are checked here but not stored.
 */
#include "command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace stenwald::cli {

namespace {
namespace fs = std::filesystem;
}  // namespace

// A row gives the name, the value's placeholder, the kind of value, the modes it belongs to
// (separated by blanks, or the word "mode" for a mode itself), the help, and for some modes the
// kinds of their positional arguments and how many may be left out. The placeholder's words must
// stand in the order of those kinds, because error messages pair them by index. Output files such
// as that of --svg are Text, since the File kinds demand a file that already exists.
const std::vector<Option>& options() {
    // Built once, at the first call, and kept until the program ends, so pointers to its rows stay
    // valid and can be compared to tell whether two arguments name the same option.
    static const std::vector<Option> table = {
        // The modes; without one, the app opens its window.
        {"--help", "", Kind::Flag, "mode", "print this list of options and exit"},
        {"--script", "FILE", Kind::TextFile, "mode",
         "run a script of the script driver on the headless backend"},
        {"--tour", "DIR", Kind::NewFolder, "mode",
         "render every screen into DIR as PNG files and DIR/index.html"},
        {"--check-content",
         "[DIR]",
         Kind::Flag,
         "mode",
         "check a content folder (default: the built assets) and list what is wrong",
         {Kind::Folder},
         1},
        {"--walk-report",
         "SITE TRACK",
         Kind::Flag,
         "mode",
         "replay a recorded walk through a site and report what explore mode showed",
         {Kind::Text, Kind::TextFile},
         0},
        {"--monkey", "", Kind::Flag, "mode",
         "the seeded random driver: a restless visitor and a hostile world"},
        {"--soak", "", Kind::Flag, "mode",
         "open and leave every screen round after round and compare what is left"},
        // The window (and the screen tour it renders without a display)
        {"--size", "WxH", Kind::Text, "window",
         "the window's size in pixels (default 450x800; wider than tall: landscape)"},
        {"--documents", "DIR", Kind::NewFolder, "window",
         "the documents folder (default: the platform's app-data folder)"},
        {"--resources", "DIR", Kind::Folder, "window --script --tour --walk-report",
         "the content folder (default: the built assets)"},
        {"--config", "KEY=VALUE", Kind::Setting, "window --script",
         "a service setting over assets/config.json"},
        {"--location", "LAT,LON", Kind::Text, "window", "a fixed position, one update a second"},
        {"--nmea", "FILE", Kind::TextFile, "window", "replay an NMEA log as the position, in real time"},
        {"--beacons", "FILE", Kind::TextFile, "window",
         "the Bluetooth bridge answers with the file's text (re-read when it changes)"},
        {"--trace-screens", "", Kind::Flag, "window", "print Screen: NAME at each change of screen"},
        {"--trace-frames", "", Kind::Flag, "window",
         "print Frame: N drawn D decoded K paint MS ms after each paint"},
        {"--stretch", "", Kind::Flag, "window", "stretch the logical screen to the window on each axis"},
        {"--tour-only", "TEXT", Kind::Text, "window --tour", "the tour's scenes whose id contains TEXT only"},
        // The content checker
        {"--json", "", Kind::Flag, "--check-content", "print the findings and a summary as one JSON object"},
        {"--ignore", "FILE", Kind::File, "--check-content",
         "the accepted findings (default: DIR/check-ignore.json)"},
        // The walk report
        {"--svg", "FILE", Kind::Text, "--walk-report", "write the walk drawn over the site's map"},
        {"--html", "FILE", Kind::Text, "--walk-report",
         "write one page with the drawing, the timeline and the findings"},
        {"--switches", "N", Kind::Number, "--walk-report",
         "rapid switching is more than N changes of point within the window (default 4)"},
        {"--window", "SECONDS", Kind::Number, "--walk-report",
         "the window of rapid switching in seconds (default 30)"},
        // The random driver and the soak
        {"--seed", "S", Kind::Number, "--monkey", "the first seed (default 1)"},
        {"--seeds", "K", Kind::Number, "--monkey", "run K seeds from S on (default 1)"},
        {"--events", "N", Kind::Number, "--monkey", "events per seed (default 1000)"},
        {"--long", "", Kind::Flag, "--monkey", "the long run: 20 seeds of 50,000 events"},
        {"--out", "FILE", Kind::Text, "--monkey",
         "where a failing run's shrunk script goes (default monkey-S.script)"},
        {"--replay", "FILE", Kind::TextFile, "--monkey", "replay a script under the random driver's checks"},
        {"--shrink", "FILE", Kind::TextFile, "--monkey", "shrink the replay of a run that crashed"},
        {"--rounds", "N", Kind::Number, "--soak", "rounds of the soak (default 200)"},
        {"--rss-slack", "KB", Kind::Number, "--soak",
         "resident memory the last round may add to the first (default 4096)"},
    };
    return table;
}

std::string helpText() {
    std::ostringstream out;
    out << "Usage: stenwald [MODE] [OPTION]...  (no mode: the app in a window, or the screen tour into\n"
           "./stenwald-tour without a display)\n";
    for (const auto& o : options()) {
        // An option without a value has an empty placeholder, which adds no trailing blank.
        std::string head = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
        const std::string modes = o.modes;
        std::string of;
        // Only options tied to particular modes get a bracket: "window --script" becomes " [the
        // window, --script]", while rows of plain "mode" or "window" get none.
        if (modes != "mode" && modes != "window") {
            of = " [";
            std::istringstream in(modes);
            std::string m;
            for (bool first = true; in >> m; first = false) of += (first ? "" : ", ") + (m == "window" ? "the window" : m);
            of += "]";
        }
        // Help starts at column 30. A head of 30 characters or more is not cut but set off by two
        // blanks.
        if (head.size() < 30) head.resize(30, ' ');
        else head += "  ";
        out << head << o.help << of << "\n";
    }
    return out.str();
}

namespace {

// Exact match only; null means the argument is no option, which parse then treats as a misspelling
// or a positional argument.
const Option* find(const std::string& name) {
    for (const auto& o : options())
        if (name == o.name) return &o;
    return nullptr;
}

// Compares whole blank-separated words, so one mode's name cannot match as a part of a longer one.
bool belongs(const Option& o, const std::string& mode) {
    std::istringstream in(o.modes);
    std::string m;
    while (in >> m)
        if (m == mode) return true;
    return false;
}

// Counts the insertions, deletions and substitutions that turn a into b, keeping a single row of
// the usual table. Swapping two neighbouring letters therefore costs 2.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value to the left of j, which the single row is about to
        // overwrite; without it the cost of a substitution would be lost.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // Before the assignment row[j] is still the previous row's value (drop a letter of a),
            // while row[j - 1] is already this row's (add a letter of b).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The known option nearest to a misspelt one, when it is near enough to be meant.
std::string nearest(const std::string& name) {
    std::string best;
    // With the strict comparison below, at most 2 edits count as near, and of equally near options
    // the first in the table wins. For "--sed", --svg is taken at 2 and then replaced by --seed at
    // 1. When nothing is near the result is empty and parse gives no hint.
    std::size_t distance = 3;
    for (const auto& o : options()) {
        const std::size_t d = editDistance(name, o.name);
        if (d < distance) {
            distance = d;
            best = o.name;
        }
    }
    return best;
}

// Why a value is not of its kind, or "" when it is.
std::string valueFault(Kind kind, const std::string& value) {
    // Passing an error code makes the file queries below answer false on failure instead of
    // throwing.
    std::error_code ec;
    switch (kind) {
        case Kind::Flag:
        case Kind::Text:
        case Kind::NewFolder:
            // A NewFolder need not exist yet, so it is only required to be non-empty.
            return value.empty() ? "is empty" : "";
        case Kind::Setting:
            // The key must not be empty but the value may be: "KEY=" passes, "=x" does not. An
            // empty string fails the search first, so value[0] is not reached.
            return value.find('=') == std::string::npos || value[0] == '=' ? "\"" + value + "\" is not KEY=VALUE" : "";
        case Kind::Number: {
            double v = 0;
            const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), v);
            // The number must fill the whole string, so "30s" fails. The finite test is needed
            // because from_chars also accepts "inf" and "nan".
            if (err != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0)
                return "\"" + value + "\" is not a number of 0 or more";
            return "";
        }
        case Kind::Folder:
            return fs::is_directory(value, ec) ? "" : value + " is not a folder";
        case Kind::File:
        case Kind::TextFile: {
            if (!fs::exists(value, ec)) return value + " does not exist";
            if (!fs::is_regular_file(value, ec)) return value + " is not a file";
            std::ifstream in(value, std::ios::binary);
            if (!in) return value + " cannot be read";
            // A plain File has only to open; its content is not looked at.
            if (kind == Kind::File) return "";
            // Text: no NUL byte and valid UTF-8 in what is read of it.
            std::string head(64 * 1024, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            // Cuts the buffer to the bytes really read. Otherwise the zero padding of a file
            // shorter than 64 KiB would be found as a NUL byte just below.
            head.resize(static_cast<std::size_t>(in.gcount()));
            if (head.find('\0') != std::string::npos) return value + " is not a text file";
            for (std::size_t i = 0; i < head.size();) {
                const auto c = static_cast<unsigned char>(head[i]);
                // The lead byte's high bits give the letter's length: 0xC3 >> 5 is 6, so 2 bytes;
                // 0xE2 >> 4 is 14, so 3. A continuation byte in this place, or 0xF8 and above,
                // gives 0 and is refused.
                const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
                if (n == 0) return value + " is not a text file";
                if (i + n > head.size()) break;  // a letter cut by the end of what was read
                for (std::size_t k = 1; k < n; ++k)
                    if ((static_cast<unsigned char>(head[i + k]) & 0xC0) != 0x80) return value + " is not a text file";
                i += n;
            }
            return "";
        }
    }
    return "";
}

// Picks the placeholder word for a positional argument without its brackets: index 1 of "SITE
// TRACK" is "TRACK", index 0 of "[DIR]" is "DIR".
std::string valueName(const Option& o, std::size_t index) {
    std::istringstream in(o.value);
    std::string word;
    for (std::size_t i = 0; in >> word; ++i)
        if (i == index) {
            word.erase(std::remove_if(word.begin(), word.end(), [](char ch) { return ch == '[' || ch == ']'; }),
                       word.end());
            return word;
        }
    return "VALUE";
}

}  // namespace

std::optional<Invocation> parse(const std::vector<std::string>& args, std::string& error) {
    Invocation inv;
    const Option* mode = nullptr;
    // The mode first: the options' meaning depends on it.
    for (const auto& a : args) {
        const Option* o = find(a);
        // Values of options are not skipped in this pass. Every mode begins with "--", and the
        // second pass refuses such a word as a value.
        if (!o || std::string(o->modes) != "mode") continue;
        // The same mode given twice is accepted; two different ones are not, and that includes
        // --help beside another mode.
        if (mode && mode != o) {
            error = std::string(mode->name) + " and " + o->name + " cannot be used together";
            return std::nullopt;
        }
        mode = o;
    }
    if (mode) inv.mode = mode->name;
    // Help returns before the second pass, so faults in the other arguments do not keep it from
    // being shown.
    if (inv.mode == "--help") return inv;

    // A mode's own arguments may stand anywhere after the mode is known (the values of
    // options are taken by their options first).
    std::size_t positionalWanted = mode ? mode->positional.size() : 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* o = find(a);
        if (!o) {
            // A lone "-" is not taken for an option and goes on as a positional argument.
            if (a.size() > 1 && a[0] == '-') {
                const std::string near = nearest(a);
                error = "unknown option " + a + (near.empty() ? "" : " (did you mean " + near + "?)") +
                        "; stenwald --help lists the options";
                return std::nullopt;
            }
            if (mode && positionalWanted > 0) {
                // Counts up as the wanted number falls: with two kinds, 2 - 2 = 0 for the site,
                // then 2 - 1 = 1 for the track.
                const std::size_t index = mode->positional.size() - positionalWanted;
                if (auto fault = valueFault(mode->positional[index], a); !fault.empty()) {
                    error = std::string(mode->name) + " " + valueName(*mode, index) + ": " + fault;
                    return std::nullopt;
                }
                inv.positional.push_back(a);
                --positionalWanted;
                continue;
            }
            error = "unexpected argument \"" + a + "\"" + (mode ? std::string(" after ") + mode->name : "") +
                    "; stenwald --help lists the options";
            return std::nullopt;
        }
        if (std::string(o->modes) != "mode" && !belongs(*o, inv.mode)) {
            error = std::string(o->name) + " is not an option of " +
                    (inv.mode == "window" ? std::string("the window") : inv.mode) + " (see stenwald --help)";
            return std::nullopt;
        }
        // Modes with positional arguments are flags too; their arguments are picked up by later
        // rounds of this loop.
        if (o->kind == Kind::Flag) continue;
        // Only a double dash marks a missing value, so a southern latitude such as "-33.9,18.4" is
        // still taken for --location.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            error = std::string(o->name) + " needs a value (" + o->value + ")";
            return std::nullopt;
        }
        // Steps past the value so that the next round does not see it as a positional argument: in
        // "--walk-report --svg out.svg SITE TRACK", out.svg goes to --svg and SITE is the first
        // positional.
        const std::string& v = args[++i];
        if (auto fault = valueFault(o->kind, v); !fault.empty()) {
            error = std::string(o->name) + " " + o->value + ": " + fault;
            return std::nullopt;
        }
    }
    if (mode) {
        // The optional ones are the last in order: --check-content needs 1 - 1 = 0, --walk-report
        // 2 - 0 = 2. The optional count must not exceed the number of kinds, or the unsigned
        // result would wrap.
        const std::size_t required = mode->positional.size() - mode->optionalPositional;
        if (inv.positional.size() < required) {
            error = std::string(mode->name) + " needs " + mode->value;
            return std::nullopt;
        }
    }
    return inv;
}

}  // namespace stenwald::cli
