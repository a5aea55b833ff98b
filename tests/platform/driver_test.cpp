// The headless driver on a pair of demo screens: script commands, the dump, selectors,
// virtual time and the scriptable services.
#include "platform/headless/driver.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/controls.hpp"
#include "platform/headless/headless_platform.hpp"
#include "support/temp_folder.hpp"
#include "support/test_app.hpp"

namespace fs = std::filesystem;
using namespace sw;
using ::testing::HasSubstr;

namespace {

// Builds the options for one text object. Its x and y are the text's centre by default, which lets
// the tests derive where a tap on the text lands. Size 30 is used unless a caller, such as the
// "Go" text, passes its own.
TextOptions textAt(const std::string& text, double x, double y, double size = 30) {
    TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.fontSize = size;
    o.font = "Roboto-Regular";
    return o;
}

// Builds a request with a url and, if given, a path under the documents folder. With the default
// empty path the reply's body comes back in the response; with a path it goes to that file and the
// response's body is empty.
HttpRequest get(const std::string& url, const std::string& saveTo = "") {
    HttpRequest r;
    r.url = url;
    r.saveToDocument = saveTo;
    return r;
}

// A resources folder made for one test: a 100 x 50 red picture, an HTML page, config.json.
struct DemoResources {
    // Declared before dir, because members are initialised in declaration order and dir copies the
    // path of the folder that must exist by then.
    test::TempFolder folder{"stenwald-demo-res"};
    fs::path dir = folder.path();
    DemoResources() {
        QImage red(100, 50, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        red.save(QString::fromStdString((dir / "pic.png").string()), "PNG");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an app can read it. The same holds for config.json below.
        std::ofstream(dir / "page.html") << "<html><body>page</body></html>";
        // One key is nested and one has a dot in its name, and both are read by a dotted path:
        // "demo.greeting" gives "from file", and "demo.other", a number here, gives the text "1".
        std::ofstream(dir / "config.json") << R"({"demo": {"greeting": "from file"}, "demo.other": 1})";
    }
};

// Screen "a": a grey background, a "Go" text that goes to "b" with parameters, the picture
// (a tap asks a question whose answer is shown), and an input named "field".
// Screen "b": shows its parameters, uses every service in its shown step, and its back key
// goes to "a".
struct DemoLog {
    // What the listeners of both screens report, in order of arrival. The screens hold it by
    // reference, so it must outlive the app.
    std::vector<std::string> events;
};

class ScreenA : public Screen {
public:
    explicit ScreenA(DemoLog& log) : log_(log) {}
    void create(Group& view, const Params&) override {
        auto bg = Rectangle::create(360, 640, 720, 1280);
        bg->name = "bg";
        bg->fill = Color::grey(0.5);
        view.insert(bg);
        auto go = Text::create(textAt("Go", 360, 200, 40));
        go->name = "go";
        // Returning true marks the tap as handled. The Json object given to gotoScreen is what
        // screen b receives as its params and what the dump shows under "params"; b's title is
        // made from its "from" entry.
        go->addTapListener([](const TapEvent&) {
            platform().screens->gotoScreen("b", {"crossFade", 0, Json{{"from", "a"}, {"n", 2}}});
            return true;
        });
        view.insert(go);
        auto pic = Image::create("pic.png");
        pic->name = "pic";
        pic->x = 360;
        pic->y = 600;
        // The listener runs long after create has returned, so it keeps a pointer to the view
        // instead of a reference to the parameter. The alert's callback copies both pointers
        // again, so the screen and its view must still exist when a button is pressed.
        pic->addTapListener([this, v = &view](const TapEvent&) {
            // The callback gets a button number that counts from 1: "alert 2" in a script presses
            // "No" and leaves the text "answer 2".
            platform().alerts->show("Question", "Sure?", {"Yes", "No"}, [this, v](int button) {
                auto answer = Text::create(textAt("answer " + std::to_string(button), 360, 900));
                answer->name = "answer";
                v->insert(answer);
                log_.events.push_back("answer " + std::to_string(button));
            });
            return true;
        });
        view.insert(pic);
    }
    void didShow(Group&, const Params&) override {
        // The native input is made when the screen is shown and taken down in willHide, not in
        // create, so that it exists just while the screen is up. The name is what the script
        // command "type field Ala" looks for.
        input_ = platform().textInputs->create(TextInputKind::SingleLine, {100, 1000, 620, 1060}, 8);
        input_->name = "field";
        input_->setListener([this](const TextInputEvent& e) {
            // The phase is logged as its number. One "type" command yields three events, 0, 1 and
            // 3, each with the typed text.
            log_.events.push_back("input " + std::to_string(int(e.phase)) + " " + e.text);
        });
    }
    void willHide(Group&) override {
        // input_ is null until didShow has run and again after the reset below, so hiding a screen
        // that has no input does nothing.
        if (input_) input_->remove();
        input_.reset();
    }

private:
    DemoLog& log_;
    std::shared_ptr<TextInput> input_;
};

class ScreenB : public Screen {
public:
    explicit ScreenB(DemoLog& log) : log_(log) {}
    void create(Group& view, const Params& params) override {
        auto title = Text::create(textAt("from " + params.value("from", std::string("?")), 360, 100));
        title->name = "title";
        view.insert(title);
    }
    // Leaves traces in the log of several services at once. The log in is asked for before the
    // HTTP request, and both answers come later from the loop, which is why "facebook login"
    // stands before "http 200" in the events.
    void didShow(Group&, const Params&) override {
        auto& p = platform();
        p.console->print("b shown");
        p.mail->compose({{"desk@example.org"}, "Visit", "Hello"});
        p.facebook->login("app-1", {"publish_actions"},
                          [this](const FacebookEvent& e) { log_.events.push_back("facebook " + e.phase); });
        page_ = p.webView->open({0, 100, 720, 1280}, "page.html", {});
        // That page is not in the resources folder, so each visit to screen b ends with an
        // "Error!" alert in front. Alerts are modal, so a test must answer it with "alert 1"
        // before the back key or a tap can reach the screen.
        missing_ = p.webView->open({0, 100, 720, 1280}, "missing.html", [](const std::string& error) {
            platform().alerts->show("Error!", error, {"OK"});
        });
        HttpRequest request;
        request.url = "http://demo.test/api/weather?q=1";
        // Tests that script no reply for this address get the network failure instead: status 0,
        // an empty body and the suffix " error".
        p.http->request(request, [this](const HttpResponse& r) {
            log_.events.push_back("http " + std::to_string(r.status) + " " + r.body +
                                  (r.isError ? " error" : ""));
        });
        back_ = p.stage->addKeyListener([](const KeyEvent& e) {
            // Other keys, and the release of the back key, are left unhandled for other listeners.
            // Acting on Down alone makes one press lead to one change of screen.
            if (e.keyName != "back" || e.phase != KeyEvent::Phase::Down) return false;
            platform().screens->gotoScreen("a");
            return true;
        });
    }
    // The listener sits on the stage, not on this screen's view, so it would go on catching the
    // back key on screen a if it were not disconnected here.
    void willHide(Group&) override { back_.disconnect(); }

private:
    DemoLog& log_;
    std::shared_ptr<WebPage> page_, missing_;
    Connection back_;
};

// Builds the hooks that turn the driver into this two-screen app. The lambdas keep a reference to
// the log and run later, at start and whenever a screen is made, so the log must live as long as
// the app.
AppHooks demoHooks(DemoLog& log) {
    AppHooks hooks;
    hooks.start = [&log](Platform& p) {
        p.screens->registerScreen("a", [&log] { return std::make_unique<ScreenA>(log); });
        p.screens->registerScreen("b", [&log] { return std::make_unique<ScreenB>(log); });
        p.screens->gotoScreen("a");
    };
    // Declares the key with no default value and as secret. The dump tests expect its values to
    // appear as *****.
    hooks.settings = {{"weather.apiKey", std::nullopt, /*secret=*/true}};
    // The dump's "language" and "settings" are compared with exactly these values, so a change
    // here needs the same change in the dump test.
    hooks.state = [] {
        return Json{
            {"language", "en"},
            {"settings", {{"language", "en"}, {"AnimationTime", 300}, {"AnimationType", "zoomInOutFade"}}}};
    };
    return hooks;
}

DriverOptions optionsFor(const DemoResources& resources) {
    DriverOptions options;
    options.resourcesDir = resources.dir.string();
    return options;
}

// The member order matters. The app is built last, from the folder and the log, and destroyed
// first, while both still exist for its screens and listeners. Mode Later leaves the start to the
// script's "start" command, so that a script can set the platform, the clock or replies
// beforehand.
struct DemoApp {
    DemoResources resources;
    DemoLog log;
    TestApp app;
    explicit DemoApp(TestApp::StartMode mode = TestApp::Now)
        : app(demoHooks(log), optionsFor(resources), mode) {}
};

}  // namespace

TEST(Driver, ScriptDrivesDemoScreensAndDumpHoldsEveryField) {
    DemoApp demo(TestApp::Later);
    test::TempFolder work;
    const std::string out = (work / "dump.json").string();
    demo.app.runScript(std::string(R"(# a visitor's walk
platform iPhone OS
now 2024-06-01T10:20:30
put notes/hello.txt hello   there
config weather.apiKey secret-key
http http://demo.test/api 200 {"ok":true}
start
type field Ala
tap name:go   # to b
wait 100
dump )") + out + "\n");

    std::ifstream in(out);
    const Json d = Json::parse(in);

    EXPECT_EQ(d["screen"], "b");
    // The parameters come through as they were given, with n still a number and not text.
    EXPECT_EQ(d["params"], (Json{{"from", "a"}, {"n", 2}}));
    EXPECT_EQ(d["content"], (Json{{"width", 720.0}, {"height", 1280.0}}));
    EXPECT_EQ(d["language"], "en");
    EXPECT_EQ(d["settings"],
              (Json{{"language", "en"}, {"AnimationTime", 300}, {"AnimationType", "zoomInOutFade"}}));
    EXPECT_EQ(d["time"], 150);  // the tap's 50 ms and the wait
    ASSERT_EQ(d["alerts"].size(), 1u);
    EXPECT_EQ(d["alerts"][0]["title"], "Error!");
    EXPECT_EQ(d["alerts"][0]["message"], "File not found: missing.html");
    EXPECT_EQ(d["alerts"][0]["buttons"], Json::array({"OK"}));
    EXPECT_EQ(d["inputs"], Json::array());  // screen a took its input down when hidden
    // The log keeps what was shown over time and "alerts" what is open now. They agree here
    // because the one alert shown so far has not been answered.
    EXPECT_EQ(d["log"]["alerts"], d["alerts"]);
    EXPECT_EQ(d["log"]["mail"],
              Json::parse(R"([{"to":["desk@example.org"],"subject":"Visit","body":"Hello"}])"));
    EXPECT_EQ(d["log"]["facebook"],
              Json::parse(R"([{"call":"login","args":["app-1",["publish_actions"]]}])"));
    EXPECT_EQ(d["log"]["http"],
              Json::parse(R"([{"method":"GET","url":"http://demo.test/api/weather?q=1"}])"));
    EXPECT_EQ(d["log"]["web"], Json::parse(R"([{"path":"page.html"},{"path":"missing.html"}])"));
    EXPECT_THAT(d["log"]["console"].get<std::vector<std::string>>(), ::testing::Contains("b shown"));

    // The tree: the root group holds screen b's view with its title.
    const Json& tree = d["tree"];
    for (const char* key :
         {"type", "name", "x", "y", "bounds", "xScale", "yScale", "alpha", "visible", "rotation", "children"})
        EXPECT_TRUE(tree.contains(key)) << key;
    // A depth-first search for the title. It is a std::function because a plain lambda can't call
    // itself by name. The pointers it returns lead into d, which stays alive and unchanged to the
    // end of the test.
    std::function<const Json*(const Json&)> findTitle = [&](const Json& node) -> const Json* {
        if (node.value("name", "") == "title") return &node;
        if (node.contains("children"))
            for (auto& c : node["children"])
                if (auto* f = findTitle(c)) return f;
        return nullptr;
    };
    const Json* title = findTitle(tree);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["type"], "text");
    EXPECT_EQ((*title)["text"], "from a");
    EXPECT_EQ((*title)["x"], 360.0);
    EXPECT_TRUE(title->contains("font"));
    EXPECT_TRUE(title->contains("size"));
    EXPECT_TRUE(title->contains("fill"));
    ASSERT_EQ((*title)["bounds"].size(), 4u);
    // Entries 0 and 2 are the left and right edges. Their mean must be 360, the x that the text
    // was centred on, whatever width the font gives it.
    EXPECT_NEAR(((*title)["bounds"][0].get<double>() + (*title)["bounds"][2].get<double>()) / 2, 360, 1e-9);

    // What the script set, seen by the app and its services.
    EXPECT_EQ(demo.app.platform().system->platformName(), "iPhone OS");
    EXPECT_FALSE(demo.app.platform().system->hasBackKey());
    // The three spaces inside the text survive: after the path, the rest of the line is taken as
    // it stands.
    EXPECT_EQ(demo.app.document("notes/hello.txt"), "hello   there");
    EXPECT_EQ(demo.app.platform().config->get("weather.apiKey"), "secret-key");
    EXPECT_EQ(demo.app.platform().config->get("demo.greeting"), "from file");  // resources' config.json
    const LocalDateTime t = demo.app.platform().clock->localTime();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}),
              (std::vector<int>{2024, 6, 1, 10, 20, 30, 6}));  // 150 ms later, still :30; a Saturday
    // The three input events come from "type" on screen a, the other two from screen b's services.
    // The HTTP event carries the scripted body unchanged.
    EXPECT_THAT(demo.log.events, ::testing::ElementsAre("input 0 Ala", "input 1 Ala", "input 3 Ala",
                                                        "facebook login", "http 200 {\"ok\":true}"));
}

