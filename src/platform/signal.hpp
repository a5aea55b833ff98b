#pragma once
// A list of listeners of one kind of event, with Connection handles.
//
//   Signal<void(const OrientationEvent&)> changed;    // every listener is called
//   Signal<bool(const KeyEvent&)> keys;               // a listener returns true to consume
//   Connection c = keys.connect([](const KeyEvent&) { return true; });
//
// Listeners connected or disconnected while the signal is being notified take effect from the
// next emission on: a notification walks a copy of the list and skips listeners disconnected on
// the way. A Connection may outlive the signal; disconnecting it then does nothing. A listener
// may carry a label (the event loop's scope it was connected in), read back by scopes().

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/types.hpp"

namespace sw {

// The order in which notifyUntilConsumed asks the listeners.
enum class NotifyOrder { OldestFirst, NewestFirst };

template <class Signature>
class Signal;

template <class R, class... Args>
class Signal<R(Args...)> {
public:
    using Listener = std::function<R(Args...)>;
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Listener listener, std::string scope = {}) {
        std::erase_if(entries_, [](const auto& s) { return !s->fn; });
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), std::move(scope)});
        entries_.push_back(slot);
        return Connection([weak = std::weak_ptr<Slot>(slot)] {
            if (auto s = weak.lock()) s->fn = nullptr;
        });
    }

    bool empty() const {
        return std::none_of(entries_.begin(), entries_.end(),
                            [](const auto& s) { return static_cast<bool>(s->fn); });
    }

    // The labels of the connected listeners, oldest first.
    std::vector<std::string> scopes() const {
        std::vector<std::string> out;
        for (const auto& s : entries_)
            if (s->fn) out.push_back(s->scope);
        return out;
    }

    // Calls every listener, oldest first.
    void notify(Args... args) const requires std::is_void_v<R> {
        const auto entries = entries_;
        for (const auto& s : entries) {
            if (!s->fn) continue;
            auto fn = s->fn;  // the listener may disconnect itself while it runs
            fn(args...);
        }
    }

    // Calls the listeners in that order until one returns true; true when one did.
    bool notifyUntilConsumed(NotifyOrder order, Args... args) const requires std::is_same_v<R, bool> {
        const auto entries = entries_;
        auto call = [&](const std::shared_ptr<Slot>& s) {
            if (!s->fn) return false;
            auto fn = s->fn;
            return fn(args...);
        };
        if (order == NotifyOrder::OldestFirst) return std::any_of(entries.begin(), entries.end(), call);
        return std::any_of(entries.rbegin(), entries.rend(), call);
    }

private:
    struct Slot {
        Listener fn;  // empty once disconnected
        std::string scope;
    };
    std::vector<std::shared_ptr<Slot>> entries_;
};

}  // namespace sw
