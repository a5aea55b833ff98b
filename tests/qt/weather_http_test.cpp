// The menu's weather box over the desktop HTTP service, against a loopback server of the
// test's own that records what arrives and serves a reply and an icon.
#include <gtest/gtest.h>

#include <memory>

#include "menu/menu_fixture.hpp"
#include "platform/qt/qt_http.hpp"
#include "qt_test_helpers.hpp"

namespace {

using menu_test::MenuApp;
using swtest::LoopbackHttpServer;
using swtest::RecordedRequest;

// The app with the desktop HTTP service in place of the scripted one; the scripted one is put
// back before the app goes, since the menu cancels its requests when it is destroyed.
struct AppOverRealHttp {
    explicit AppOverRealHttp(const std::string& base)
        : m(menu_test::notStarted(menu_test::inLanguage("en"))) {
        // Both addresses lead to the same server, whose handler tells weather and icon apart by
        // path. They are set before the test calls start().
        m->config("weather.apiBase", base);
        m->config("weather.iconBase", base);
        http = std::make_unique<sw::QtHttp>(m->headless().loop(), m->headless().files());
        // The platform gets a plain pointer; this struct owns the service.
        m->platform().http = http.get();
    }
    // Members are destroyed in reverse order, http before m. Resetting the app here lets it cancel
    // its requests while the service still exists.
    ~AppOverRealHttp() { m.app.reset(); }
    // Gives an empty text while the object does not exist, so it can be polled from the first
    // moment.
    std::string description() {
        auto* t = m->namedAs<sw::Text>("weather.description");
        return t ? t->text() : "";
    }
    MenuApp m;
    std::unique_ptr<sw::QtHttp> http;
};

}  // namespace

TEST(WeatherHttp, TheWeatherAndItsIconComeOverHttpAsSpecifiedAndAreStored) {
    const std::string png = menu_test::iconBytes();
    const std::string reply = menu_test::weatherReply(MenuApp::kNow, -0.4, "light rain", "10d");
    // The handler holds reply and png by reference, so both are declared before the server and
    // outlive it.
    LoopbackHttpServer server([&](const RecordedRequest& r) {
        if (r.target.rfind("/data/2.5/weather?", 0) == 0) return swtest::replyOf(200, reply);
        if (r.target == "/img/w/10d.png") return swtest::replyOf(200, png);
        return swtest::replyOf(404, "not here");
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    AppOverRealHttp a(base);
    a.m->start();
    ASSERT_TRUE(swtest::pumpUntil(
        a.m->headless().loop(), [&] { return a.description() == "light rain"; }, 10000))
        << "shown: '" << a.description() << "'";

    // Nothing is pumped after the wait, so the icon's request must have arrived by the time the
    // description shows.
    ASSERT_EQ(server.requests().size(), 2u);
    const auto& weather = server.requests()[0];
    EXPECT_EQ(weather.method, "POST");
    EXPECT_EQ(weather.target, std::string("/data/2.5/weather?lat=") + menu_test::kLat +
                                  "&lon=" + menu_test::kLon +
                                  "&mode=json&units=metric&lang=en&APPID=" + menu_test::kApiKey);
    EXPECT_TRUE(weather.body.empty());
    // An empty POST must still state its length. The server stores header names in lower case, and
    // at() throws if the header is missing.
    EXPECT_EQ(weather.headers.at("content-length"), "0");
    const auto& icon = server.requests()[1];
    EXPECT_EQ(icon.method, "GET");
    EXPECT_EQ(icon.target, "/img/w/10d.png");

    EXPECT_EQ(a.m->document("pogoda_en.txt"), reply);
    EXPECT_EQ(a.m->document("10d.png"), png);
    auto* shown = a.m->namedAs<sw::Image>("weather.icon");
    ASSERT_NE(shown, nullptr);
    // The icon is shown from the stored copy in the documents folder.
    EXPECT_EQ(shown->folder(), sw::Folder::Documents);
    EXPECT_EQ(shown->path(), "10d.png");
    EXPECT_TRUE(shown->isLoaded());
    // The reply's -0.4 rounds to zero and keeps its minus sign.
    EXPECT_EQ(a.m->namedAs<sw::Text>("weather.temperature")->text(), "-0°C");
}

TEST(WeatherHttp, AServerThatIsNotThereMeansNoNetwork) {
    // The port was bound once and released, so the connection is refused.
    AppOverRealHttp a("http://127.0.0.1:" + std::to_string(swtest::closedLoopbackPort()));
    a.m->start();
    ASSERT_TRUE(swtest::pumpUntil(
        a.m->headless().loop(), [&] { return a.description() == "No network connection"; }, 10000))
        << "shown: '" << a.description() << "'";
    // A failed request must leave no stored reply, and the icon falls back to a picture of the
    // app's own.
    EXPECT_FALSE(a.m->document("pogoda_en.txt"));
    EXPECT_EQ(a.m->namedAs<sw::Image>("weather.icon")->path(), "obrazki/negativeicon.png");
}