// A secret value can reach the dump by several ways: the config, a logged request's url, a console
// line. The test feeds it through each and then searches the whole dump as text, so that no field
// is left out.
TEST(Driver, DumpNeverShowsTheWeatherKey) {
    DemoApp demo;
    demo.app.config("weather.apiKey", "013b58a38041e4f34523d6732a4fa750");
    HttpRequest request;
    request.method = "POST";
    request.url = "http://demo.test/data?lat=1&APPID=013b58a38041e4f34523d6732a4fa750";
    demo.app.platform().http->request(request, [](const HttpResponse&) {});
    demo.app.platform().console->print("asked 013b58a38041e4f34523d6732a4fa750");
    demo.app.wait(0);
    // The first dump() gives the driver's Json, the second turns that Json into text.
    const std::string text = demo.app.dump().dump();
    EXPECT_EQ(text.find("013b58a38041e4f34523d6732a4fa750"), std::string::npos);
    // Just the key's value is masked. The rest of the url stays readable, so a test can still tell
    // which request was sent.
    EXPECT_NE(text.find("http://demo.test/data?lat=1&APPID=*****"), std::string::npos);

    // A key changed after a request was sent with it: both the earlier key, which the logged
    // request carries, and the new one stay hidden.
    demo.app.runScript("config weather.apiKey ffff0000ffff0000ffff0000ffff0000\n");
    // Sent while the ffff key is set. The next script line replaces that key, so by the time of
    // the dump the logged url holds a value that is no longer in the config.
    request.url = "http://demo.test/data?lat=1&APPID=ffff0000ffff0000ffff0000ffff0000";
    demo.app.platform().http->request(request, [](const HttpResponse&) {});
    demo.app.runScript("config weather.apiKey 9999aaaa9999aaaa9999aaaa9999aaaa\nwait 0\n");
    demo.app.platform().console->print(
        "now ffff0000ffff0000ffff0000ffff0000 and 9999aaaa9999aaaa9999aaaa9999aaaa");
    const Json dump = demo.app.dump();
    const std::string again = dump.dump();
    for (const char* key : {"013b58a38041e4f34523d6732a4fa750", "ffff0000ffff0000ffff0000ffff0000",
                            "9999aaaa9999aaaa9999aaaa9999aaaa"})
        EXPECT_EQ(again.find(key), std::string::npos) << key;
    ASSERT_EQ(dump["log"]["http"].size(), 2u);
    EXPECT_EQ(dump["log"]["http"][0]["url"], "http://demo.test/data?lat=1&APPID=*****");
    EXPECT_EQ(dump["log"]["http"][1]["url"], "http://demo.test/data?lat=1&APPID=*****");
    // One line with an earlier and the current key: each is replaced on its own and the words
    // between them stay.
    EXPECT_EQ(dump["log"]["console"].back(), "now ***** and *****");
}

