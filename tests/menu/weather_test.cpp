// The weather box of the menu with scripted replies of the weather service: the order of the
// asynchronous steps, the cache per language and its age, what the box shows, and every
// failure.
#include "menu/weather.hpp"

#include <QBuffer>
#include <filesystem>

#include "frame/layout.hpp"
#include "menu_fixture.hpp"

using namespace menu_test;
using sw::Json;

namespace {

// The box shows this sentence in English although each test that expects it runs the app in
// Polish.
constexpr const char* kFailure = "The requested URL could not be retrieved";
// The missing-network text does follow the language: the English app shows "No network connection"
// in the same situation.
constexpr const char* kNoNetworkPl = "Brak połączenia z internetem";

std::string iconPng() { return iconBytes(); }

// A PNG of any size, as a hostile icon service could send it.
std::string pngOf(int w, int h) {
    // QImage leaves the pixels of a new picture uninitialised, so the fill gives them a defined
    // value. The buffer writes into bytes, which therefore has to be declared before it and
    // outlive it.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor(0, 120, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Replies are scripted for the URL up to its query. Whether the query is right is checked apart
// from that, by comparing the logged URL with weatherUrl().
std::string weatherPrefix() { return std::string(kApiBase) + "/data/2.5/weather"; }
std::string iconPrefix(const std::string& code) { return std::string(kIconBase) + "/img/w/" + code + ".png"; }

// The app in Polish (or the given language) with transitions off, so that the menu is shown
// at once and the first refresh falls at 300 ms; not started.
MenuApp app(const std::string& language = "pl") { return MenuApp(notStarted(inLanguage(language))); }

// Gives null both when there is no object of that name and when it is not an image, so a test
// asserts the pointer before using it. The lookup runs anew at each call because a refresh or a
// turn can remove or replace the icon.
sw::Image* icon(MenuApp& m) { return dynamic_cast<sw::Image*>(m->named("weather.icon")); }

// A tap starts the refresh 300 ms later, so this wait is just long enough for it to run. The
// scripted replies take no further virtual time, and the box can be checked as soon as this
// returns.
void refreshByTap(MenuApp& m) {
    m->tapName("tile.pogoda");
    m->wait(300);
}

}  // namespace

// Here the start and the waiting are separate steps, m->start() and then m->wait(), so that the
// test can look at the box before the first refresh. The other tests call m.start(), after which
// that refresh has already run.
TEST(MenuWeather, WithoutARecentCacheItRequestsThenFetchesTheIconThenShows) {
    MenuApp m = app();
    const std::string reply = weatherReply(MenuApp::kNow - 60, 21.6, "zachmurzenie duże", "10d");
    m->http(weatherPrefix(), 200, reply);
    m->http(iconPrefix("10d"), 200, iconPng());
    m->start();
    m->wait(299);
    EXPECT_TRUE(m->headless().http().log.empty()) << "nothing before 300 ms";
    // An unfilled text holds one blank, not an empty string; later tests compare with the same
    // blank.
    EXPECT_EQ(m.text("weather.description").text(), " ");
    m->wait(1);

    // Both requests are logged within the last millisecond: the icon request needs the icon code
    // from the weather reply, so it can only follow once that reply has been read.
    const auto& log = m->headless().http().log;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].url, weatherUrl("pl"));
    // The weather request is a POST, yet its parameters stand in the URL and its body stays empty.
    EXPECT_EQ(log[0].body, "");
    EXPECT_EQ(log[1].method, "GET");
    EXPECT_EQ(log[1].url, iconPrefix("10d"));
    // The file is named after the icon code alone, without the img/w folder of the URL.
    EXPECT_EQ(log[1].saveToDocument, "10d.png");
    EXPECT_EQ(m->document("pogoda_pl.txt"), reply) << "the raw reply is cached";

    auto& description = m.text("weather.description");
    auto& temperature = m.text("weather.temperature");
    EXPECT_EQ(description.text(), "zachmurzenie duże");
    // 21.6 is rounded up to 22, not cut to 21.
    EXPECT_EQ(temperature.text(), "22°C");
    ASSERT_NE(icon(m), nullptr);
    EXPECT_EQ(icon(m)->path(), "10d.png");
    // The folder tells a downloaded picture from the one of the same name that ships with the app,
    // since the path is equal in both cases.
    EXPECT_EQ(icon(m)->folder(), sw::Folder::Documents);

    // Placement on the tile: description at 5 % of its width, icon 0.85 of the picture's own
    // height at 88 %, the temperature ending at the icon's left edge.
    auto tile = m.object("tile.pogoda").contentBounds();
    auto ib = icon(m)->contentBounds();
    EXPECT_NEAR(ib.bottom - ib.top, 0.85 * kTileH, 1e-6);
    // For a tile reaching from 0 to 720 the icon's centre would be at 633.6 and the description
    // would begin at 36.
    EXPECT_NEAR((ib.left + ib.right) / 2, tile.left + 0.88 * (tile.right - tile.left), 1e-6);
    EXPECT_NEAR((ib.top + ib.bottom) / 2, (tile.top + tile.bottom) / 2, 1e-6);
    EXPECT_NEAR(description.contentBounds().left, tile.left + 0.05 * (tile.right - tile.left), 1e-6);
    EXPECT_NEAR(temperature.contentBounds().right, ib.left, 1e-6);

    // The whole console of the run is searched, so a message about any step that printed the key
    // would fail here.
    for (const auto& line : m->console()) EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
}

