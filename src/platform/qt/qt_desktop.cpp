/*
 * Assembles the desktop platform from its Qt parts and runs the application on it. runDesktopApp
 * parses the options, constructs a DesktopPlatform, calls start, hands control to Qt's event loop
 * and calls stop when that returns. The constructor creates the loop and the stage early because
 * later parts keep hold of them, then fills a table of plain pointers and publishes it with
 * setPlatform. Impl owns the parts behind those pointers, and one platform at a time may be
 * installed. Teardown follows a fixed order, split between stop and the destructor.
 */
#include "platform/qt/qt_desktop.hpp"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "platform/entry.hpp"
#include "platform/qt/qt_bluetooth.hpp"
#include "platform/qt/qt_canvas.hpp"
#include "platform/qt/qt_connectivity.hpp"
#include "platform/qt/qt_facebook.hpp"
#include "platform/qt/qt_files.hpp"
#include "platform/qt/qt_graphics.hpp"
#include "platform/qt/qt_http.hpp"
#include "platform/qt/qt_location.hpp"
#include "platform/qt/qt_mail.hpp"
#include "platform/qt/qt_native.hpp"
#include "platform/qt/qt_system.hpp"

namespace sw {

// Reads the arguments from left to right. Unknown ones are skipped without a message. A repeated
// option keeps its last value, except --config, whose pairs are collected in order. Bad values
// throw std::invalid_argument, which runDesktopApp turns into exit status 2.
DesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    auto valueOf = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
        // Moves the caller's index onto the value, so the loop does not read it as an option. The
        // next argument is taken whatever it looks like: "--nmea --stretch" makes "--stretch" the
        // file name.
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size") {
            const std::string& v = valueOf(i);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions mean number, letter, number. "720x1280" gives 3;
            // "720x1280p" also fills extra and gives 4; "720x" gives 2.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
                w < 100 || h < 100 || w > 10000 || h > 10000)
                throw std::invalid_argument("--size wants WxH (each 100 to 10000), got '" + v + "'");
            o.width = w;
            o.height = h;
        } else if (a == "--resources") {
            o.resourcesDir = valueOf(i);
        } else if (a == "--documents") {
            o.documentsDir = valueOf(i);
        } else if (a == "--config") {
            const std::string& v = valueOf(i);
            const auto eq = v.find('=');
            // The split is at the first '=', so "A=B=C" sets A to "B=C" and "A=" gives an empty
            // value. An empty key is refused.
            if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--config wants KEY=VALUE");
            o.config.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--location") {
            const std::string& v = valueOf(i);
            o.location = parseLatLon(v);
            if (!o.location)
                throw std::invalid_argument("--location wants LAT,LON in degrees, got '" + v + "'");
        } else if (a == "--nmea") {
            o.nmeaFile = valueOf(i);
        } else if (a == "--beacons") {
            o.beaconsFile = valueOf(i);
        } else if (a == "--trace-screens") {
            o.traceScreens = true;
        } else if (a == "--stretch") {
            o.stretch = true;
        } else if (a == "--trace-frames") {
            o.traceFrames = true;
        }
    }
    return o;
}