TEST(Driver, BackKeyAlertsAndPictureTap) {
    DemoApp demo;
    // The walk goes from a to b and back. The alert has to be answered before back(), since an
    // open alert keeps keys from the screen's listener.
    demo.app.tapName("go");
    ASSERT_EQ(demo.app.screen(), "b");
    demo.app.alert(1);  // the missing page's error
    demo.app.back();    // Android has a back key
    EXPECT_EQ(demo.app.screen(), "a");

    demo.app.tapImage("pic.png");
    ASSERT_EQ(demo.app.frontAlertTitle(), "Question");
    // The question has two buttons, so 3 is out of range. The refused call leaves the alert open,
    // which is why alert(2) still finds it on the next line.
    EXPECT_THROW(demo.app.alert(3), DriverError);
    demo.app.alert(2);
    EXPECT_TRUE(demo.app.openAlerts().empty());
    EXPECT_TRUE(demo.app.showsText("answer 2"));
}

TEST(Driver, ScriptErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"start\nfly away", "line 2: unknown command 'fly'"},
        {"start\n\n# comment\ntap name:nothing", "line 4: tap: nothing matches 'name:nothing'"},
        {"wait soon", "line 1: wait: bad time: 'soon'"},
        {"size 720", "line 1: size: expected 2 arguments, got 1"},
        {"start\nalert 1", "line 2: alert: no alert is open"},
        {"rm ../etc/passwd", "line 1: rm: unsafe path '../etc/passwd'"},
        {"put /abs/file x", "line 1: put: unsafe path '/abs/file'"},
        {"now 2024-02-30T10:00:00", "line 1: now: expected YYYY-MM-DDTHH:MM:SS"},
        {"touch 0 pressed 1 2", "line 1: touch: bad phase 'pressed'"},
        {"tap 10 10", "line 1: tap: the app has not been started"},
        {"start\ntap color:red", "line 2: tap: bad selector 'color:red'"},
        {"online maybe", "line 1: online: expected yes or no, got 'maybe'"},
        {"start\nstart", "line 2: start: the app is running already"},
        {"start\ntype nobody hi", "line 2: type: no text input named 'nobody'"},
        {"device-language", "line 1: device-language: expected 1 argument, got 0"},
        {"reduced-motion sometimes", "line 1: reduced-motion: expected yes or no, got 'sometimes'"},
        {"offline-store 0", "line 1: offline-store: the size must be positive"},
        {"start\noffline-progress 10", "line 2: offline-progress: no offline store"},
        {"offline-store 1000\nstart\noffline-progress 10", "line 3: offline-progress: no download is running"},
        {"offline-store 1000\nstart\noffline-fail gone", "line 3: offline-fail: no download is running"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh app that is not started, because some errors depend on "start"
        // having run or not.
        DemoApp demo(TestApp::Later);
        try {
            demo.app.runScript(c.script);
            // Reached just when the script ran without an error. ADD_FAILURE marks the test as
            // failed but lets the remaining cases run.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const DriverError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.script;
        }
    }
}

