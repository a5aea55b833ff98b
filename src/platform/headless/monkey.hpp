#pragma once
// The random driver ("monkey") and the soak, both on the headless driver.
//
// The monkey plays, from a seed, what a restless visitor and a hostile world do to the app:
// taps on visible objects and on points, drags and flings, raw and multi-finger touches and
// pinches, the back key, turns, waits, positions and position errors, Bluetooth bridge reports
// (device lists, garbage, 0/1/2, none), HTTP replies of every shape and network failures,
// the connectivity answer, alert presses and typed text. Every event is one or more lines of
// the script driver, so a run is a script. After each event it checks the invariants
// (MonkeyChecker). On a failure it reports the seed and the event number and writes the
// shortest script it finds that still fails (events dropped while it still fails the same way).
//
// The soak opens and leaves every registered screen many times and records, after each round,
// the resident memory and the counts of timers, tweens, listeners and display objects.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app_hooks.hpp"
#include "platform/headless/driver.hpp"

namespace sw {

// Checks, after each event, that
//   - there is exactly one current screen: a registered name whose view is the only screen
//     view on the stage (two while a transition runs), and no transition outlasts 10 s;
//   - input is not blocked outside a transition;
//   - no timer, tween, key or orientation listener of a released screen view is live, and no
//     touch or tap listener of one is on an object of the stage (each is labelled with the scope
//     of the view whose screen made it, EventLoop::pushScope);
//   - no display object of a released view is still alive (reachable from anywhere);
//   - the loop's guard logged no exception ("Error: " on the console).
class MonkeyChecker {
public:
    explicit MonkeyChecker(Driver& driver);
    ~MonkeyChecker();
    MonkeyChecker(const MonkeyChecker&) = delete;
    MonkeyChecker& operator=(const MonkeyChecker&) = delete;
    // Empty when every invariant holds, else what broke.
    std::string check();

private:
    Driver& driver_;
    std::set<std::string> releasedScopes_;
    std::vector<std::pair<std::string, std::weak_ptr<DisplayObject>>> releasedObjects_;
    std::size_t consoleSeen_ = 0;
    std::optional<Millis> transitionSince_;
};

struct MonkeyOptions {
    std::uint64_t seed = 1;
    long events = 1000;
    std::string replayFile;  // empty: "monkey-SEED.script" in the working folder
    bool shrink = true;
    int maxShrinkRuns = 400;
    DriverOptions driver;
};

struct MonkeyResult {
    long events = 0;    // events played
    long commands = 0;  // script lines run
    bool failed = false;
    long failedEvent = 0;  // from 1
    std::string failure;
    std::string replayFile;             // written on a failure
    long replayEvents = 0;              // events in the shortest replay
    std::map<std::string, long> kinds;  // events played by kind
    std::set<std::string> screens;      // screens that were current at some point
};

// One seeded run. Prints progress and failures to log.
MonkeyResult runMonkey(const AppHooks& hooks, const MonkeyOptions& options, std::ostream& log);

// Runs a script (as written by the monkey, or any script) under the checker: after every
// line. Returns the 1-based line of the first failure and its message, nullopt when it
// passes; a line the driver cannot carry out throws DriverError.
std::optional<std::pair<long, std::string>> replayChecked(const AppHooks& hooks, const std::string& script,
                                                          const DriverOptions& options = {});

// One way a visitor opens a screen from the home screen: script-driver steps (taps ...), or,
// without steps, a navigation with these parameters.
struct SoakWay {
    std::string steps;
    Params params = Json::object();
};

struct SoakOptions {
    int rounds = 200;
    // The ways to open each screen, taken in turn; none: a navigation with {}.
    std::function<std::vector<SoakWay>(const std::string& screen)> waysTo;
    std::string home = "menu";  // the screen left to after each visit
    // Resident memory after the last round may exceed that after the first by this much.
    long rssSlackKb = 4096;
    DriverOptions driver;
};

struct SoakRound {
    long rssKb = 0;
    std::size_t timers = 0, tweens = 0, stageListeners = 0, objectListeners = 0, objects = 0;
};

struct SoakResult {
    std::vector<std::string> screens;  // every screen visited
    long visits = 0;
    std::vector<SoakRound> rounds;  // after each round, at the home screen
    std::string failure;            // empty: counts steady, no invariant broken
};

// Opens every registered screen but home (by one of its ways, in turn),
// leaves it by the back key (or, where that does not lead home, by going home), `rounds`
// times; the checker runs after every step. The counts of the last round must equal those of
// the first (the first round fills the caches), and resident memory stay within rssSlackKb of
// the first round's.
SoakResult runSoak(const AppHooks& hooks, const SoakOptions& options, std::ostream& log);

// `stenwald --monkey ...` and `stenwald --soak ...` (see the README); waysTo as for the soak.
int runMonkeyCommand(const AppHooks& hooks, const std::vector<std::string>& args,
                     std::function<std::vector<SoakWay>(const std::string&)> waysTo);

// Resident memory of this process in KiB (0 where unknown).
long residentKb();

}  // namespace sw
