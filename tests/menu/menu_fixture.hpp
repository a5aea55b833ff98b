#pragma once
// The menu's tests run the whole app headless on a small resource folder of their own:
// pictures of known sizes (made once per process with QImage) and the six HTML pages, so that
// laid-out positions can be checked exactly whatever the shipped artwork looks like.
// Screens that other parts of the app own are replaced by recording stubs.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/start.hpp"
#include "support/temp_folder.hpp"
#include "frame/globals.hpp"
#include "support/recorder_screen.hpp"
#include "support/test_app.hpp"

namespace menu_test {

// Sizes of the fixture's pictures.
constexpr double kTileW = 720, kTileH = 160;
constexpr double kBannerW = 720, kBannerH = 300;
constexpr double kBannerHW = 640, kBannerHH = 360;
constexpr double kIconW = 200, kIconH = 100;
constexpr double kHeaderBarW = 720, kHeaderBarH = 100;

constexpr const char* kApiBase = "http://weather.test";
constexpr const char* kIconBase = "http://icons.test";
constexpr const char* kApiKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kLat = "52.315040";
constexpr const char* kLon = "19.760210";

inline std::string weatherUrl(const std::string& language) {
    return std::string(kApiBase) + "/data/2.5/weather?lat=" + kLat + "&lon=" + kLon +
           "&mode=json&units=metric&lang=" + language + "&APPID=" + kApiKey;
}

using TempDir = ::sw::test::TempFolder;

inline void writePicture(const std::filesystem::path& file, int w, int h, QColor color) {
    std::filesystem::create_directories(file.parent_path());
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(QString::fromStdString(file.string()))) << file;
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The fixture's resource folder, made on first use and kept for the whole test run.
inline const std::string& resources() {
    static TempDir dir;
    static const std::string path = dir.str();
    static bool made = false;
    if (!made) {
        made = true;
        const auto& r = dir.path();
        // The shipped park: its sites' menu tiles are the pictures below.
        std::filesystem::copy_file(STENWALD_ASSETS_DIR "/park.json", r / "park.json");
        writePicture(r / "obrazki/mbaner.jpg", kBannerW, kBannerH, QColor(40, 90, 40));
        writePicture(r / "obrazki/mbanerH.jpg", kBannerHW, kBannerHH, QColor(40, 90, 40));
        const std::vector<std::pair<const char*, QColor>> tiles{{"mcentrum", QColor(83, 122, 10)},
                                                                {"mturmina", QColor(174, 1, 39)},
                                                                {"mmorwinia", QColor(16, 76, 231)},
                                                                {"mordawice", QColor(0, 64, 50)},
                                                                {"minformacje", QColor(235, 162, 0)}};
        for (const auto& [name, color] : tiles) {
            writePicture(r / "obrazki" / (std::string(name) + ".png"), kTileW, kTileH, color);
            writePicture(r / "obrazki" / (std::string(name) + "ico.png"), kIconW, kIconH, color.lighter());
        }
        writePicture(r / "obrazki/mpogoda.png", kTileW, kTileH, QColor(20, 20, 20));
        writePicture(r / "obrazki/mNaglowekBtn.png", 720, 106, QColor(255, 255, 255, 40));
        writePicture(r / "obrazki/mTloGradient.png", 72, 128, QColor(0, 0, 0, 160));
        writePicture(r / "obrazki/3kropki.png", 60, 20, QColor(90, 90, 90));
        writePicture(r / "obrazki/negativeicon.png", 64, 64, QColor(200, 0, 0));
        writePicture(r / "obrazki/nagUniwersal.png", kHeaderBarW, kHeaderBarH, QColor(30, 30, 30));
        writePicture(r / "obrazki/cenZwiedzPusty.png", kHeaderBarW, kHeaderBarH, QColor(60, 90, 20));
        writePicture(r / "obrazki/ico-back.png", 100, 100, QColor(220, 220, 220));
        // A weather icon that ships with the app (the fallback when none was downloaded).
        writePicture(r / "09d.png", 50, 50, QColor(0, 0, 200));
        for (const char* page :
             {"oStenwaldu/stenwald.html", "oStenwaldu/stenwald_en.html", "oAplikacji/index.html",
              "oAplikacji/index_en.html", "pomoc/index.html", "pomoc/index_en.html"})
            writeText(r / page, std::string("<html><body>") + page + "</body></html>");
    }
    return path;
}

// The screens that other parts of the app own are replaced by recorders of their visits.
using test_support::RecorderScreen;
using test_support::Visit;

struct Options {
    double width = 720, height = 1280;
    std::optional<std::string> settings;  // ustawienia.json in the documents folder
    std::string now = "2026-06-01T12:00:00";
    bool start = true;
};
inline Options withSettings(std::string text) {
    Options o;
    o.settings = std::move(text);
    return o;
}
inline Options inLanguage(const std::string& language) {
    return withSettings(R"({"AnimationTime":0,"AnimationType":"zoomInOutFade","language":")" + language +
                        "\"}");
}
inline Options sized(double w, double h) {
    Options o;
    o.width = w;
    o.height = h;
    return o;
}
inline Options notStarted(Options o = {}) {
    o.start = false;
    return o;
}