// The limit of 30 minutes is inclusive: 1800 seconds still counts as recent, 1801 does not.
TEST(MenuWeather, ACacheUpTo1800SecondsOldIsShownWithoutNetworkAccess) {
    struct Case {
        std::int64_t age;
        bool requests;
    } cases[] = {{0, false}, {1800, false}, {1801, true}, {86400, true}};
    // Each case builds its own app, so neither a cached reply nor a logged request carries over to
    // the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        MenuApp m = app();
        // The file is written anew in every case, so the age can only come from the observation
        // time inside the reply, not from the file's own date.
        m->put("pogoda_pl.txt", weatherReply(MenuApp::kNow - c.age, 3.5, "z pamięci", "09d"));
        m->http(weatherPrefix(), 200, weatherReply(MenuApp::kNow, 7, "nowa", "09d"));
        m->http(iconPrefix("09d"), 200, iconPng());
        m.start();
        // A refresh that goes to the network makes two requests, one for the weather and one for
        // the icon; one served by the cache makes none.
        EXPECT_EQ(m->headless().http().log.size(), c.requests ? 2u : 0u);
        EXPECT_EQ(m.text("weather.description").text(), c.requests ? "nowa" : "z pamięci");
        if (!c.requests) {
            // No download: the icon of that name that ships with the app.
            ASSERT_NE(icon(m), nullptr);
            EXPECT_EQ(icon(m)->folder(), sw::Folder::Resources);
            EXPECT_EQ(icon(m)->path(), "09d.png");
        }
    }
}

// The Polish cache must come through an English refresh byte for byte, neither overwritten nor
// deleted, although at 5000 seconds it is past its age limit.
TEST(MenuWeather, EachLanguageAsksInItsLanguageAndHasItsOwnCache) {
    const std::string polish = weatherReply(MenuApp::kNow - 5000, 1, "stara", "09d");
    MenuApp m = app("en");
    m->put("pogoda_pl.txt", polish);
    const std::string reply = weatherReply(MenuApp::kNow, 12.2, "broken clouds", "09d");
    m->http(weatherPrefix(), 200, reply);
    m->http(iconPrefix("09d"), 200, iconPng());
    m.start();
    ASSERT_FALSE(m->headless().http().log.empty());
    EXPECT_EQ(m->headless().http().log[0].url, weatherUrl("en"));
    EXPECT_EQ(m->document("pogoda_en.txt"), reply);
    EXPECT_EQ(m->document("pogoda_pl.txt"), polish);
    EXPECT_EQ(m.text("weather.description").text(), "broken clouds");
    EXPECT_EQ(m.text("weather.temperature").text(), "12°C");
}