// Runs the real program in a child process, to check what the in-process tests can't see: the exit
// status and the printed message.
TEST(Driver, TheBinaryStopsAtABadLineWithStatusOne) {
    if (!fs::exists(STENWALD_BINARY)) GTEST_SKIP() << "stenwald is not built";
    test::TempFolder work;
    const fs::path path = work.write("bad.script", "start\nwait 10\nbogus command\nwait 10\n");
    // The redirection sends the error stream into the same pipe, so the message is caught on
    // whichever stream the program prints it.
    const std::string command = std::string(STENWALD_BINARY) + " --script " + path.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The output has been read to its end by now, so the child can't be stuck on a full pipe while
    // pclose waits for it. The exit code below has a meaning only if the child ended by itself,
    // hence the WIFEXITED check first.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(output, HasSubstr("line 3: unknown command 'bogus'"));
}

TEST(Driver, SelectorsTakeTheFrontMostVisibleMatchAndTapItsCentre) {
    DemoApp demo;
    auto& root = demo.app.stage().root();
    auto layer = Group::create();
    root.insert(layer);
    // Adds a named 100 x 100 square to the layer. A later insert lies in front of an earlier one,
    // so the second "twin" starts as the front one.
    auto make = [&](const std::string& name, double x, double y) {
        auto r = Rectangle::create(x, y, 100, 100);
        r->name = name;
        layer->insert(r);
        return r;
    };
    auto back = make("twin", 100, 100);
    auto front = make("twin", 500, 500);
    auto hidden = make("ghost", 300, 300);
    hidden->isVisible = false;
    auto faded = make("faded", 300, 700);
    faded->alpha = 0;
    auto faint = make("faint", 300, 900);
    // Very faint still counts as visible; alpha must be exactly 0, as for "faded", to take an
    // object out of the matches.
    faint->alpha = 0.01;
    // A scaled, moved object: its displayed centre, not its x/y, is where the tap lands.
    auto scaled = make("scaled", 0, 0);
    // With both anchors at 0, x and y are the top left corner. Scaled by 2 and 0.5, the 100 x 100
    // square is shown as 200 x 50, so its centre is (400 + 100, 1000 + 25) = (500, 1025), the
    // point expected at the end.
    scaled->anchorX = 0;
    scaled->anchorY = 0;
    scaled->x = 400;
    scaled->y = 1000;
    scaled->xScale = 2;
    scaled->yScale = 0.5;

    EXPECT_EQ(demo.app.find("name:twin"), front.get());
    // The matches are listed from front to back, so the first entry is the one that find returns.
    EXPECT_EQ(demo.app.findAll("name:twin"), (std::vector<DisplayObject*>{front.get(), back.get()}));
    // Swaps the order of the twins without moving them, which shows that the choice follows depth
    // and not position or age.
    front->toBack();
    EXPECT_EQ(demo.app.find("name:twin"), back.get());
    EXPECT_EQ(demo.app.find("name:ghost"), nullptr);
    EXPECT_EQ(demo.app.find("name:faded"), nullptr);
    EXPECT_EQ(demo.app.find("name:faint"), faint.get());
    layer->alpha = 0;  // hidden through an ancestor
    EXPECT_EQ(demo.app.find("name:faint"), nullptr);
    layer->alpha = 1;
    EXPECT_EQ(demo.app.find("text:Go"), demo.app.named("go"));
    EXPECT_EQ(demo.app.find("text:G"), nullptr);  // exact text only
    EXPECT_EQ(demo.app.find("image:pic.png"), demo.app.named("pic"));

    std::vector<std::pair<double, double>> taps;
    scaled->addTapListener([&](const TapEvent& e) {
        taps.emplace_back(e.x, e.y);
        return true;
    });
    demo.app.tapName("scaled");
    EXPECT_EQ(taps, (std::vector<std::pair<double, double>>{{500, 1025}}));
}

