// The random driver's checker, its runs and shrinking, and the soak, on two demo screens that
// can be made to leave something behind when they are released.
#include "platform/headless/monkey.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_platform.hpp"

namespace fs = std::filesystem;
using namespace sw;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Selects what room leaves behind or does wrong. Cycle acts while the view is built, Throws and
// Crash when the button is tapped, and the others once room is shown.
enum class Fault { None, Timer, Tween, KeyListener, ListenerOnStage, Cycle, Throws, TwoViews, Crash };

// "home": a button filling the top half goes to "room". "room": a button filling the top half
// does what the fault says; the back key goes home. Both release the hidden screens after they
// are shown, as the app's screens do.
Fault g_fault = Fault::None;
// The links of the Cycle fault, cut at the end of a test so that the objects go after all.
std::vector<Connection> g_cycles;
// Called after the checked run, not during it: cutting the links earlier would let the objects go
// and hide the very leak the Cycle fault plants.
void cutCycles() {
    for (auto& c : g_cycles) c.disconnect();
    g_cycles.clear();
}

class Home : public Screen {
public:
    void create(Group& view, const Params&) override {
        auto go = Rectangle::create(0, 0, 720, 640);
        // With both anchors at 0 the rectangle spans 0,0 to 720,640, so the scripts' tap at 360
        // 300 lands on it.
        go->anchorX = go->anchorY = 0;
        go->name = "go";
        view.insert(go);
        go->addTapListener([](const TapEvent&) {
            platform().screens->gotoScreen("room", {});
            return true;
        });
    }
    // Coming home is what releases room, so whatever room left behind can be reported from this
    // moment on.
    void didShow(Group&, const Params&) override { platform().screens->removeHidden(); }
};

class Room : public Screen {
public:
    void create(Group& view, const Params&) override {
        auto act = Rectangle::create(0, 0, 720, 640);
        act->anchorX = act->anchorY = 0;
        // The name is part of the message expected for Cycle: "a rect 'act' of a released view of
        // 'room'".
        act->name = "act";
        view.insert(act);
        act->addTapListener([](const TapEvent&) {
            // The fault is read at the tap, not when the view is built. The exception is expected
            // back from the checker as a "guard:" failure, while the abort ends the process.
            if (g_fault == Fault::Throws) throw std::runtime_error("a tap that throws");
            if (g_fault == Fault::Crash) std::abort();
            return true;
        });
        if (g_fault == Fault::Cycle)  // the listener holds its own object: it never dies
            g_cycles.push_back(act->addTapListener([act](const TapEvent&) { return act->alpha < 0; }));
    }
    void didShow(Group&, const Params&) override {
        auto& p = platform();
        // This listener sits on the stage, not in room's view, so releasing the view does not take
        // it away. The connection is kept for willHide to cut.
        back_ = p.stage->addKeyListener([](const KeyEvent& e) {
            if (e.phase == KeyEvent::Phase::Down) platform().screens->gotoScreen("home", {});
            return true;
        });
        // No owner is passed and the handle is dropped, so nothing stops this repeating timer when
        // room is released.
        if (g_fault == Fault::Timer) p.loop->addTimer(1000, 0, [](Timer&) {});
        // Ten minutes long, far beyond the few hundred milliseconds the scripts wait, so the tween
        // is still running when room is released.
        if (g_fault == Fault::Tween) p.loop->tween(600000, Easing::Linear, [](double) {});
        // Unlike back_, forgotten_ is not disconnected in willHide, so the listener outlives the
        // view that added it.
        if (g_fault == Fault::KeyListener) forgotten_ = p.stage->addKeyListener([](const KeyEvent&) { return false; });
        if (g_fault == Fault::ListenerOnStage)
            forgotten_ = p.stage->root().addTapListener([](const TapEvent&) { return false; });
        if (g_fault == Fault::TwoViews) {
            p.stage->root().insert(0, p.screens->view("home"));  // the hidden screen's view put back
            // Returns before removeHidden, which would release the home view just put back. Room's
            // own view and home's then make the two that the checker counts.
            return;
        }
        platform().screens->removeHidden();
    }
    // Without this even the None case would leave a key listener of a released view on the stage.
    void willHide(Group&) override { back_.disconnect(); }

private:
    Connection back_, forgotten_;
};

AppHooks demoHooks() {
    AppHooks hooks;
    hooks.start = [](Platform& p) {
        // Both factories are registered before the first gotoScreen, and each call builds a new
        // screen object.
        p.screens->registerScreen("home", [] { return std::make_unique<Home>(); });
        p.screens->registerScreen("room", [] { return std::make_unique<Room>(); });
        p.screens->gotoScreen("home", {});
    };
    return hooks;
}

// The first tap opens room, the second lands on its button, which sets off Throws, and back
// returns home and releases room.
const char* kVisit = "start\ntap 360 300\nwait 100\ntap 360 300\nwait 100\nback\nwait 100\n";

struct FaultCase {
    Fault fault;
    const char* failure;  // start of the checker's message; "" for none
};

class CheckerTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // Runs even when an assertion ends the test early, so the next case starts without a fault and
    // without leftover cycles.
    void TearDown() override {
        g_fault = Fault::None;
        cutCycles();
    }
};

