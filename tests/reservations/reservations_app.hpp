#pragma once
// The reservation screens' test app: the real app on the headless backend over the shipped
// resources, at a fixed local date and time, with the reservation address set. The photo
// gallery, a screen of another part of the app, is replaced by a recorder screen, so that a
// test sees that a navigation went there and with which parameters.

#include <string>
#include <vector>

#include "app/start.hpp"
#include "frame/globals.hpp"
#include "kit/nav.hpp"
#include "support/recorder_screen.hpp"
#include "support/test_app.hpp"

namespace res_test {

inline const std::string kEmail = "rezerwacje@centrum.stenwald.example";

using test_support::RecorderScreen;
using test_support::Visit;

struct Options {
    double width = 720, height = 1280;
    std::string language = "pl";
    std::string now = "2027-05-12T10:30:00";
};

class ResApp : public TestApp {
public:
    explicit ResApp(Options o = {}) : TestApp(hooks(&visits), driverOptions(o), Later) {
        setNow(o.now);
        put("ustawienia.json",
            sw::Json({{"language", o.language}, {"AnimationTime", 400}, {"AnimationType", "zoomInOutFade"}})
                .dump());
        config("reservations.email", kEmail);
        start();
        wait(1000);
    }

    // The reservations screen as the menu's side panel opens it.
    void openReservations() {
        stenwald::gotoScreen(stenwald::nav::geoCentrumRezerwacje);
        wait(1000);
    }
    // The form, from the reservations screen's book tile.
    void openForm() {
        openReservations();
        tapName("rez.tile.rezerwuj");
        wait(1000);
    }

    sw::Bounds bounds(const std::string& name) {
        auto* o = named(name);
        if (!o) throw sw::DriverError("no visible object named " + name);
        return o->contentBounds();
    }
    sw::Json params() { return platform().screens->currentParams(); }

    sw::PickerWheel& picker() {
        auto* p = namedAs<sw::PickerWheel>("wyslij.picker");
        if (!p) throw sw::DriverError("no date picker");
        return *p;
    }
    // The picked day, month name and year as the wheels show them.
    std::vector<std::string> picked() {
        std::vector<std::string> out;
        for (const auto& v : picker().getValues()) out.push_back(v.value);
        return out;
    }
    // Turns the wheels to day d, month m (1-12) and the y-th year offered (1-3).
    void pick(int d, int m, int y) {
        picker().selectValue(0, d);
        picker().selectValue(1, m);
        picker().selectValue(2, y);
    }

    // The live native input of that name (null when there is none).
    sw::HeadlessTextInput* input(const std::string& name) {
        for (auto& i : headless().textInputs().live())
            if (i->name == name) return i.get();
        return nullptr;
    }
    const std::vector<sw::MailMessage>& mails() { return headless().mail().log; }

    std::vector<Visit> visits;

private:
    static sw::DriverOptions driverOptions(const Options& o) {
        sw::DriverOptions d;
        d.width = o.width;
        d.height = o.height;
        return d;
    }
    static sw::AppHooks hooks(std::vector<Visit>* log) {
        sw::AppHooks h = stenwald::appHooks();
        auto start = h.start;
        h.start = [start, log](sw::Platform& p) {
            start(p);
            p.screens->registerScreen(stenwald::nav::geoGaleria, [log] {
                return std::make_unique<RecorderScreen>(stenwald::nav::geoGaleria, log);
            });
        };
        return h;
    }
};

}  // namespace res_test