TEST(Driver, TapPassesOverMatchesOutOfSight) {
    // A list of two rows named "row" in a 100-unit clipping frame: the front one is scrolled
    // below the frame, the one behind it is in sight. A picture parked off the screen.
    DemoApp demo;
    auto frame = Container::create(400, 100);
    frame->anchorX = frame->anchorY = 0;
    frame->x = 100;
    frame->y = 100;
    demo.app.stage().root().insert(frame);
    std::vector<std::string> tapped;
    // Adds a row 80 high whose upper edge is at top. Row 0 covers 0 to 80 inside the frame's 100;
    // row 150 covers 150 to 230 and is clipped away in full.
    auto row = [&](const std::string& label, double top) {
        auto r = Rectangle::create(200, top + 40, 400, 80);
        r->name = "row";
        r->addTapListener([&tapped, label](const TapEvent&) {
            tapped.push_back(label);
            return true;
        });
        frame->insert(r);
    };
    row("in sight", 0);
    // Inserted last, so it is the front match for "row". The tap must pass it over and reach the
    // row behind it.
    row("scrolled away", 150);
    auto parked = Rectangle::create(-1000, 300, 100, 100);
    parked->name = "parked";
    demo.app.stage().root().insert(parked);

    demo.app.tapName("row");
    EXPECT_EQ(tapped, std::vector<std::string>{"in sight"});
    // Now the one row left is out of sight. The object exists and matches, so the tap must report
    // "out of sight" rather than tap a point where nothing is shown.
    frame->removeAll();
    row("scrolled away", 150);
    for (const char* selector : {"name:row", "name:parked"}) {
        try {
            demo.app.tap(selector);
            ADD_FAILURE() << "tapped " << selector;
        } catch (const DriverError& e) {
            EXPECT_THAT(e.what(), HasSubstr("out of sight")) << selector;
        }
    }
    // Still the single entry from before: the two refused taps reached no listener.
    EXPECT_EQ(tapped, std::vector<std::string>{"in sight"});
}

TEST(Driver, TapLastsFiftyMillisecondsAndDragMovesEveryTen) {
    DemoApp demo;
    // As large as the content and in front of the screen, so that it receives the touches of both
    // gestures.
    auto pad = Rectangle::create(360, 640, 720, 1280);
    std::vector<std::string> seen;
    pad->addTouchListener([&](const TouchEvent& e) {
        seen.push_back(std::string(toString(e.phase)) + "@" + std::to_string(e.time) + ":" +
                       std::to_string(int(e.x)) + "," + std::to_string(int(e.y)));
        return true;
    });
    demo.app.stage().root().insert(pad);
    const Millis t0 = demo.app.now();
    demo.app.tapAt(10, 20);
    // From (0, 0) to (50, 100) in 25 ms. Moves come at 10 ms, 10/25 of the way, so (20, 40), at 20
    // ms, so (40, 80), and at 25 ms with the exact end point. The end follows at that same time
    // and place. The drag begins at 50, the moment the tap ended, as no time passes between
    // commands.
    demo.app.drag(0, 0, 50, 100, 25);
    // Writes an expected entry in the listener's format, with dt counted from t0, so that the test
    // does not depend on how much virtual time the start took.
    auto at = [&](const char* phase, Millis dt, int x, int y) {
        return std::string(phase) + "@" + std::to_string(t0 + dt) + ":" + std::to_string(x) + "," +
               std::to_string(y);
    };
    EXPECT_THAT(seen,
                ::testing::ElementsAre(
                    at(toString(TouchPhase::Began), 0, 10, 20), at(toString(TouchPhase::Ended), 50, 10, 20),
                    at(toString(TouchPhase::Began), 50, 0, 0), at(toString(TouchPhase::Moved), 60, 20, 40),
                    at(toString(TouchPhase::Moved), 70, 40, 80), at(toString(TouchPhase::Moved), 75, 50, 100),
                    at(toString(TouchPhase::Ended), 75, 50, 100)));
}

TEST(Driver, WheelScrollsTheScrollViewUnderThePoint) {
    DemoApp demo;
    ScrollViewOptions o;
    o.width = 400;
    o.height = 400;
    auto list = ScrollView::create(o);
    list->anchorX = list->anchorY = 0;
    // The body is 1200 high in a view of 400, so there are 800 units to scroll and a step of 150
    // does not meet the limit.
    auto body = Rectangle::create(0, 0, 400, 1200);
    body->anchorX = body->anchorY = 0;
    list->insert(body);
    demo.app.stage().root().insert(list);
    demo.app.runCommand("wheel 200 200 0 -150");
    EXPECT_DOUBLE_EQ(list->contentPosition().y, -150);
    // x = 600 lies to the right of the list, which is 400 wide from x = 0. The remark after # is
    // cut off before the arguments are counted.
    demo.app.runCommand("wheel 600 200 0 -150  # beside the list: nothing moves");
    EXPECT_DOUBLE_EQ(list->contentPosition().y, -150);
    // Three arguments instead of four, then a word where a number belongs. Both are refused with a
    // DriverError.
    EXPECT_THROW(demo.app.runCommand("wheel 200 200 -150"), DriverError);
    EXPECT_THROW(demo.app.runCommand("wheel 200 200 x 1"), DriverError);
}

TEST(Driver, SizeAndRotateAreOrientationChanges) {
    DemoApp demo;
    std::vector<std::string> changes;
    auto c = demo.app.stage().addOrientationListener([&](const OrientationEvent& e) {
        changes.push_back(e.type + " " + std::to_string(int(e.width)) + "x" + std::to_string(int(e.height)));
    });
    demo.app.rotate();
    // The rotation has already made the content 1280 x 720, so this call sets the size it has and
    // must send no event. That leaves two events for three calls.
    demo.app.size(1280, 720);  // no change
    demo.app.runCommand("size 720 1280");
    EXPECT_THAT(changes, ::testing::ElementsAre("landscapeRight 1280x720", "portrait 720x1280"));
    // The listener writes to changes, which is destroyed before demo, so it is taken off while
    // both still exist.
    c.disconnect();
}

TEST(Driver, ShotIsThePaintedScreen) {
    DemoApp demo;
    test::TempFolder work;
    const std::string path = (work / "shot.png").string();
    demo.app.shot(path);
    QImage image(QString::fromStdString(path), "PNG");
    ASSERT_EQ(image.size(), QSize(720, 1280));
    // Color::grey(0.5) is 127.5 of 255 and is painted as 128. The point (10, 10) is clear of the
    // text and the picture.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(128, 128, 128));  // the grey background
    // The picture is 100 x 50 around (360, 600), so it covers x 310 to 410 and y 575 to 625.
    EXPECT_EQ(image.pixelColor(360, 600), QColor(255, 0, 0));    // the picture's centre
}

