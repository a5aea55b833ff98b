#pragma once
// Small value types shared by the whole platform layer. Plain C++20, no Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sw {

using Json = nlohmann::json;

// Screen parameters: a record of named values passed with a navigation.
// Always a JSON object (possibly empty), never null.
using Params = nlohmann::json;

// Milliseconds on the event loop's clock (since the app started).
using Millis = std::int64_t;

// A colour with channels from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    static Color grey(double level, double alpha = 1) { return {level, level, level, alpha}; }
    bool operator==(const Color&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    double x = 0, y = 0;
};

// An axis-aligned rectangle in content units.
struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The handle of one registration (a listener, an observer). disconnect() removes the
// registration; it is safe to call more than once and after the registered-on object is
// gone. Dropping a Connection does NOT disconnect: keep registrations in a Connections list
// when they must end together (a screen's shown-step listeners).
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> remover) : remover_(std::move(remover)) {}
    void disconnect() {
        if (remover_) {
            auto r = std::move(remover_);
            remover_ = nullptr;
            r();
        }
    }
    bool connected() const { return static_cast<bool>(remover_); }

private:
    std::function<void()> remover_;
};

// A list of registrations that end together: clear() (and the destructor) disconnect all.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    ~Connections() { clear(); }
    void add(Connection c) { items_.push_back(std::move(c)); }
    Connections& operator+=(Connection c) {
        add(std::move(c));
        return *this;
    }
    void clear() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& c : items) c.disconnect();
    }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<Connection> items_;
};

}  // namespace sw