// The app on the fixture's resources, started (unless told otherwise) and settled on the menu.
class MenuApp {
public:
    static constexpr std::int64_t kNow = 1780315200;  // 2026-06-01T12:00:00 UTC

    explicit MenuApp(Options o = {}) {
        sw::DriverOptions d;
        d.resourcesDir = resources();
        d.width = o.width;
        d.height = o.height;
        app = std::make_unique<TestApp>(stenwald::appHooks(), d, TestApp::Later);
        app->config("weather.apiBase", kApiBase);
        app->config("weather.iconBase", kIconBase);
        app->config("weather.apiKey", kApiKey);
        app->config("weather.latitude", kLat);
        app->config("weather.longitude", kLon);
        app->setNow(o.now);
        if (o.settings) app->put("ustawienia.json", *o.settings);
        if (o.start) start();
    }

    // Starts the app, replaces the screens of other parts by recording stubs and lets the
    // first transition end.
    void start() {
        app->start();
        for (const char* name : {"geoObiekt", "geoPraktyczne", "geoOgrodBotaniczny", "geoCentrumRezerwacje"})
            app->platform().screens->registerScreen(name, [this, n = std::string(name)] {
                return std::make_unique<RecorderScreen>(n, &visits);
            });
        app->wait(1000);
    }

    TestApp& operator*() { return *app; }
    TestApp* operator->() { return app.get(); }

    sw::DisplayObject& object(const std::string& name) {
        auto* o = app->named(name);
        if (!o) throw std::runtime_error("no visible object named " + name);
        return *o;
    }
    sw::Text& text(const std::string& name) {
        auto* t = dynamic_cast<sw::Text*>(&object(name));
        if (!t) throw std::runtime_error(name + " is not a text");
        return *t;
    }
    std::vector<std::string> httpUrls() {
        std::vector<std::string> out;
        for (const auto& r : app->headless().http().log) out.push_back(r.url);
        return out;
    }
    std::string documentsDir() { return app->headless().documentsDir(); }

    std::unique_ptr<TestApp> app;
    std::vector<Visit> visits;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG of 50 x 50 as the icon service would send it.
inline std::string iconBytes() { return fileBytes(resources() + "/09d.png"); }

// A weather reply as the service sends it.
inline std::string weatherReply(std::int64_t dt, double temp, const std::string& description = "pochmurno",
                                const std::string& icon = "10d") {
    sw::Json j = {
        {"coord", {{"lon", 19.76}, {"lat", 52.32}}},
        {"weather",
         sw::Json::array({{{"id", 803}, {"main", "Clouds"}, {"description", description}, {"icon", icon}}})},
        {"main", {{"temp", temp}, {"pressure", 1012}, {"humidity", 81}}},
        {"dt", dt},
        {"name", "Dravno"},
        {"cod", 200}};
    return j.dump();
}

}  // namespace menu_test
