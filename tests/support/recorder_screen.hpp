#pragma once
// A stand-in for a screen that a test does not exercise: it records every showing with its
// screen parameters, so a test sees where a navigation went and with what, without depending
// on the screen itself. Like every screen of the app it releases the others once it is hidden.
// With longText it lays out a two-paragraph long text at its first showing and removes it after
// it is hidden, as the screens of long texts do.

#include <string>
#include <vector>

#include "frame/layout.hpp"
#include "platform/platform.hpp"

namespace test_support {

struct Visit {
    std::string screen;
    sw::Json params;
};

class RecorderScreen : public sw::Screen {
public:
    RecorderScreen(std::string name, std::vector<Visit>* log, bool longText = false)
        : name_(std::move(name)), log_(log), longText_(longText) {}
    void willShow(sw::Group& view, const sw::Params& params) override {
        log_->push_back({name_, params});
        if (longText_ && view.numChildren() == 0) {
            sw::TextOptions text;
            text.text = "First paragraph.\nSecond paragraph.";
            text.width = 600;
            lines_.create(view, text);
        }
    }
    void didHide(sw::Group&) override {
        if (longText_) lines_.destroy();
        sw::platform().screens->removeHidden();
    }

private:
    std::string name_;
    std::vector<Visit>* log_;
    bool longText_;
    stenwald::NewTextLarge lines_;
};

}  // namespace test_support
