#pragma once
// The app object: one per run of the app. The start-up makes it (App::begin) and the end of
// the run releases it (App::end), so nothing that it holds survives from one start to the
// next. It holds the run-time state of each subsystem (the menu's side panel, the explore
// mode and the tour points shown, the location service `gps`), each registered by its
// subsystem when the start-up registers that subsystem's screens. The settings and constants
// stay in `globals`.
//
// Everything runs on the event thread; App::current() is never called from another thread.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace stenwald {

class App {
public:
    // Registers a subsystem's state T (made now, default-constructed) with this run; a second
    // registration keeps the first.
    template <class T>
    void provide() {
        auto& slot = parts_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
    }
    // The state T of this run. Throws std::logic_error when no subsystem registered it.
    template <class T>
    T& get() {
        auto it = parts_.find(std::type_index(typeid(T)));
        if (it == parts_.end())
            throw std::logic_error(std::string("the app object holds no ") + typeid(T).name());
        return *static_cast<T*>(it->second.get());
    }

    // The app object of the current run. Throws std::logic_error between runs.
    static App& current();
    // Starts a run with a new app object (the one of an earlier run is released first).
    static void begin();
    // Releases the app object of the run.
    static void end();

private:
    std::map<std::type_index, std::shared_ptr<void>> parts_;
};

inline App& app() { return App::current(); }

}  // namespace stenwald
