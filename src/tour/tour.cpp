// The screen tour: runs each scene of the table on a fresh headless app (fixed date, a
// position inside the reserve, a beacon report at the centre, canned weather), saves a PNG
// per language and orientation, and writes the contact sheet.
#include "tour/tour.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/entry.hpp"
#include "frame/content_json.hpp"
#include "frame/globals.hpp"
#include "platform/headless/driver.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/json_limits.hpp"
#include "platform/qt/qt_graphics.hpp"
#include "platform/qt/qt_native.hpp"

namespace sw {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "2027-05-12T10:30:00";
// Has to change together with kNow: the driver's clock is set from the text, the weather reply is
// dated from this number.
constexpr std::int64_t kNowUnix = 1810117800;  // kNow as Unix seconds (UTC)

// A file's content, or "" when it cannot be read.
std::string readFile(const fs::path& path) { return stenwald::readDiskFile(path.string()).value_or(""); }

// Works in one pass over the input, so the ampersands it inserts are not escaped again. Single
// quotes pass through unchanged, so an attribute holding the result must be in double quotes.
std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The tour points of a site's file, read straight from the resources.
Json sitePoints(const std::string& resources, const stenwald::Park& park, const std::string& siteKey) {
    const stenwald::SiteRecord* site = park.find(siteKey);
    // An unknown site gives an empty array, as an unreadable file does, so callers can test and
    // loop without a separate error case.
    if (!site) return Json::array();
    const std::optional<Json> points =
        stenwald::readDiskJson((fs::path(resources) / site->punktyOpisy).string());
    return points && points->is_array() ? *points : Json::array();
}

// A canned weather reply observed ten minutes before the tour's date.
std::string weatherReply(const std::string& language) {
    // dt becomes 1810117800 - 600 = 1810117200. The icon name has to match the picture file that
    // renderScene serves for the icon address.
    Json reply = {
        {"dt", kNowUnix - 600},
        {"weather",
         Json::array({{{"description", language == "en" ? "scattered clouds" : "zachmurzenie umiarkowane"},
                       {"icon", "03d"}}})},
        {"main", {{"temp", 18.4}}},
        {"name", "Dravno"}};
    return reply.dump();
}

// An iOS-style alert box over the picture: dimmed screen, rounded panel, bold title, message
// and the buttons side by side (more than two: stacked).
void drawAlert(QImage& image, const std::string& title, const std::string& message,
               const std::vector<std::string>& buttons) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Based on the shorter side, so 720 x 1280 and 1280 x 720 both give unit 1 and a panel 540
    // pixels wide.
    const double unit = std::min(image.width(), image.height()) / 720.0;
    p.fillRect(image.rect(), QColor(0, 0, 0, 100));
    const double w = 540 * unit;
    const QFont titleFont = QtGraphics::font("Roboto-Bold", 34 * unit);
    const QFont textFont = QtGraphics::font("Roboto-Regular", 28 * unit);
    const QFont buttonFont = QtGraphics::font("Roboto-Regular", 32 * unit);
    const double pad = 32 * unit;
    // Only the width matters here: the text wraps at the panel's inner width, and 10000 is spare
    // height so that the measured box is not limited. The drawing below must use the same width
    // and fonts, or the lines would break differently from what was measured.
    const QRectF textArea(0, 0, w - 2 * pad, 10000);
    const QRectF titleBox = QFontMetricsF(titleFont).boundingRect(
        textArea, Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(title));
    const QRectF messageBox = QFontMetricsF(textFont).boundingRect(
        textArea, Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(message));
    const double buttonH = 88 * unit;
    const bool stacked = buttons.size() > 2;
    const double buttonsH = stacked ? buttonH * buttons.size() : buttonH;
    // Adds up the parts in drawing order. The steps of y below repeat the same gaps, so a change
    // to one needs the same change to the other. At unit 1, three buttons add 264 pixels and two
    // add 88.
    const double h = pad + titleBox.height() + 12 * unit + messageBox.height() + pad + buttonsH;
    const QRectF box((image.width() - w) / 2, (image.height() - h) / 2, w, h);
    QPainterPath path;
    path.addRoundedRect(box, 26 * unit, 26 * unit);
    p.fillPath(path, QColor(248, 248, 248, 245));
    p.setPen(Qt::black);
    p.setFont(titleFont);
    double y = box.top() + pad;
    p.drawText(QRectF(box.left() + pad, y, w - 2 * pad, titleBox.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(title));
    y += titleBox.height() + 12 * unit;
    p.setFont(textFont);
    p.drawText(QRectF(box.left() + pad, y, w - 2 * pad, messageBox.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(message));
    y += messageBox.height() + pad;
    p.setFont(buttonFont);
    const QColor line(200, 200, 200);
    const QColor blue(0, 122, 255);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QRectF b = stacked ? QRectF(box.left(), y + i * buttonH, w, buttonH)
                           : QRectF(box.left() + i * w / buttons.size(), y, w / buttons.size(), buttonH);
        p.setPen(line);
        p.drawLine(b.topLeft(), b.topRight());
        // Side by side, each button after the first gets a divider on its left edge; stacked
        // buttons have just the line above them.
        if (!stacked && i > 0) p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(blue);
        p.drawText(b, Qt::AlignCenter, QString::fromStdString(buttons[i]));
    }
}

// Native web pages are not part of the display graph: draw each open page over its frame as
// the desktop's QTextBrowser shows it.
void drawWebPages(QImage& image, Driver& driver, const std::string& resources) {
    const Stage& stage = *driver.platform().stage;
    // Frames are in stage content units and the picture is in pixels, so each axis gets its own
    // factor. With content half as wide as the picture, sx is 2 and a frame starting at 100 is
    // drawn from pixel 200.
    const double sx = image.width() / stage.contentWidth(), sy = image.height() / stage.contentHeight();
    QPainter p(&image);
    for (const auto& page : driver.headless().webView().live()) {
        if (page->removed) continue;
        const QRect target(int(page->frame.left * sx), int(page->frame.top * sy),
                           int(page->frame.width() * sx), int(page->frame.height() * sy));
        if (target.width() <= 0 || target.height() <= 0) continue;
        // The browser has no parent widget, so the unique_ptr is its owner and destroys it at the
        // end of each round.
        std::unique_ptr<QTextBrowser> browser(makePageBrowser(nullptr));
        // Without this the widget's own border would be drawn inside the page's frame.
        browser->setFrameShape(QFrame::NoFrame);
        browser->resize(target.size());
        browser->setSource(
            QUrl::fromLocalFile(QString::fromStdString((fs::path(resources) / page->path).string())));
        browser->render(&p, target.topLeft());
    }
}

// Native text inputs are not part of the display graph either: draw each over its frame as
// the desktop's QLineEdit / QPlainTextEdit shows it, with its text.
void drawTextInputs(QImage& image, Driver& driver) {
    const Stage& stage = *driver.platform().stage;
    const double sx = image.width() / stage.contentWidth(), sy = image.height() / stage.contentHeight();
    QPainter p(&image);
    for (const auto& input : driver.headless().textInputs().live()) {
        const QRect target(int(input->frame.left * sx), int(input->frame.top * sy),
                           int(input->frame.width() * sx), int(input->frame.height() * sy));
        // Empty frames and those wholly outside the picture, such as a field scrolled out of view,
        // are passed over.
        if (target.width() <= 0 || target.height() <= 0 || !QRect(image.rect()).intersects(target)) continue;
        std::unique_ptr<QWidget> widget;
        const QString text = QString::fromStdString(input->text());
        if (input->kind == TextInputKind::MultiLine) {
            auto edit = std::make_unique<QPlainTextEdit>();
            edit->setPlainText(text);
            widget = std::move(edit);
        } else {
            auto edit = std::make_unique<QLineEdit>();
            edit->setText(text);
            // setText leaves the cursor at the end, which would scroll a long text to its tail;
            // moving it to 0 shows the beginning.
            edit->setCursorPosition(0);
            widget = std::move(edit);
        }
        // A size of 0 or less keeps the widget's default font. Other sizes scale with the
        // picture's height and are held to at least 1, since setPixelSize needs a positive value.
        if (input->fontSize > 0) {
            QFont font = widget->font();
            font.setPixelSize(std::max(1, int(std::lround(input->fontSize * sy))));
            widget->setFont(font);
        }
        widget->resize(target.size());
        widget->render(&p, target.topLeft());
    }
}

// The result of one scene in one language and orientation. runTour reads the two members
// separately: a file name counts as a picture and gets a link, a note counts as a problem, so a
// scene whose expected alert is absent has both.
struct Shot {
    std::string file;
    std::string note;  // empty when it worked
};

// What every scene of one tour shares: the app's hooks, the content folder and its park.
struct TourRun {
    // Held by reference: the hooks passed to runTour must outlive this object.
    const AppHooks& hooks;
    DriverOptions options;
    stenwald::Park park;
};

// Builds a new Driver for each picture, so no app state carries over from one shot to the next.
// The size, clock, settings and canned replies are put in place before start(), then the scene is
// brought to its screen and saved. Failures come back as a note instead of an exception, which
// lets the tour go on with the next shot.
Shot renderScene(const tour::Scene& scene, const std::string& language, bool landscape, const TourRun& run,
                 const fs::path& dir) {
    const std::string file = scene.id + "_" + language + (landscape ? "_landscape" : "_portrait") + ".png";
    try {
        Driver driver(run.hooks, run.options);
        if (!driver.platform().screens) return {file, "no screen manager"};
        if (landscape) driver.size(1280, 720);
        driver.setNow(kNow);
        // Written before start(), so that the language is already in the settings file when the
        // app comes up.
        driver.put(
            "ustawienia.json",
            Json({{"language", language}, {"AnimationTime", 0}, {"AnimationType", "zoomInOutFade"}}).dump());
        Config& config = *driver.platform().config;
        const std::string resources = driver.platform().files->folderPath(Folder::Resources);
        // The addresses are built from the app's own configuration, so the canned replies follow a
        // change of weather.apiBase or weather.iconBase.
        driver.http(config.get("weather.apiBase") + "/data/2.5/weather", 200, weatherReply(language));
        driver.http(config.get("weather.iconBase") + "/img/w/", 200,
                    readFile(fs::path(resources) / "03d.png"));
        driver.online(true);
        driver.start();
        // runTour searches the note for "is not registered" to tell a skipped scene from a failed
        // one; rewording this text would turn skips into failures.
        if (!driver.platform().screens->isRegistered(scene.screen))
            return {"", "screen " + scene.screen + " is not registered"};

        // The beacon of the first indoor site's first tour point is the nearest one.
        std::string indoor;
        for (const auto& s : run.park.sites)
            if (s.indoor && indoor.empty()) indoor = s.name;
        // The beacon report is built only if the first element is an object whose adres is a
        // string. Otherwise the bridge receives the plain text "2".
        const Json centre = sitePoints(resources, run.park, indoor);
        if (!centre.empty() && centre[0].is_object() && centre[0].value("adres", Json()).is_string())
            driver.bridge(Json::array({{{"nazwaPunktu", centre[0]["adres"]}, {"rssi", -50}}}).dump());
        else
            driver.bridge("2");
        if (!scene.standAt.empty()) {
            const Json points = sitePoints(resources, run.park, scene.standAt);
            // Points into the array, so the loop must take its elements by reference. If all of
            // three points have positions, it ends on the second; if the second has none, on the
            // third; if only the first has one, it stays there. If it is still null after the
            // loop, no location is sent.
            const Json* point = nullptr;
            for (const auto& p : points)
                if (p.is_object() && p.value("pozSzerokosc", Json()).is_number() &&
                    p.value("pozDlugosc", Json()).is_number()) {
                    point = &p;
                    if (points.size() < 2 || &p != &points[0]) break;  // the second point when there is one
                }
            if (point)
                driver.location((*point)["pozSzerokosc"].get<double>(), (*point)["pozDlugosc"].get<double>());
        }

        // A scene with parameters jumps straight to its screen; one without them has to get there
        // through its steps. Text that does not parse becomes an empty object, so the jump still
        // takes place.
        if (!scene.params.empty()) {
            TransitionOptions go;
            go.time = 0;
            go.params = parseJson(scene.params).value_or(Json::object());
            driver.platform().screens->gotoScreen(scene.screen, go);
            driver.wait(1200);
        }
        // Runs after the jump, so the steps of a scene with parameters start from the screen it
        // opened.
        driver.runScript(scene.steps);
        // Checked before the picture is taken, so a scene that ended on another screen leaves no
        // misleading image on the sheet.
        if (driver.screen() != scene.screen)
            return {"", "reached " + driver.screen() + " instead of " + scene.screen};
        const fs::path out = dir / file;
        driver.shot(out.string());
        // The driver's picture lacks the native parts, so each pass below reloads the saved file,
        // paints on it and writes it back. The order matters: pages first, then inputs, and the
        // alert last, because its dimming has to cover all the rest.
        if (!driver.headless().webView().live().empty()) {
            QImage image(QString::fromStdString(out.string()));
            // A PNG can load in a format QPainter cannot paint on, such as an indexed one; the
            // conversion rules that out.
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            drawWebPages(image, driver, resources);
            sw::QtGraphics::writePng(image, out.string());
        }
        if (!driver.headless().textInputs().live().empty()) {
            QImage image(QString::fromStdString(out.string()));
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            drawTextInputs(image, driver);
            image.save(QString::fromStdString(out.string()), "PNG");
        }
        // Any open alert is drawn (an unexpected one shows in the review); a scene that is
        // about an alert needs one.
        const auto& open = driver.headless().alerts().open();
        // The picture has been saved by now, so its name is returned with the note and the sheet
        // shows what was there instead of the alert.
        if (scene.alert && open.empty()) return {file, "no alert was open"};
        if (!open.empty()) {
            QImage image(QString::fromStdString(out.string()));
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // With several alerts open, just the last of the list is drawn.
            drawAlert(image, open.back().title, open.back().message, open.back().buttons);
            sw::QtGraphics::writePng(image, out.string());
        }
        return {file, ""};
    } catch (const std::exception& e) {
        // An exception at any step of the scene ends this shot only; the empty file name keeps a
        // link off the sheet even if a picture was already written.
        return {"", e.what()};
    }
}

}  // namespace

