// The listener lists behind display objects, the stage and the desktop canvas.
#include "platform/signal.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace sw {
namespace {

// The first listener changes the list during the walk. Round 1 logs just "first 1": a dropped
// listener goes silent at once, while an added one waits for the next round.
TEST(Signal, ChangesDuringANotificationTakeEffectFromTheNextOne) {
    Signal<void(int)> signal;
    std::vector<std::string> got;
    Connection second;
    Connections later;
    Connection first = signal.connect([&](int n) {
        got.push_back("first " + std::to_string(n));
        second.disconnect();  // not called in this round any more
        later += signal.connect([&](int m) { got.push_back("late " + std::to_string(m)); });
    });
    second = signal.connect([&](int n) { got.push_back("second " + std::to_string(n)); });
    signal.notify(1);
    EXPECT_EQ(got, (std::vector<std::string>{"first 1"}));
    // This listener adds one more late listener per call, so it has to go before round 2 for "late
    // 2" to stand alone.
    first.disconnect();
    got.clear();
    signal.notify(2);
    EXPECT_EQ(got, (std::vector<std::string>{"late 2"}));
    later.clear();
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, ConsumingListenersInEitherOrder) {
    Signal<bool(const std::string&)> signal;
    std::vector<int> asked;
    Connections connections;
    for (int i = 1; i <= 3; ++i)
        connections += signal.connect([&asked, i](const std::string& s) {
            asked.push_back(i);
            return s == "take" && i == 2;
        });
    // Only listener 2 consumes "take", and the walk stops there: 1, 2 from the oldest, 3, 2 from
    // the newest.
    EXPECT_TRUE(signal.notifyUntilConsumed(NotifyOrder::OldestFirst, "take"));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    asked.clear();
    EXPECT_TRUE(signal.notifyUntilConsumed(NotifyOrder::NewestFirst, "take"));
    EXPECT_EQ(asked, (std::vector<int>{3, 2}));
    asked.clear();
    // Nobody consumes "pass", so all three are asked and the result is false.
    EXPECT_FALSE(signal.notifyUntilConsumed(NotifyOrder::OldestFirst, "pass"));
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
    Connection c;
    {
        auto signal = std::make_unique<Signal<void()>>();
        c = signal->connect([] {});
        EXPECT_FALSE(signal->empty());
    }
    // The handle stays connected until disconnect() is called on it, so connected() does not tell
    // whether the signal still exists.
    EXPECT_TRUE(c.connected());
    c.disconnect();  // nothing to remove: no crash under the address sanitizer
    EXPECT_FALSE(c.connected());
}

}  // namespace
}  // namespace sw
