#pragma once
// The shared module `globals`: the visitor's settings, the catalogue of the park's sites
// (`params_`, read from the park file at every start), the constants and picture paths that
// several screens share, the settings file and the localised content files. What changes
// while the app runs belongs to the run-time state of each subsystem (registered with the app
// object, frame/app_object.hpp).
//
// `globals` is loaded once per start of the app (loadGlobals), before the first screen, and
// lives for the whole run.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/park.hpp"
#include "frame/sites.hpp"
#include "platform/platform.hpp"

namespace stenwald {

using sw::Color;
using sw::Json;
using sw::Millis;
using sw::Params;

// The transition record `efekt2`: effect and time (absent when a settings file names an
// effect but no time).
struct TransitionRecord {
    std::string effect = "zoomInOutFade";
    std::optional<Millis> time = 0;
};

struct Globals {
    // --- settings (language and transition)
    std::string language = "pl";
    Millis AnimationTime = 0;
    std::string AnimationType = "zoomInOutFade";
    TransitionRecord efekt2;
    std::string nazwaPlikuUstawien = "ustawienia.json";

    // --- the park (the park file): its sites by site key, their order on the main menu, the
    // home site, the park's own texts, and what was wrong in the file
    SiteTable params_;
    std::vector<std::string> siteOrder;
    std::string homeSiteKey;
    std::map<std::string, TranslationEntry> parkTexts;
    std::vector<ParkError> parkErrors;

    // --- constants (AppName, listaPanoram and kolorCentrum from the park file)
    std::string AppName = "Stenwald";
    std::string rezerwacjeEmail;  // setting reservations.email
    std::string FBAppID;          // setting facebook.appId
    std::string parkWebSite;      // setting park.webSite
    bool isSimulator = false;
    std::string listaPanoram;  // the park's panoramas, separated by ";"
    double wysNagl = 115.2;  // 0.09 x the content height at load time
    double alphaNieaktywny = 0.3;
    Color kolorCentrum{0.325, 0.48, 0.039};  // the home site's colour
    Color kolorPraktyczne{0.922, 0.635, 0};

    // --- the main menu's header pictures (the run-time state lives in the app object)
    std::vector<std::string> head{"obrazki/mbaner.jpg"};
    std::vector<std::string> headH{"obrazki/mbanerH.jpg"};
    int imgheadframecount = 1;

    // --- picture paths
    std::string mbtnNaglowek = "obrazki/mNaglowekBtn.png";
    // (The sites' menu tiles and icons, banners and tiles are in their site records.)
    std::string minformacje = "obrazki/minformacje.png", mpogoda = "obrazki/mpogoda.png";
    std::string minformacjeico = "obrazki/minformacjeico.png";
    std::string negativeicon = "obrazki/negativeicon.png";
    std::string trzykropki = "obrazki/3kropki.png";
    std::string trzykropkiBiale = "obrazki/3kropkiBiale.png";
    std::string mTlo = "obrazki/mTloGradient.png";
    std::string nagUniwersal = "obrazki/nagUniwersal.png";
    std::string geoNag = "obrazki/geoNag.png";
    std::string geoNagCzarny = "obrazki/geoNagCzarny.png";
    std::string wstecz = "obrazki/ico-back.png";
    std::string lewo = "obrazki/lewo.png", prawo = "obrazki/prawo.png";
    std::string cenZwiedzMapka3 = "obrazki/cenZwiedzMapka3.png";
    std::string pin = "obrazki/icoLoc.png";
    std::string pin_ob_gray = "obrazki/pin_ob_gray.png", pin_ob_red = "obrazki/pin_ob_red.png";
    std::string krzyzykZamknij = "obrazki/x.png";
    std::string lupkaMinus = "obrazki/zoomout.png", lupkaPlus = "obrazki/zoomin.png";
    std::string cenGaleria = "obrazki/cenGaleria.png";
    std::string cenRezerwujTerminDodaj = "obrazki/cenZarezerwuj.png";
    std::string praktNazwa = "obrazki/praktNazwaIkona.png";
    std::string praktGeologia = "obrazki/praktGeologia.png", praktCoZwiedzic = "obrazki/praktCoZwiedzic.png",
                praktPuste = "obrazki/praktPuste.png", praktOdleg = "obrazki/praktOdleg.png",
                praktKompas = "obrazki/praktKompas.png";
    std::string praktPociagnij = "obrazki/bg-shadow-map.png";
    std::string strzalkaWDol = "obrazki/slide.png";
    std::string chmura = "obrazki/chmura.png";  // the map's band

    // Every picture path above and in the site records (for the content checker).
    std::vector<std::string> allPicturePaths() const;
};

// The one instance. Reset by loadGlobals at every start of the app.
extern Globals globals;

// Loads `globals` afresh for a start of the app on this platform: initial values, the park
// file of the resources (each of its errors is written to the console as "Park file: LINE"),
// the service settings (rezerwacjeEmail, FBAppID, parkWebSite from the config), isSimulator
// from the system, and wysNagl = 0.09 x the content height now.
void loadGlobals(sw::Platform& platform);
// Puts a loaded park into `globals`: the site records and their order, the home site, the
// park's texts, AppName, listaPanoram, kolorCentrum and the errors.
void usePark(const ParkLoad& load);

// The default transition options (effect AnimationType, time AnimationTime, read now) with
// screen parameters, and the same from the record `efekt2` (a record without time: 400 ms).
sw::TransitionOptions defaultTransition(Params params = Json::object());
sw::TransitionOptions efekt2Options(Params params = Json::object());
// Goes to a screen with the default transition options.
void gotoScreen(const std::string& name, Params params = Json::object());

// --- settings file (ustawienia.json in the documents folder)
// Reads the documents file, else the resource copy, else the first start's record
// (firstStartSettings); absent when content was read but is not a JSON object with usable
// members.
std::optional<Json> pobierzUstawienia();
// Applies the record of pobierzUstawienia() to language, AnimationTime, AnimationType, efekt2.
void wczytajUstawienia();
// Writes the record as JSON, replacing the whole file; a failed write is not reported.
void zapiszUstawienia(const Json& record);
inline const char* kDefaultSettingsText =
    R"({"AnimationTime":400,"language":"pl","AnimationType":"zoomInOutFade"})";
// The language of a first start from the device's languages, most preferred first: "pl" when
// the first is Polish or there is none, else "en".
std::string firstStartLanguage(const std::vector<std::string>& deviceLanguages);
// The record that stands for a settings file that does not exist: the default text with the
// device's language (firstStartLanguage) and, where the visitor asked the device for less
// motion, transitions off (AnimationTime 0).
Json firstStartSettings();

// --- localised content files
// Reads a JSON file of the resources; in English the "_en.json" variant when it exists.
std::optional<Json> pobierzPlik(const std::string& path);
// Tries to open name in folder; writes "File found: NAME" or "File does not exist: NAME".
bool doesFileExist(const std::string& name, sw::Folder folder = sw::Folder::Resources);
// The connectivity test: a TCP connection to the configured host and port 80, never
// blocking; onResult(true) when it connected, false on any failure or the time-out
// (setting connectivity.timeoutSeconds).
void testConection(std::function<void(bool)> onResult);

// Writes a diagnostic line to the console.
void consoleLine(const std::string& line);

}  // namespace stenwald