TEST_P(CheckerTest, FindsWhatAReleasedScreenLeavesBehind) {
    g_fault = GetParam().fault;
    // The result is empty for a clean run, otherwise a pair of script line and message.
    auto failure = replayChecked(demoHooks(), kVisit);
    if (std::string(GetParam().failure).empty()) {
        EXPECT_EQ(failure, std::nullopt) << failure->second;
    } else {
        ASSERT_TRUE(failure.has_value());
        EXPECT_THAT(failure->second, StartsWith(GetParam().failure));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckerTest,
    ::testing::Values(FaultCase{Fault::None, ""}, FaultCase{Fault::Timer, "released: 1 timer(s) and 0 tween(s) of released view room#"},
                      FaultCase{Fault::Tween, "released: 0 timer(s) and 1 tween(s)"},
                      FaultCase{Fault::KeyListener, "released: 1 key/orientation listener(s) of released view room#"},
                      FaultCase{Fault::ListenerOnStage, "released: a listener of released view room#"},
                      FaultCase{Fault::Cycle, "released: a rect 'act' of a released view of 'room' is still alive"},
                      FaultCase{Fault::Throws, "guard: Error: a tap that throws"},
                      FaultCase{Fault::TwoViews, "screen: 2 screen views on the stage"}));

TEST(Checker, ReportsTheLineOfTheFailure) {
    g_fault = Fault::Timer;
    auto failure = replayChecked(demoHooks(), "start\nwait 10\ntap 360 300\nwait 10\nback\nwait 10\n");
    g_fault = Fault::None;
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->first, 5);  // the back key leaves the room and releases it
}

TEST(Checker, ALineThatCannotBeCarriedOutIsAnError) {
    // Neither demo screen opens an alert, so there is none to answer. That is thrown as a script
    // error, not returned as a finding about the app.
    EXPECT_THROW(replayChecked(demoHooks(), "start\nalert 1\n"), DriverError);
}

TEST(Monkey, SameSeedSameRunAndAFailureGivesAShorterReplayThatFailsTheSameWay) {
    const fs::path dir = fs::temp_directory_path() / ("monkey-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ostringstream log;
    MonkeyOptions options;
    options.seed = 7;
    options.events = 300;
    options.replayFile = (dir / "replay.script").string();

    MonkeyResult clean = runMonkey(demoHooks(), options, log);
    EXPECT_FALSE(clean.failed) << clean.failure;
    EXPECT_EQ(clean.events, 300);
    EXPECT_EQ(clean.screens, (std::set<std::string>{"home", "room"}));
    // A second run with the same seed must produce the same tally of event kinds.
    EXPECT_EQ(runMonkey(demoHooks(), options, log).kinds, clean.kinds);

    g_fault = Fault::KeyListener;
    MonkeyResult r = runMonkey(demoHooks(), options, log);
    ASSERT_TRUE(r.failed);
    EXPECT_THAT(r.failure, StartsWith("released:"));
    EXPECT_THAT(log.str(), HasSubstr("seed 7: event " + std::to_string(r.failedEvent)));
    EXPECT_LE(r.replayEvents, r.failedEvent);
    EXPECT_LE(r.replayEvents, 4);  // a tap on "go", one into the room, the way out (a tap or the back key)
    std::ifstream in(r.replayFile);
    std::stringstream script;
    script << in.rdbuf();
    // The written script has to fail while the fault is on and pass once it is off, which ties the
    // failure to the fault and not to the script.
    auto again = replayChecked(demoHooks(), script.str());
    g_fault = Fault::None;
    ASSERT_TRUE(again.has_value());
    EXPECT_THAT(again->second, StartsWith("released:"));
    EXPECT_EQ(replayChecked(demoHooks(), script.str()), std::nullopt);  // without the fault it passes
    fs::remove_all(dir);
}

TEST(MonkeyDeathTest, ACrashStillLeavesTheSeedTheEventAndTheScriptSoFar) {
    const fs::path file = fs::temp_directory_path() / ("monkey-crash-" + std::to_string(::getpid()) + ".script");
    MonkeyOptions options;
    options.seed = 3;
    options.events = 2000;
    options.replayFile = file.string();
    // The statement runs in a child process, so the fault and the log set there do not reach this
    // one. The message is matched on the child's standard error, and only the file is left to read
    // afterwards.
    EXPECT_DEATH(
        {
            g_fault = Fault::Crash;
            std::ostringstream log;
            runMonkey(demoHooks(), options, log);
        },
        "monkey: seed 3: crashed at event [0-9]+; replay script: " + file.string());
    std::ifstream in(file);
    std::stringstream script;
    script << in.rdbuf();
    EXPECT_THAT(script.str(), StartsWith("# monkey seed 3: the process ended at event"));
    EXPECT_THAT(script.str(), HasSubstr("\nstart\n"));
    fs::remove(file);
}

TEST(Soak, CountsStaySteadyAndALeakIsFound) {
    std::ostringstream log;
    SoakOptions options;
    options.rounds = 20;
    options.home = "home";
    // 1 << 20 KB is 1 GiB of allowed growth.
    options.rssSlackKb = 1 << 20;  // memory is not what this test is about
    SoakResult clean = runSoak(demoHooks(), options, log);
    EXPECT_EQ(clean.failure, "");
    EXPECT_EQ(clean.screens, std::vector<std::string>{"room"});
    // Room is the only screen besides home, so 20 rounds make 20 visits.
    EXPECT_EQ(clean.visits, 20);
    ASSERT_EQ(clean.rounds.size(), 20u);
    EXPECT_EQ(clean.rounds.back().objects, clean.rounds.front().objects);

    g_fault = Fault::Cycle;
    SoakResult leaky = runSoak(demoHooks(), options, log);
    g_fault = Fault::None;
    // Each room built under Cycle added one connection, so all of them are cut once the soak has
    // finished.
    cutCycles();
    EXPECT_THAT(leaky.failure, HasSubstr("still alive"));
}

}  // namespace