// Renders the chosen scenes one after another while building the contact sheet in memory, then
// writes index.html once at the end. Returns 0 if no problem was counted and 1 otherwise, also
// when the output folder cannot be created.
int runTour(const std::string& dir, const AppHooks& hooks, const std::vector<std::string>& args) {
    std::string only;  // --tour-only TEXT: the scenes whose id contains TEXT
    TourRun run{hooks, {}, {}};
    // Stops one short of the end so that args[i + 1] exists; an option given last without a value
    // is therefore ignored. If an option is repeated, its last value wins.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--tour-only") only = args[i + 1];
        if (args[i] == "--resources") run.options.resourcesDir = args[i + 1];
    }
    const std::string resources =
        run.options.resourcesDir.empty() ? STENWALD_ASSETS_DIR : run.options.resourcesDir;
    const stenwald::ParkLoad park = stenwald::loadParkFolder(resources);
    for (const auto& error : park.errors)
        std::cout << "tour: " << stenwald::parkErrorLine(error) << std::endl;
    // Load errors do not stop the tour: scenes are made from the park that was returned.
    run.park = park.park;
    const std::vector<tour::Scene> scenes = tour::scenesOf(run.park, resources);
    const fs::path out(dir);
    std::error_code ec;
    // With the error_code overload a failure is reported below instead of thrown; a folder that
    // already exists is no error.
    fs::create_directories(out, ec);
    if (ec) {
        std::cerr << "tour: cannot create " << dir << ": " << ec.message() << std::endl;
        return 1;
    }

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Stenwald screen tour</title>\n"
            "<style>body{font-family:sans-serif;background:#eee}td{vertical-align:top;padding:6px;text-align:"
            "center}"
            "img{border:1px solid #888;background:#fff}h2{margin:24px 0 4px}</style></head><body>\n"
            "<h1>Stenwald screen tour</h1>\n";
    // The park's load errors open the count of failures, so the tour returns 1 after a bad load
    // even if every picture succeeds.
    int rendered = 0, skipped = 0, failed = static_cast<int>(park.errors.size());
    for (const auto& scene : scenes) {
        // A case-sensitive substring test: "map" keeps the ids "map" and "sitemap" but not "Map".
        if (!only.empty() && scene.id.find(only) == std::string::npos) continue;
        // Collected first and written to the sheet afterwards, so a scene that turns out to be
        // unregistered leaves no half-finished heading or table.
        std::vector<std::pair<std::string, Shot>> shots;
        bool unregistered = false;
        for (const char* language : {"pl", "en"}) {
            // Up to four pictures per scene: Polish portrait and landscape, then the English pair.
            for (bool landscape : {false, true}) {
                Shot shot = renderScene(scene, language, landscape, run, out);
                const std::string label = std::string(language) + (landscape ? " landscape" : " portrait");
                // Registration concerns the screen and not the variant, so the first such note
                // settles it and the remaining variants are not tried.
                if (shot.note.find("is not registered") != std::string::npos) {
                    unregistered = true;
                    break;
                }
                if (!shot.note.empty()) {
                    std::cout << "tour: " << scene.id << " (" << label << "): " << shot.note << std::endl;
                    ++failed;
                }
                // Independent of the test above: a scene with a picture but no expected alert
                // raises both failed and rendered.
                if (!shot.file.empty()) ++rendered;
                shots.emplace_back(label, shot);
            }
            // The break inside the orientation loop leaves that loop alone; this one ends the
            // language loop too.
            if (unregistered) break;
        }
        if (unregistered) {
            std::cout << "tour: skipped " << scene.id << ": screen " << scene.screen << " is not registered"
                      << std::endl;
            ++skipped;
            continue;
        }
        html << "<h2>" << htmlEscape(scene.caption) << " <small>(" << htmlEscape(scene.screen)
             << ")</small></h2>\n<table><tr>";
        for (const auto& [label, shot] : shots) {
            html << "<td>" << htmlEscape(label) << "<br>";
            if (!shot.file.empty()) {
                // The thumbnail's shape is read from the label, so the word must stay in step with
                // the label built above. 320 x 180 is a quarter of the 1280 x 720 landscape size.
                const bool wide = label.find("landscape") != std::string::npos;
                // The file name has no folder part; the link works because index.html is written
                // to the same folder as the pictures.
                html << "<a href=\"" << htmlEscape(shot.file) << "\"><img src=\"" << htmlEscape(shot.file)
                     << "\" " << (wide ? "width=\"320\" height=\"180\"" : "width=\"180\" height=\"320\"")
                     << "></a>";
            }
            if (!shot.note.empty()) html << "<br><i>" << htmlEscape(shot.note) << "</i>";
            html << "</td>";
        }
        html << "</tr></table>\n";
    }
    // Screens that no scene shows yet: the sheet says so, so that the table grows with them.
    if (only.empty()) {
        // Compared with the whole scene table, so a screen whose scene failed above still counts
        // as shown.
        std::vector<std::string> missing;
        try {
            // Started only to ask for the registered names, hence with no clock, settings or
            // canned replies.
            Driver driver(hooks, run.options);
            driver.start();
            if (ScreenManager* screens = driver.platform().screens)
                for (const auto& name : screens->registeredNames()) {
                    bool shown = false;
                    for (const auto& scene : scenes) shown = shown || scene.screen == name;
                    if (!shown) missing.push_back(name);
                }
        } catch (const std::exception& e) {
            // Reported but not added to failed: this listing is extra information and does not
            // change the return value.
            std::cout << "tour: the registered screens could not be listed: " << e.what() << std::endl;
        }
        for (const auto& name : missing)
            std::cout << "tour: screen " << name << " is registered but no scene shows it" << std::endl;
        if (!missing.empty()) {
            html << "<h2>Registered screens that no scene shows</h2>\n<ul>";
            for (const auto& name : missing) html << "<li>" << htmlEscape(name) << "</li>";
            html << "</ul>\n";
        }
    }
    html << "</body></html>\n";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the summary names it.
    std::ofstream(out / "index.html") << html.str();
    std::cout << "tour: " << rendered << " pictures in " << dir << " (" << skipped << " scenes skipped, "
              << failed << " problems); open " << (out / "index.html").string() << std::endl;
    // Skipped scenes and screens without a scene leave the result at 0; only counted problems make
    // it 1.
    return failed == 0 ? 0 : 1;
}

}  // namespace sw
