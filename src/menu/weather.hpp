#pragma once
// The weather box of the main menu: the current weather in the park's city from the current-weather
// web API, cached per language in the documents folder, with the weather icon.
//
// One Weather belongs to one view of the menu. The menu hands it the weather tile and its two
// texts, runs refresh() from its weather timer and calls takeOffScreen() before an
// orientation reload. Every asynchronous reply holds the Weather weakly: a reply that arrives after the
// menu is gone is dropped, and the destructor cancels the requests still in flight.
//
// Order of the steps. refresh() reads the cache; a recent, usable reply is shown at once
// (no network access); otherwise the weather request goes out (POST, no body), its reply is
// written to the cache, the icon request follows (GET, saved as CODE.png in the documents
// folder) and the box is filled when the icon reply has arrived.
//
// Safe forms. The API key comes from the settings and is never written to the console; the
// icon code comes from the network and must match [0-9A-Za-z]{1,8} before it names a file or
// a URL path (anything else: the failure icon, no request); a reply that the HTTP service
// failed (network error, time-out, over its size limit) counts as no network; an icon file
// that is not icon-shaped (sides beyond 2 : 1, or over 1024 x 1024 pixels) shows the failure
// icon.

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace stenwald {

class Weather : public std::enable_shared_from_this<Weather> {
public:
    // The text that the box shows when a cached or received reply cannot be used.
    static constexpr const char* kFailureText = "The requested URL could not be retrieved";
    // A reply older than this (now - dt, in seconds) is requested anew.
    static constexpr std::int64_t kMaxAgeSeconds = 1800;
    // An icon file whose sides differ by more than this factor, or with more pixels than
    // this, is shown as the failure icon (the service's icons are square, 50 x 50 to
    // 200 x 200; at 2 : 1 an icon scaled to the tile's height still leaves the texts half the
    // box).
    static constexpr double kMaxIconAspect = 2;
    static constexpr double kMaxIconPixels = 1024.0 * 1024.0;

    ~Weather();

    // The box: the tile picture (already in the container of the current layout) and the two
    // texts (left-anchored). Held weakly.
    void attach(const std::shared_ptr<sw::Image>& tile, const std::shared_ptr<sw::Text>& description,
                const std::shared_ptr<sw::Text>& temperature);

    // Reads the cache and either shows it or sends the weather request.
    void refresh();
    // Takes the icon shown last off the screen.
    void removeIcon();
    // Before an orientation reload: removes the icon and parks both texts off-screen, so
    // that the box shows only its tile until the next Display refills it for the new layout
    // (the texts would otherwise stand where the old layout put them, over another tile).
    void takeOffScreen();

    // --- the protocol's pieces, exposed for the tests
    static std::string cacheFileName(const std::string& language);  // pogoda_pl.txt
    static std::string formatTemperature(double celsius);           // "%.0f" + "°C"
    static bool isValidIconCode(const std::string& code);           // [0-9A-Za-z]{1,8}
    // The weather request's URL: weather.apiBase + path and query (lat, lon, mode, units, lang,
    // APPID, in this order). Contains the key: never log it.
    static std::string weatherUrl(const sw::Config& config, const std::string& language);
    static std::string iconUrl(const sw::Config& config, const std::string& code);

    // What a usable reply gives the box.
    struct Observation {
        std::int64_t dt = 0;
        std::string description;
        double temp = 0;
        std::string icon;  // as received; checked before use
    };
    // The observation of a decoded reply, or nothing when it lacks dt, a first weather element
    // or main.temp (error replies of the service, such as a wrong key, look like that).
    static std::optional<Observation> readObservation(const sw::Json& reply);

private:
    void sendWeatherRequest(const std::string& language);
    void onWeatherReply(const std::string& language, const sw::HttpResponse& reply);
    void onIconReply(const sw::HttpResponse& reply);
    void show();
    void display(const std::string& description, const std::string& temperature, const std::string& iconFile);
    void showFailure(const std::string& text);
    void forget(int requestId);

    std::weak_ptr<sw::Image> tile_;
    std::weak_ptr<sw::Text> description_, temperature_;
    std::weak_ptr<sw::Image> icon_;
    std::string held_;  // the reply text the current refresh works on
    std::vector<int> inFlight_;
};

}  // namespace stenwald