namespace {

// Looks for rel in the executable's folder and its parents.
std::string findUpward(const QString& rel) {
    // Looks in at most six folders, the executable's own and five above it, and stops early at the
    // root. The result is the folder that holds the file, not the file itself, or an empty string
    // when nothing is found.
    QDir dir(QCoreApplication::applicationDirPath());
    for (int depth = 0; depth < 6; ++depth) {
        if (QFileInfo::exists(dir.filePath(rel)))
            return QFileInfo(dir.filePath(rel)).absolutePath().toStdString();
        if (!dir.cdUp()) break;
    }
    return {};
}

// The top-level window: one canvas filling it; closing it ends the app.
class DesktopWindow : public QWidget {
public:
    DesktopWindow() {
        setWindowTitle("Stenwald");
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
};

}  // namespace

// A folder fixed at build time wins if it exists on this machine; otherwise the search goes upward
// from the executable.
std::string defaultResourcesDir() {
#ifdef STENWALD_ASSETS_DIR
    if (QFileInfo::exists(STENWALD_ASSETS_DIR)) return STENWALD_ASSETS_DIR;
#endif
    return findUpward("assets/config.json");
}

std::string defaultFontsDir() {
#ifdef STENWALD_FONTS_DIR
    if (QFileInfo::exists(STENWALD_FONTS_DIR)) return STENWALD_FONTS_DIR;
#endif
    std::string found = findUpward("fonts/Roboto-Regular.ttf");
    if (found.empty() &&
        QFileInfo::exists("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"))
        found = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";
    return found;
}

// Members are destroyed in reverse order of declaration, so the loop, clock, stage and files
// outlive the services below that were built on them. Keep that in mind when adding or moving a
// member.
struct DesktopPlatform::Impl {
    std::unique_ptr<EventLoop> loop;
    std::unique_ptr<QtClock> clock;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Config> config;
    std::unique_ptr<QtFiles> files;
    std::unique_ptr<Random> random;
    std::unique_ptr<QtSystem> system;
    std::unique_ptr<StdoutConsole> console;
    std::unique_ptr<QtGraphics> graphics;
    std::unique_ptr<ScreenManager> screens;
    std::unique_ptr<DesktopWindow> window;
    DesktopCanvas* canvas = nullptr;  // owned by the window
    std::unique_ptr<QtAlerts> alerts;
    std::unique_ptr<QtTextInputs> textInputs;
    std::unique_ptr<QtWebView> webView;
    std::unique_ptr<QtMailComposer> mail;
    std::unique_ptr<QtFacebook> facebook;
    std::unique_ptr<QtLocation> location;
    std::unique_ptr<BluetoothBridge> bridge;
    std::unique_ptr<QtHttp> http;
    std::unique_ptr<QtConnectivity> connectivity;
    Platform platform;
    bool installed = false;
};

DesktopPlatform::DesktopPlatform(const DesktopOptions& options, std::vector<Setting> settings)
    : impl_(std::make_unique<Impl>()) {
    // Checked before any part is built. A constructor that throws runs no destructor, so the
    // platform already installed stays in place.
    if (hasPlatform()) throw std::logic_error("DesktopPlatform: another platform is installed already");
    Impl& d = *impl_;
    const std::string resources = options.resourcesDir.empty() ? defaultResourcesDir() : options.resourcesDir;
    const std::string fonts = options.fontsDir.empty() ? defaultFontsDir() : options.fontsDir;
    const std::string documents =
        options.documentsDir.empty() ? QtFiles::defaultDocumentsDir() : options.documentsDir;

    d.loop = std::make_unique<EventLoop>();
    d.clock = std::make_unique<QtClock>();
    // The stage gets the logical size, not the window's: a 1000 x 600 window starts with a 1280 x
    // 720 stage.
    const QSizeF logical = DesktopCanvas::logicalSizeFor(QSize(options.width, options.height));
    d.stage = std::make_unique<Stage>(*d.loop, logical.width(), logical.height());
    d.console = std::make_unique<StdoutConsole>();
    d.files = std::make_unique<QtFiles>(resources, documents);
    // Settings are applied in a fixed order: the caller's, config.json, the environment, and last
    // the --config pairs. When config.json cannot be read, it is passed over silently.
    d.config = std::make_unique<Config>(std::move(settings));
    if (auto text = d.files->read(Folder::Resources, "config.json")) {
        if (!d.config->loadJson(*text)) d.console->print("config.json is not a JSON object: ignored");
    }
    d.config->applyEnvironment();
    for (const auto& [key, value] : options.config) d.config->set(key, value);

    // The process id goes into the upper half, so two processes started in the same millisecond
    // still get different seeds.
    const auto seed = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) ^
                      (static_cast<std::uint64_t>(::getpid()) << 32);
    d.random = makeStandardRandom(seed);
    // The window does not exist yet, so the callback looks it up when called and does nothing
    // while there is none.
    d.system = std::make_unique<QtSystem>([this] {
        if (impl_->window) impl_->window->close();
    });
    if (!QtGraphics::loadFonts(fonts))
        d.console->print("Fonts not found in '" + fonts + "': texts use the default face");
    d.graphics = std::make_unique<QtGraphics>(*d.files);
    d.screens = std::make_unique<ScreenManager>(*d.loop, *d.stage);
    StdoutConsole* console = d.console.get();
    d.loop->setErrorSink([](const std::string& line) { std::cerr << line << std::endl; });
    d.screens->setConsole([console](const std::string& line) { console->print(line); });

    d.window = std::make_unique<DesktopWindow>();
    QtClock* clock = d.clock.get();
    // Created without a parent; adding it to the layout makes the window its parent and owner. The
    // canvas refers to the loop, stage and graphics, so the window must go before them.
    d.canvas = new DesktopCanvas(*d.loop, *d.stage, *d.graphics, [clock] { return clock->monotonicMs(); });
    d.canvas->setStretch(options.stretch);
    d.window->layout()->addWidget(d.canvas);
    d.window->resize(options.width, options.height);
    if (options.traceScreens) {
        // Runs once per frame and prints only when the name differs from the last one printed, so
        // a screen that comes and goes between two frames is not reported. The shared string keeps
        // that name between calls. screens is null once stop has run, hence the check.
        d.canvas->setFrameHook([this, shown = std::make_shared<std::string>()] {
            if (!impl_->screens) return;
            const std::string name = impl_->screens->currentName();
            if (name == *shown) return;
            *shown = name;
            impl_->console->print("Screen: " + name);
        });
    }

    if (options.traceFrames) {
        d.graphics->setFrameObserver([](const QtGraphics::FrameStats& f) {
            std::cout << "Frame: " << f.frame << " drawn " << f.drawn << " decoded " << f.decoded << " paint "
                      << f.paintMs << " ms" << std::endl;
        });
    }