TEST(Driver, AlertsAreModal) {
    DemoApp demo;
    // A pad in front of screen a that records what reaches it, and a back-key listener.
    std::vector<std::string> got;
    // Covers y 1120 to 1280 over the full width, so the touches at y 1200 and 1190 below would hit
    // it if no alert were open.
    auto pad = Rectangle::create(360, 1200, 720, 160);
    pad->name = "pad";
    demo.app.stage().root().insert(pad);
    Connections connections;
    connections += pad->addTouchListener([&](const TouchEvent& e) {
        got.push_back("touch " + std::to_string(int(e.phase)));
        return true;
    });
    // Only the press is recorded, so a full press and release of the back key adds one entry. Both
    // are reported as handled.
    connections += demo.app.stage().addKeyListener([&](const KeyEvent& e) {
        if (e.phase == KeyEvent::Phase::Down) got.push_back("key " + e.keyName);
        return true;
    });

    demo.app.runScript("touch 0 began 360 1200");  // a finger on the pad when an alert opens
    int answered = 0;
    demo.app.platform().alerts->show("Hold on", "", {"OK"}, [&](int) { ++answered; });
    // While it is open: the finger that was down is cancelled once; taps, touches and the back
    // key reach nothing (not the pad, not the picture's listener, not the Go text).
    demo.app.runScript(
        "touch 0 moved 360 1190\ntouch 0 ended 360 1190\ntap name:go\ntap 360 1200\nback\n"
        "drag 360 1200 360 1100 50\ntap image:pic.png");
    // Entry 0 is the finger going down, 3 its cancelling when the alert opened. The later "moved"
    // and "ended" of that finger add nothing, as its touch is already over for the pad.
    EXPECT_EQ(got, (std::vector<std::string>{"touch 0", "touch 3"}));
    EXPECT_EQ(demo.app.screen(), "a");
    ASSERT_EQ(demo.app.openAlerts().size(), 1u);
    EXPECT_EQ(demo.app.frontAlertTitle(), "Hold on");

    // Its button closes it, and input reaches the screen again.
    demo.app.runScript("alert 1\ntap 360 1200\nback\ntap image:pic.png");
    EXPECT_EQ(answered, 1);
    // The tap now gives a began, 0, and an ended, 2, and the back key is heard again.
    EXPECT_EQ(got, (std::vector<std::string>{"touch 0", "touch 3", "touch 0", "touch 2", "key back"}));
    EXPECT_EQ(demo.app.frontAlertTitle(), "Question");
    // If this tap had opened a second question, answering one would leave the other open and the
    // check for no open alerts would fail.
    demo.app.runScript("tap image:pic.png\nalert 2");  // no second question behind the first
    EXPECT_TRUE(demo.app.openAlerts().empty());
    EXPECT_TRUE(demo.app.showsText("answer 2"));
}

