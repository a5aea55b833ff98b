/*
 * Reads state back from the running app for assertions, walking the display tree from its root for
 * texts and asking the headless services for the rest.
 */
#include "support/test_app.hpp"

#include <functional>

#include "app/start.hpp"

TestApp::TestApp(StartMode mode) : TestApp(stenwald::appHooks(), {}, mode) {}

TestApp::TestApp(sw::AppHooks hooks, sw::DriverOptions options, StartMode mode)
    : sw::Driver(std::move(hooks), std::move(options)) {
    if (mode == Now) start();
}

std::vector<std::string> TestApp::texts() {
    std::vector<std::string> out;
    // A std::function lets the lambda call itself. Children are visited from the last index down,
    // so a group holding texts A and B yields B, then A.
    std::function<void(const sw::DisplayObject&)> walk = [&](const sw::DisplayObject& object) {
        if (const sw::Group* group = object.asGroup())
            for (std::size_t i = group->numChildren(); i-- > 0;) walk(*group->child(i));
        if (auto* text = dynamic_cast<const sw::Text*>(&object); text && text->isHitTestable())
            out.push_back(text->text());
    };
    walk(platform().stage->root());
    return out;
}

std::string TestApp::frontAlertTitle() {
    auto& open = openAlerts();
    // The last open alert counts as the front one; the empty check guards back().
    return open.empty() ? std::string() : open.back().title;
}

bool TestApp::consoleHas(const std::string& part) {
    for (auto& line : console())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::optional<std::string> TestApp::document(const std::string& path) {
    return headless().files().read(sw::Folder::Documents, path);
}
