/*
 * Runs the check-in as a chain in which the connectivity test's callback starts the log-in and the
 * log-in's callback opens the feed dialog.
 */
#include "site/facebook_checkin.hpp"

#include <memory>

#include "frame/globals.hpp"
#include "frame/translations.hpp"

namespace stenwald {

void zameldujNaFacebooku() {
    testConection([](bool connected) {
        auto& p = sw::platform();
        if (!connected) {
            p.alerts->show(tr("Blad"), tr("BladSieci"), {"OK"});
            return;
        }
        // One dialog per log-in: later events of the same log-in are ignored.
        auto opened = std::make_shared<bool>(false);
        // The callback holds its own share of the flag, which therefore outlives this block and
        // keeps its value from one event to the next.
        p.facebook->login(globals.FBAppID, {"publish_actions"}, [opened](const sw::FacebookEvent& e) {
            if (*opened || e.isError || e.type != "session" || e.phase != "login") return;
            *opened = true;
            sw::platform().facebook->showDialog("feed",
                                                {{"name", globals.AppName}, {"link", globals.parkWebSite}});
        });
    });
}

}  // namespace stenwald