    // These need the window or the canvas as their host, so they can only be made from here on.
    d.alerts = std::make_unique<QtAlerts>(*d.loop, d.window.get());
    d.textInputs = std::make_unique<QtTextInputs>(*d.loop, *d.canvas);
    d.webView = std::make_unique<QtWebView>(*d.loop, *d.canvas, *d.files);
    d.mail = std::make_unique<QtMailComposer>();
    d.facebook = std::make_unique<QtFacebook>(*d.loop);
    LocationOptions lo;
    lo.fixed = options.location;
    lo.nmeaFile = options.nmeaFile;
    d.location = std::make_unique<QtLocation>(*d.loop, lo);
    // A beacons file takes the place of the Qt Bluetooth bridge for the whole run.
    if (!options.beaconsFile.empty())
        d.bridge = std::make_unique<FileBluetoothBridge>(options.beaconsFile);
    else
        d.bridge = std::make_unique<QtBluetoothBridge>();
    d.http = std::make_unique<QtHttp>(*d.loop, *d.files);
    d.connectivity = std::make_unique<QtConnectivity>(*d.loop);

    Platform& p = d.platform;
    p.loop = d.loop.get();
    p.stage = d.stage.get();
    p.screens = d.screens.get();
    p.graphics = d.graphics.get();
    p.alerts = d.alerts.get();
    p.textInputs = d.textInputs.get();
    p.webView = d.webView.get();
    p.mail = d.mail.get();
    p.facebook = d.facebook.get();
    p.location = d.location.get();
    p.bluetooth = d.bridge.get();
    p.http = d.http.get();
    p.connectivity = d.connectivity.get();
    p.files = d.files.get();
    p.clock = d.clock.get();
    p.random = d.random.get();
    p.system = d.system.get();
    p.console = d.console.get();
    p.config = d.config.get();
    // Published last, so that code reaching for the platform finds the table complete.
    setPlatform(&p);
    d.installed = true;
}

// Frames stop first so that no tick reaches half-removed parts. The screens go while the services
// and the installed platform are still there; after stop they are gone already, and the reset does
// nothing. The parts not named here go with Impl afterwards.
DesktopPlatform::~DesktopPlatform() {
    Impl& d = *impl_;
    if (d.canvas) d.canvas->stopFrames();
    d.screens.reset();
    d.platform.screens = nullptr;
    d.stage->root().removeAll();
    // Native parts go before the window that parents them.
    d.location.reset();
    d.webView.reset();
    d.textInputs.reset();
    d.alerts.reset();
    d.window.reset();
    if (d.installed) setPlatform(nullptr);
}

Platform& DesktopPlatform::platform() { return impl_->platform; }
QWidget& DesktopPlatform::window() { return *impl_->window; }
DesktopCanvas& DesktopPlatform::canvas() { return *impl_->canvas; }
QtAlerts& DesktopPlatform::alerts() { return *impl_->alerts; }

// Advancing first brings the loop up to the clock, so what the hook schedules counts from now.
// runDue then handles what the hook left due before the window appears. The canvas takes the focus
// because it handles the keys, and frames start last.
void DesktopPlatform::start(const AppHooks& hooks) {
    Impl& d = *impl_;
    d.canvas->advance();
    if (hooks.start) d.loop->runGuarded([&] { hooks.start(d.platform); });
    d.loop->runDue();
    d.window->show();
    d.canvas->setFocus(Qt::OtherFocusReason);
    d.canvas->startFrames();
}

// The hook runs while the screens still exist. Afterwards the table's pointer is cleared along
// with them, so it does not dangle; the window and services stay until the destructor.
void DesktopPlatform::stop(const AppHooks& hooks) {
    Impl& d = *impl_;
    d.canvas->stopFrames();
    if (hooks.stop) d.loop->runGuarded([&] { hooks.stop(); });
    d.screens.reset();
    d.platform.screens = nullptr;
}

int runDesktopApp(int argc, char** argv, const AppHooks& hooks) {
    // Comes before the option parsing because QApplication takes the arguments it knows out of
    // argv and lowers argc, and before the platform because widgets and the executable's folder
    // depend on it.
    QApplication app(argc, argv);
    // QApplication takes the user's locale for the C library too; numbers in files, options
    // and replies always have a decimal point, so C formatting and parsing keep the C rules
    // (Qt's own texts follow QLocale, which this does not change).
    std::setlocale(LC_NUMERIC, "C");
    DesktopOptions options;
    try {
        options = parseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "stenwald: " << e.what() << std::endl;
        return 2;
    }
    // Declared after app and so destroyed before it, as widgets must not outlive QApplication.
    DesktopPlatform desktop(options, hooks.settings);
    desktop.start(hooks);
    const int status = app.exec();
    desktop.stop(hooks);
    return status;
}

}  // namespace sw