TEST(Driver, ResourcesCommandRunsAgainstAnotherContentFolder) {
    // Made outside the block below, so that the folder outlives the app that reads from it and
    // still exists for the error cases.
    DemoResources other;
    {
    DemoLog log;
    TestApp app(demoHooks(log), DriverOptions{}, TestApp::Later);  // the shipped assets
    // The shipped config has no such entry, so the values checked later can come only from the
    // script or from the other folder.
    EXPECT_FALSE(app.platform().config->find("demo.greeting").has_value());
    // The options are set before the folder is changed. Loading that folder's config.json must not
    // overwrite them: greeting stays "from option", while "demo.other", which no option sets,
    // comes from the file.
    app.runScript("config demo.greeting from option\nconfig demo.extra 7\nresources " + other.dir.string() +
                  "\nstart\ntap image:pic.png");
    EXPECT_EQ(app.platform().files->folderPath(Folder::Resources), other.dir.string());
    EXPECT_EQ(app.frontAlertTitle(), "Question");  // the picture of that folder, tapped
    EXPECT_EQ(app.platform().config->get("demo.other"), "1");              // its config.json
    EXPECT_EQ(app.platform().config->get("demo.greeting"), "from option");  // options stay on top
    EXPECT_EQ(app.platform().config->get("demo.extra"), "7");
    }

    const std::pair<std::string, const char*> errors[] = {
        {"start\nresources " + other.dir.string(), "line 2: resources: only before start"},
        {"resources /no/such/folder", "line 1: resources: no such folder '/no/such/folder'"},
    };
    for (const auto& [script, message] : errors) {
        DemoApp demo(TestApp::Later);
        try {
            demo.app.runScript(script);
            ADD_FAILURE() << "no error for: " << script;
        } catch (const DriverError& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

// Each script visits screen b twice. The outcome set beforehand applies to the first log in alone,
// and the second gives "facebook login" again. The "alert 1" between them closes the missing
// page's error, so that the back key works.
TEST(Driver, FacebookCommandSetsTheOutcomeOfTheNextLogIn) {
    const std::pair<const char*, const char*> cases[] = {
        {"ok", "facebook login"}, {"cancel", "facebook loginCancelled"}, {"fail", "facebook loginFailed"}};
    for (const auto& [outcome, event] : cases) {
        DemoApp demo(TestApp::Later);
        // Screen b logs in when shown; the second visit gets the default again.
        demo.app.runScript(std::string("facebook ") + outcome +
                           "\nstart\ntap name:go\nalert 1\nback\ntap name:go");
        EXPECT_THAT(demo.log.events, ::testing::IsSupersetOf({event}));
        std::vector<std::string> logins;
        for (const auto& e : demo.log.events)
            if (e.rfind("facebook ", 0) == 0) logins.push_back(e);
        EXPECT_EQ(logins, (std::vector<std::string>{event, "facebook login"})) << outcome;
    }
    DemoApp demo(TestApp::Later);
    EXPECT_THROW(demo.app.runScript("facebook maybe"), DriverError);
}

// "exit" records that the app asked to end, without ending the test's process, and "webViews"
// counts the pages that are open at the moment of the dump.
TEST(Driver, DumpRecordsAnExitRequestAndTheLiveWebViews) {
    {
    DemoApp demo;
    Json d = demo.app.dump();
    EXPECT_EQ(d["exit"], false);
    EXPECT_EQ(d["webViews"], 0);
    demo.app.runScript("tap name:go\nalert 1");  // screen b opens two pages
    EXPECT_EQ(demo.app.dump()["webViews"], 2);
    demo.app.headless().webView().live().front()->remove();
    EXPECT_EQ(demo.app.dump()["webViews"], 1);  // a page taken down no longer counts
    }

    // The app's own exit alert: its second button asks the system to end the app.
    TestApp app;
    app.runScript("wait 1000\nback\nalert 1\nwait 10");  // after the first transition
    EXPECT_EQ(app.dump()["exit"], false);
    // The same alert opens once more after its first button was pressed, so refusing once does not
    // stop a later exit.
    app.runScript("back\nalert 2\nwait 10");
    EXPECT_EQ(app.dump()["exit"], true);
}

TEST(Driver, NumbersReadAndWriteTheSameUnderADecimalCommaLocale) {
    // Under this locale the C library's number functions use a comma as the decimal sign. The
    // driver's commands and its Json must use a point all the same. Where the locale is not
    // installed the test is skipped.
    test::ScopedLocale polish("pl_PL.UTF-8");
    if (!polish.active()) GTEST_SKIP() << "no pl_PL.UTF-8 locale (tools/deps.sh generates it)";
    DemoApp demo;
    demo.app.runScript("location 52.29 19.79\ntap 360.5 600.25");  // the picture's centre
    EXPECT_EQ(demo.app.frontAlertTitle(), "Question");
    // A value with a fraction that is exact in binary, so its text is 360.5 and can be searched
    // for both with a point and with a comma.
    demo.app.named("go")->x = 360.5;
    const std::string text = demo.app.dump().dump();
    EXPECT_NE(text.find("\"x\":360.5"), std::string::npos);
    EXPECT_EQ(text.find("360,5"), std::string::npos);
}

// --- services

TEST(HeadlessHttp, LongestPrefixWinsAndRepliesArriveLater) {
    HeadlessPlatform p;
    auto& http = p.http();
    // The three prefixes nest. The address of 01d.png matches all of them, and the longest, which
    // is set to fail, decides. x.png matches two and gets the 404.
    http.reply("http://a.test/", 200, "short");
    http.reply("http://a.test/img/", 404, "long");
    http.fail("http://a.test/img/w/");
    struct Case {
        std::string url;
        bool isError;
        int status;
        std::string body;
    } cases[] = {
        {"http://a.test/data", false, 200, "short"},
        {"http://a.test/img/x.png", false, 404, "long"},
        {"http://a.test/img/w/01d.png", true, 0, ""},
        {"http://b.test/", true, 0, ""},  // unmatched: network failure
        {"http://a.test", true, 0, ""},   // shorter than every prefix
    };
    for (const Case& c : cases) {
        std::optional<HttpResponse> got;
        http.request(get(c.url), [&](const HttpResponse& r) { got = r; });
        // A reply must not come from inside request(), so that a caller can store the returned id
        // before its callback runs. The optional tells "no answer yet" from an answer with status
        // 0.
        EXPECT_FALSE(got) << "answered inside the request: " << c.url;
        p.loop().runDue();
        ASSERT_TRUE(got) << c.url;
        EXPECT_EQ(got->isError, c.isError) << c.url;
        EXPECT_EQ(got->status, c.status) << c.url;
        EXPECT_EQ(got->body, c.body) << c.url;
    }
    // Requests that failed or matched no prefix are logged as well.
    EXPECT_EQ(http.log.size(), 5u);
}

TEST(HeadlessHttp, SavesBodiesRefusesLargeOnesAndDropsCancelledReplies) {
    HeadlessPlatform p;
    auto& http = p.http();
    http.reply("http://icons/ok", 200, "PNGDATA");
    http.reply("http://icons/gone", 404, "not here");
    // One byte over the limit, the smallest body that must be refused.
    http.reply("http://big/", 200, std::string(Http::kMaxBodyBytes + 1, 'x'));
    std::vector<HttpResponse> replies;
    auto keep = [&](const HttpResponse& r) { replies.push_back(r); };
    http.request(get("http://icons/ok", "icons/01d.png"), keep);
    http.request(get("http://icons/gone", "icons/02d.png"), keep);
    http.request(get("http://big/reply"), keep);
    const int cancelled = http.request(get("http://icons/ok"), keep);
    // The request is cancelled after its reply was set up but before the loop delivers it, so four
    // requests give three replies.
    http.cancel(cancelled);
    p.loop().runDue();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_FALSE(replies[0].isError);
    EXPECT_EQ(replies[0].body, "");
    EXPECT_EQ(p.files().read(Folder::Documents, "icons/01d.png"), "PNGDATA");
    EXPECT_EQ(replies[1].status, 404);
    // With a save path, an unsuccessful reply leaves neither a file nor its body in the response.
    // The status is what tells the caller.
    EXPECT_EQ(replies[1].body, "");
    EXPECT_FALSE(p.files().exists(Folder::Documents, "icons/02d.png"));
    EXPECT_TRUE(replies[2].isError);
}

// The query can hold the weather key, so an error text must end before the "?". The fragment after
// "#" goes with it. One address fails for want of a scripted reply, the other because its body is
// too large.
TEST(HeadlessHttp, ErrorTextsLeaveTheQueryOut) {
    HeadlessPlatform p;
    p.http().reply("http://big.test/", 200, std::string(Http::kMaxBodyBytes + 1, 'x'));
    std::vector<std::string> messages;
    for (const char* url : {"http://none.test/data?lat=1&APPID=0123abcd#top", "http://big.test/d?APPID=0123abcd"}) {
        HttpRequest request;
        request.url = url;
        p.http().request(request, [&](const HttpResponse& r) { messages.push_back(r.errorMessage); });
    }
    p.loop().runDue();
    EXPECT_EQ(messages, (std::vector<std::string>{"Network error: http://none.test/data",
                                                  "Reply too large: http://big.test/d"}));
}

TEST(HeadlessLocation, UpdatesArriveOnlyWhileStarted) {
    HeadlessPlatform p;
    auto& location = p.location();
    std::vector<std::string> got;
    auto listener = [&](const LocationEvent& e) {
        // An event carries either an error message or a position, so latitude and longitude are
        // read only when there is no message.
        got.push_back(e.errorMessage
                          ? "error"
                          : std::to_string(int(*e.latitude)) + "," + std::to_string(int(*e.longitude)));
    };
    // Not delivered, but remembered: this is the position that the first start reports.
    location.setPosition(51, 17);  // not started: nothing
    location.reportError();
    p.loop().runDue();
    EXPECT_TRUE(got.empty());
    location.start(listener);  // the fix known so far arrives after the start
    EXPECT_TRUE(got.empty());
    p.loop().runDue();
    location.setPosition(52, 18);
    location.reportError();
    // Drops both the position 52,18 and the error that still wait in the loop. The "52,18" in the
    // expected list comes from the second start, which reports the last known position just as the
    // first one reported 51,17. The error never appears.
    location.stop();  // posted before the stop: dropped
    p.loop().runDue();
    location.start(listener);
    location.setPosition(53, 19);
    p.loop().runDue();
    EXPECT_THAT(got, ::testing::ElementsAre("51,17", "52,18", "53,19"));
}

TEST(HeadlessServices, FilesRefuseUnsafePathsAndTheDocumentsFolderGoes) {
    std::string docs;
    {
        HeadlessPlatform p;
        docs = p.documentsDir();
        EXPECT_TRUE(fs::is_directory(docs));
        EXPECT_TRUE(p.files().write("a/b.txt", "x"));
        EXPECT_FALSE(p.files().write("../escape.txt", "x"));
        EXPECT_FALSE(p.files().write("/tmp/escape.txt", "x"));
        // The path would lead back to the file written above, yet it is refused: any ".." step is
        // enough, wherever the path ends up.
        EXPECT_EQ(p.files().read(Folder::Documents, "a/../a/b.txt"), std::nullopt);
        EXPECT_EQ(p.files().read(Folder::Documents, "a/b.txt"), "x");
        EXPECT_EQ(p.files().absolutePath(Folder::Resources, "../x"), "");
    }
    // The documents folder belongs to the platform object and is removed with it, so one test's
    // files can't reach the next.
    EXPECT_FALSE(fs::exists(docs));
}

TEST(HeadlessServices, ConnectivityFacebookAndRandomAnswerAsSet) {
    HeadlessPlatform p;
    std::vector<std::string> got;
    p.connectivity().probe("example.org", 80, 10000,
                           [&](bool ok) { got.push_back(ok ? "online" : "offline"); });
    // Changed after the first probe was made but before its answer is delivered. The first still
    // says "online", so the answer is fixed when the probe is made.
    p.connectivity().online = false;
    p.connectivity().probe("example.org", 80, 10000,
                           [&](bool ok) { got.push_back(ok ? "online" : "offline"); });
    p.facebook().loginAnswer = "loginCancelled";
    p.facebook().login("id", {"x"}, [&](const FacebookEvent& e) { got.push_back(e.type + " " + e.phase); });
    EXPECT_TRUE(got.empty());
    p.loop().runDue();
    EXPECT_THAT(got, ::testing::ElementsAre("online", "offline", "session loginCancelled"));

    // A second platform is needed for the comparison: drawing again from p would continue its
    // sequence instead of starting it over.
    HeadlessPlatform q;
    std::vector<int> a, b;
    for (int i = 0; i < 5; ++i) a.push_back(p.random().uniform(1, 1000));
    for (int i = 0; i < 5; ++i) b.push_back(q.random().uniform(1, 1000));
    EXPECT_EQ(a, b);  // the same fixed seed on every run
}

TEST(HeadlessServices, TheBackKeyExistsOnAndroidAndTheDesktopOnly) {
    // "Linux" is the name that the desktop window gives, and its Escape key is the back key.
    const std::pair<const char*, bool> cases[] = {{"Android", true}, {"Linux", true}, {"iPhone OS", false}};
    for (const auto& [name, hasBackKey] : cases) {
        DemoApp demo(TestApp::Later);
        // The platform is set before the start, and the name is the rest of the line, so "iPhone
        // OS" with its space is taken whole.
        demo.app.runScript(std::string("platform ") + name + "\nstart");
        EXPECT_EQ(demo.app.platform().system->hasBackKey(), hasBackKey) << name;
    }
}

TEST(HeadlessClock, WallClockFollowsVirtualTime) {
    // The first case crosses into 29 February of a leap year, a Thursday, 4. The second crosses a
    // year's end and, with 1500 ms, also shows that the half second left over is dropped: 00:00:00
    // on a Monday, 1.
    struct Case {
        const char* iso;
        Millis later;
        LocalDateTime expected;
    } cases[] = {
        {"2024-02-28T23:59:59", 1000, {2024, 2, 29, 0, 0, 0, 4}},
        {"2023-12-31T23:59:59", 1500, {2024, 1, 1, 0, 0, 0, 1}},
        {"1970-01-01T00:00:00", 0, {1970, 1, 1, 0, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        HeadlessPlatform p;
        // parseIsoLocal gives seconds from the start of 1970 and the clock takes milliseconds. It
        // gives nullopt for a bad text, so the cases here must be valid dates.
        p.clock().setNow(*parseIsoLocal(c.iso) * 1000);
        p.loop().advanceBy(c.later);
        const LocalDateTime t = p.clock().localTime();
        const LocalDateTime& e = c.expected;
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}),
                  (std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second, e.weekday}))
            << c.iso;
    }
    // Refused by the calendar, as 2023 is no leap year. The next text is refused for its form, a
    // month with one digit.
    EXPECT_EQ(parseIsoLocal("2023-02-29T00:00:00"), std::nullopt);
    EXPECT_EQ(parseIsoLocal("2024-1-01T00:00:00"), std::nullopt);
}