TEST(MenuWeather, TemperaturesAreRoundedToWholeDegrees) {
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -7.5 gives -8. The sign
    // survives rounding to zero, so -0.4 is shown as -0.
    struct Case {
        double temp;
        const char* shown;
    } cases[] = {{21.6, "22°C"}, {2.5, "2°C"}, {3.5, "4°C"}, {-0.4, "-0°C"}, {-7.5, "-8°C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temp);
        MenuApp m = app();
        // The reply is dated now and thus recent, so the number comes from the cache and no
        // network reply has to be scripted.
        m->put("pogoda_pl.txt", weatherReply(MenuApp::kNow, c.temp));
        m.start();
        EXPECT_EQ(m.text("weather.temperature").text(), c.shown);
    }
}

// The cached reply is 4000 seconds old, which forces a request. When that fails, the old weather
// is not shown in its place, but its file stays.
TEST(MenuWeather, NoNetworkSaysSoAndLeavesTheCacheAlone) {
    MenuApp m = app();
    const std::string stale = weatherReply(MenuApp::kNow - 4000, 5);
    m->put("pogoda_pl.txt", stale);
    m->httpFail(weatherPrefix());
    m.start();
    EXPECT_EQ(m.text("weather.description").text(), kNoNetworkPl);
    // The temperature goes back to the blank, so no number stands beside the failure text.
    EXPECT_EQ(m.text("weather.temperature").text(), " ");
    ASSERT_NE(icon(m), nullptr);
    EXPECT_EQ(icon(m)->path(), "obrazki/negativeicon.png");
    EXPECT_EQ(m->document("pogoda_pl.txt"), stale);
}

// The reply is stored before the icon is requested, so a failure at the second step spoils what
// the box shows but not the cache.
TEST(MenuWeather, AFailedIconDownloadSaysNoNetworkThoughTheReplyWasCached) {
    MenuApp m = app("en");
    const std::string reply = weatherReply(MenuApp::kNow, 18, "clear sky", "01d");
    m->http(weatherPrefix(), 200, reply);
    m->httpFail(iconPrefix("01d"));
    m.start();
    EXPECT_EQ(m.text("weather.description").text(), "No network connection");
    EXPECT_EQ(icon(m)->path(), "obrazki/negativeicon.png");
    EXPECT_EQ(m->document("pogoda_en.txt"), reply);

    // Within 30 minutes the next refresh shows the cached weather, with no request.
    refreshByTap(m);
    // The count is still the two requests of the first refresh, the weather and the failed icon.
    EXPECT_EQ(m->headless().http().log.size(), 2u);
    EXPECT_EQ(m.text("weather.description").text(), "clear sky");
}

TEST(MenuWeather, AnUndecodableCacheIsReportedAndDeleted) {
    // Empty: nothing is held, so the request follows at once (and caches its reply).
    {
        MenuApp m = app();
        // An empty file counts as no cache at all, unlike the unreadable text in the next block,
        // which ends its refresh with the failure.
        m->put("pogoda_pl.txt", "");
        const std::string reply = weatherReply(MenuApp::kNow, 9, "mgła", "09d");
        m->http(weatherPrefix(), 200, reply);
        m->http(iconPrefix("09d"), 200, iconPng());
        m.start();
        EXPECT_EQ(m->headless().http().log.size(), 2u);
        EXPECT_EQ(m->document("pogoda_pl.txt"), reply);
        EXPECT_EQ(m.text("weather.description").text(), "mgła");
    }
    // Text that is not JSON: the failure, the file deleted, and the next refresh asks anew.
    {
        MenuApp m = app();
        m->put("pogoda_pl.txt", "<html>proxy error</html>");
        m.start();
        EXPECT_EQ(m.text("weather.description").text(), kFailure);
        EXPECT_EQ(icon(m)->path(), "obrazki/negativeicon.png");
        EXPECT_FALSE(m->document("pogoda_pl.txt"));
        // An unreadable cache ends the refresh: the box reports it and no request is made in the
        // same round.
        EXPECT_TRUE(m->headless().http().log.empty());
        refreshByTap(m);
        // With the file gone the second refresh has nothing to read and goes to the network. No
        // reply is scripted for it, so just the request is counted.
        EXPECT_EQ(m->headless().http().log.size(), 1u);
    }
    // A usable reply but for a member nested past the JSON depth limit: undecodable as well.
    {
        MenuApp m = app();
        std::string deep = weatherReply(MenuApp::kNow, 9, "mgła", "09d");
        // The last character of the reply is its closing brace; inserting before it adds one more
        // member, x, holding 100000 nested arrays. The rest of the reply stays valid and recent,
        // so the nesting alone makes it undecodable.
        deep.insert(deep.size() - 1, R"(,"x":)" + std::string(100000, '[') + std::string(100000, ']'));
        m->put("pogoda_pl.txt", deep);
        m.start();
        EXPECT_EQ(m.text("weather.description").text(), kFailure);
        EXPECT_FALSE(m->document("pogoda_pl.txt"));
    }
}

// The body is cached before it is judged, and here a status of 502 does not prevent that. The bad
// text is therefore reported one refresh later, when it is read back from the file.
TEST(MenuWeather, AReplyThatIsNotJsonIsCachedAndRequestsNoIcon) {
    MenuApp m = app();
    m->http(weatherPrefix(), 502, "<html>Bad gateway</html>");
    m.start();
    EXPECT_EQ(m->headless().http().log.size(), 1u);
    EXPECT_EQ(m->document("pogoda_pl.txt"), "<html>Bad gateway</html>");
    EXPECT_EQ(m.text("weather.description").text(), " ") << "the box keeps what it showed";
    // No icon object exists at all at this point, not even the failure icon.
    EXPECT_EQ(icon(m), nullptr);

    refreshByTap(m);
    EXPECT_EQ(m.text("weather.description").text(), kFailure);
    // Reading the text back deletes the file as well, which frees the refresh after this one to
    // ask the network again.
    EXPECT_FALSE(m->document("pogoda_pl.txt"));
}

TEST(MenuWeather, AnErrorReplyShowsTheFailureAndIsNotTrusted) {
    MenuApp m = app();
    // This is valid JSON but holds neither weather nor an observation time, so it takes another
    // path than the HTML reply above: the failure is shown at once. Its message quotes a key,
    // which must not reach the screen.
    const std::string error = R"({"cod":401,"message":"Invalid API key 0123456789abcdef0123456789abcdef."})";
    m->http(weatherPrefix(), 401, error);
    m.start();
    EXPECT_EQ(m.text("weather.description").text(), kFailure);
    // Every text of the menu is searched, not just the two of the weather box.
    for (const auto& t : m->texts())
        EXPECT_EQ(t.find("Invalid"), std::string::npos) << "the service's message is not shown";
    EXPECT_EQ(m->document("pogoda_pl.txt"), error);
    EXPECT_EQ(m->headless().http().log.size(), 1u) << "no icon";

    refreshByTap(m);
    // The error was cached too, but without an observation time it cannot count as recent. The two
    // requests are one for each refresh, neither followed by an icon.
    EXPECT_EQ(m->headless().http().log.size(), 2u) << "asked anew, not trusted for 30 minutes";
}

// The observation time of a cached reply, as a number or as a text: a recent one is shown
// without network access; an old one, one that is no number, and those at the ends of what a
// number can hold (never a crash) are asked anew.
TEST(MenuWeather, TheObservationTimeIsReadAsANumberAlsoFromAText) {
    // With the limit at 1800 seconds, 100 seconds is well inside it and 4000 well outside.
    const std::string recent = std::to_string(MenuApp::kNow - 100),
                      old = std::to_string(MenuApp::kNow - 4000);
    // The quotes belong to the value, so the same time can be tried as a JSON number and as a JSON
    // string. 1e300 does not fit a 64-bit integer, and -9223372036854775808 is the smallest one:
    // subtracting it from the current time would overflow.
    struct Case {
        std::string dt;  // as it stands in the reply
        bool used;
    } cases[] = {
        {recent, true},
        {"\"" + recent + "\"", true},
        {recent + ".5", true},
        {"\"" + recent + ".5\"", true},
        {"\"" + old + "\"", false},
        {"\"soon\"", false},
        {"\"\"", false},
        {"1e300", false},
        {"-1e300", false},
        {"\"1e300\"", false},
        {"-9223372036854775808", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        MenuApp m = app();
        // The reply is put together by hand so that dt can be any piece of JSON. All its other
        // members are usable, which leaves the time as the one thing that decides.
        m->put(
            "pogoda_pl.txt",
            std::string(R"({"weather":[{"description":"z pamięci","icon":"09d"}],"main":{"temp":1},"dt":)") +
                c.dt + "}");
        m->http(weatherPrefix(), 200, weatherReply(MenuApp::kNow, 7, "nowa", "09d"));
        m->http(iconPrefix("09d"), 200, iconPng());
        m.start();
        EXPECT_EQ(m->headless().http().log.size(), c.used ? 0u : 2u);
        EXPECT_EQ(m.text("weather.description").text(), c.used ? "z pamięci" : "nowa");
    }
}

TEST(MenuWeather, AnIconCodeThatCouldNameAnotherFileIsNeverUsed) {
    // The codes contain a path separator, a query, nine characters or nothing at all. Each would
    // otherwise become part of a URL and of a file name.
    for (const char* code : {"../../x", "a/b", "10d.png?x=1", "123456789", ""}) {
        SCOPED_TRACE(code);
        MenuApp m = app();
        m->http(weatherPrefix(), 200, weatherReply(MenuApp::kNow, 4, "deszcz", code));
        // The reply is scripted for the whole icon host, so a request built from any of these
        // codes would succeed and show up in the log and on the disk.
        m->http(kIconBase, 200, iconPng());
        m.start();
        ASSERT_EQ(m->headless().http().log.size(), 1u) << "no icon request";
        // A refused code costs just the picture; the description and the temperature are still
        // shown.
        EXPECT_EQ(m.text("weather.description").text(), "deszcz");
        EXPECT_EQ(m.text("weather.temperature").text(), "4°C");
        ASSERT_NE(icon(m), nullptr);
        EXPECT_EQ(icon(m)->path(), "obrazki/negativeicon.png");
        const std::filesystem::path docs = m.documentsDir();
        // These are the places where "../../x" would land if it were joined to the documents
        // folder, two levels up, and one level up for a path cut short.
        EXPECT_FALSE(std::filesystem::exists(docs / ".." / ".." / "x.png"));
        EXPECT_FALSE(std::filesystem::exists(docs.parent_path() / "x.png"));
    }
}

// An icon file that is not shaped like an icon would, scaled to the tile's height, cover the
// box and squeeze both texts to nothing: sides beyond 2 : 1, or over 1024 x 1024 pixels, give
// the failure icon, and the texts keep the left half of the tile.
TEST(MenuWeather, AnIconThatIsNotIconShapedGivesTheFailureIcon) {
    // The cases sit on both sides of each limit: 200 x 100 is exactly 2 : 1 and used, 201 x 100 is
    // not. 1100 x 1000 has a good shape but 1,100,000 pixels, more than the 1,048,576 allowed,
    // while 1000 x 1000 stays below. 60000 x 1 has few pixels and fails by its shape alone.
    const struct {
        int w, h;
        bool used;
    } cases[] = {
        {60000, 1, false},   {1, 60000, false}, {201, 100, false}, {100, 201, false},
        {1100, 1000, false}, {200, 100, true},  {100, 200, true},  {1000, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        MenuApp m = app();
        m->http(weatherPrefix(), 200, weatherReply(MenuApp::kNow, 12, "słonecznie", "01d"));
        m->http(iconPrefix("01d"), 200, pngOf(c.w, c.h));
        m.start();
        // The picture is downloaded in every case, as its size is known only once it has arrived.
        ASSERT_EQ(m->headless().http().log.size(), 2u);
        ASSERT_NE(icon(m), nullptr);
        EXPECT_EQ(icon(m)->path(), c.used ? "01d.png" : "obrazki/negativeicon.png");
        auto tile = m.object("tile.pogoda").contentBounds();
        auto ib = icon(m)->contentBounds();
        EXPECT_NEAR(ib.bottom - ib.top, 0.85 * kTileH, 1e-6);
        // The widest usable icon is twice as wide as high, 1.7 times kTileH. Half of that has to
        // fit between the middle of the tile and the icon's centre at 88 %, which is 0.38 of the
        // tile's width.
        EXPECT_GE(ib.left, (tile.left + tile.right) / 2);
        EXPECT_EQ(m.text("weather.description").text(), "słonecznie");
        EXPECT_DOUBLE_EQ(m.text("weather.description").xScale, 1.0);
        EXPECT_EQ(m.text("weather.temperature").text(), "12°C");
    }
}

TEST(MenuWeather, ATapRefreshes300msLaterAndTwoTapsGiveOneRefresh) {
    MenuApp m = app();
    // A failing weather request is followed by no icon request and leaves no cache behind, so the
    // length of the log equals the number of refreshes.
    m->httpFail(weatherPrefix());
    m.start();
    ASSERT_EQ(m->headless().http().log.size(), 1u);

    m->tapName("tile.pogoda");
    m->wait(200);
    EXPECT_EQ(m->headless().http().log.size(), 1u);
    m->tapName("weather.description");  // 250 ms after the first tap
    m->wait(100);
    EXPECT_EQ(m->headless().http().log.size(), 2u) << "300 ms after the first tap";
    // This is far longer than the 300 ms a refresh of the second tap's own would need, so such a
    // refresh would be seen here.
    m->wait(1000);
    EXPECT_EQ(m->headless().http().log.size(), 2u) << "the second tap gave no refresh of its own";

    // With the panel open the tile does not react.
    m->tapName("menu.headerButton");
    m->wait(100);
    m->tapAt(100, 1200);
    // The wait again outlasts the delay of a refresh; checking right after the tap would prove
    // nothing.
    m->wait(1000);
    EXPECT_EQ(m->headless().http().log.size(), 2u);
}

TEST(MenuWeather, ATurnRemovesTheIconAndTheReloadedMenuRefillsTheBox) {
    MenuApp m = app();
    // The recent cache serves both the first filling and the refill, so no network reply is
    // needed.
    m->put("pogoda_pl.txt", weatherReply(MenuApp::kNow, 15, "słonecznie", "09d"));
    m.start();
    ASSERT_NE(icon(m), nullptr);
    m->toLandscape();
    EXPECT_EQ(icon(m), nullptr);
    // The refill comes 300 ms after the turn, the same delay as after the start; 299 and 1 pin it
    // to the millisecond.
    m->wait(299);
    EXPECT_EQ(icon(m), nullptr);
    m->wait(1);
    ASSERT_NE(icon(m), nullptr);
    // The old icon must be gone, not merely covered, or the name would be found twice.
    EXPECT_EQ(m->findAll("name:weather.icon").size(), 1u);
    auto tile = m.object("tile.pogoda").contentBounds();
    // The tile's bounds are read after the turn, because in landscape it begins at 640 and the
    // earlier position no longer applies.
    EXPECT_NEAR(tile.left, 640, 1e-6);
    auto ib = icon(m)->contentBounds();
    EXPECT_GT(ib.left, 640);
    EXPECT_NEAR((ib.top + ib.bottom) / 2, (tile.top + tile.bottom) / 2, 1e-6);
    EXPECT_EQ(m.text("weather.description").text(), "słonecznie");
}

// Until the refill after a turn the box shows only its tile: the texts of the old layout must
// not stand over another tile of the new one.
TEST(MenuWeather, UntilTheRefillAfterATurnNoWeatherTextStandsOverAnotherTile) {
    // Both directions are tried, each pair giving the size at the start and the screen after the
    // turn.
    for (const auto& [from, to] : {std::pair{sized(1280, 720), sw::Bounds{0, 0, 720, 1280}},
                                   std::pair{sized(720, 1280), sw::Bounds{0, 0, 1280, 720}}}) {
        Options o = notStarted(from);
        // The settings are written out here because the options are built from a screen size and
        // not by inLanguage(). An animation time of 0 shows the menu at once, and the language
        // decides which cache file is read.
        o.settings = R"({"AnimationTime":0,"AnimationType":"zoomInOutFade","language":"pl"})";
        MenuApp m(o);
        m->put("pogoda_pl.txt", weatherReply(MenuApp::kNow, 15, "słonecznie", "09d"));
        m.start();
        m->size(to.right, to.bottom);
        // At 100 ms the new layout stands but the refill, due at 300 ms, has not run.
        m->wait(100);
        const auto tile = m.object("tile.pogoda").contentBounds();
        for (const char* name : {"weather.description", "weather.temperature"}) {
            SCOPED_TRACE(std::string(name) +
                         (to.right > to.bottom ? " turned to landscape" : " turned to portrait"));
            const auto b = m.text(name).contentBounds();
            // A text may be parked wholly beyond one edge of the new screen. Otherwise it has to
            // lie within the height of its own tile; the sideways position is not checked.
            const bool offScreen = b.right <= 0 || b.bottom <= 0 || b.left >= to.right || b.top >= to.bottom;
            const bool onItsTile = b.top >= tile.top - 1e-6 && b.bottom <= tile.bottom + 1e-6;
            EXPECT_TRUE(offScreen || onItsTile)
                << b.left << "," << b.top << " " << b.right << "," << b.bottom;
        }
        // Together with the 100 ms above this reaches the 300 ms at which the box is refilled.
        m->wait(200);
        const auto d = m.text("weather.description").contentBounds();
        EXPECT_NEAR((d.top + d.bottom) / 2, (tile.top + tile.bottom) / 2, 1e-6) << "refilled on the new tile";
    }
}

TEST(MenuWeather, ALongDescriptionIsSqueezedWithTheTemperatureToEndAtTheIcon) {
    MenuApp m = app();
    m->put("pogoda_pl.txt",
           weatherReply(MenuApp::kNow, 23, "przelotne opady deszczu z burzą i gradem", "09d"));
    m.start();
    auto& description = m.text("weather.description");
    auto& temperature = m.text("weather.temperature");
    auto ib = icon(m)->contentBounds();
    // The two texts share the space from the description's left edge to the icon's left edge.
    const double available = ib.left - description.contentBounds().left;
    // The widths are taken before scaling. If a change of font made both texts fit, there would be
    // nothing to squeeze and the checks below would lose their point, so the test stops here.
    ASSERT_GT(description.width() + temperature.width(), available) << "the fixture must overflow";
    EXPECT_LT(description.xScale, 1.0);
    // One factor serves both texts: natural widths of 400 and 100 in a space of 450 would both be
    // scaled by 0.9, to 360 and 90. Squeezing just one would make the letters differ.
    EXPECT_DOUBLE_EQ(description.xScale, temperature.xScale);
    EXPECT_NEAR(temperature.contentBounds().left, description.contentBounds().right, 1e-6);
    EXPECT_NEAR(temperature.contentBounds().right, ib.left, 1e-6);
}
