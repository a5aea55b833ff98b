/*
 * Holds the run's App in one function-local owner; begin replaces it, end empties it.
 */
#include "frame/app_object.hpp"

namespace stenwald {

namespace {
std::unique_ptr<App>& slot() {
    static std::unique_ptr<App> current;
    return current;
}
}  // namespace

App& App::current() {
    if (!slot()) throw std::logic_error("no run of the app has begun (App::begin)");
    return *slot();
}

void App::begin() {
    // Destroys the old App before the new one is constructed.
    slot().reset();
    slot() = std::make_unique<App>();
}

void App::end() { slot().reset(); }

}  // namespace stenwald
