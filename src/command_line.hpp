#pragma once
// The stenwald executable's command line: one table of every option, from which `--help` is
// written and against which every invocation is checked before any window, tour or check
// starts. Adding an option is one row of the table (command_line.cpp); its help line comes
// with it, and the README's list is tested equal to `--help`.

#include <optional>
#include <string>
#include <vector>

namespace stenwald::cli {

// What an option's value must be; checked before anything runs.
enum class Kind {
    Flag,      // no value
    Text,      // any text that does not start with "--"
    Number,    // a number (0 or more)
    Setting,   // KEY=VALUE with a key
    File,      // an existing regular file that can be read
    TextFile,  // such a file holding text (no NUL byte, UTF-8)
    Folder,    // an existing folder
    NewFolder  // a folder to write to (made when missing)
};

struct Option {
    const char* name;   // "--size"
    const char* value;  // the value's name in the help ("WxH"), "" for a flag
    Kind kind;
    // The modes the option belongs to ("window", "--script", "--tour", "--check-content",
    // "--walk-report", "--monkey", "--soak"), separated by spaces; "mode" for an option
    // that picks the mode itself.
    const char* modes;
    const char* help;  // one line
    // A mode's own arguments after it, as "SITE TRACK" or "[DIR]" (optional); their kinds.
    std::vector<Kind> positional = {};
    std::size_t optionalPositional = 0;  // how many of them may be left out (from the end)
};

// Every option, in the order --help lists them: the modes, then each mode's options.
const std::vector<Option>& options();

// The text of `stenwald --help`: a usage line, then one line per option.
std::string helpText();

struct Invocation {
    std::string mode = "window";         // "window" (the default) or a mode option's name
    std::vector<std::string> positional;  // the mode's own arguments
};

// Checks the arguments (after the program name) against the table: unknown options (with
// the nearest known name when one is close), options of another mode, missing values,
// values of the wrong kind, files that cannot be read, arguments no mode takes. Returns the
// invocation, or error holds one line naming what is wrong.
std::optional<Invocation> parse(const std::vector<std::string>& args, std::string& error);

}  // namespace stenwald::cli
