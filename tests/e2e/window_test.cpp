// The real window on a display of the test's own (Xvfb): the built app is started on it, a
// mouse click on the first tile of the menu (the centre) opens the centre's home screen, and
// Escape (the back key) goes back; the wheel scrolls a site's description; a resized window
// keeps the phone's aspect (letterboxed); alerts are centred, modal and readable without a
// window manager; a page scrolls under a drag with momentum and a tap follows its link.
// The clicks, drags, wheel turns and keys are real input through the X server
// (XTEST); screenshots of the window are compared with the headless app's pictures of the
// same screens and kept beside the tests (e2e-window-*.png) for a person to look at.
#include <dlfcn.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/start.hpp"
#include "platform/display.hpp"
#include "platform/headless/driver.hpp"

namespace {

namespace fs = std::filesystem;

// An Xvfb server on a free display number that the server picks itself (-displayfd), so that
// tests starting servers at the same time never share one.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return;
        }
        pid_ = pid;
        // The server writes its display number and a newline once it accepts connections.
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            if (poll(&wait, 1, 100) <= 0) continue;
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, std::size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos || number.size() < 2) {
            stop();
            return;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~Xvfb() { stop(); }
    const std::string& display() const { return display_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string display_;
};

// Real pointer and key input through the X server's XTEST extension (libX11 and libXtst are
// loaded at run time, so the test needs no X development headers).
class XInput {
public:
    explicit XInput(const std::string& display) {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
        keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
        motion_ = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst_, "XTestFakeButtonEvent"));
        key_ =
            reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        root_ = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
        getImage_ = reinterpret_cast<Image* (*)(void*, unsigned long, int, int, unsigned, unsigned,
                                                unsigned long, int)>(dlsym(x11_, "XGetImage"));
        resize_ = reinterpret_cast<int (*)(void*, unsigned long, unsigned, unsigned)>(dlsym(x11_, "XResizeWindow"));
        if (open_ && close_ && sync_ && keycode_ && motion_ && button_ && key_ && root_ && getImage_ && resize_)
            dpy_ = open_(display.c_str());
    }
    ~XInput() {
        if (dpy_) close_(dpy_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    bool ok() const { return dpy_ != nullptr; }
    void click(int x, int y) {
        motion_(dpy_, -1, x, y, 0);
        sync_(dpy_, 0);
        QThread::msleep(30);
        button_(dpy_, 1, 1, 0);
        sync_(dpy_, 0);
        QThread::msleep(60);
        button_(dpy_, 1, 0, 0);
        sync_(dpy_, 0);
    }
    void pressEscape() { pressKey(0xff1b); }  // XK_Escape
    void pressKey(unsigned long keysym) {
        const unsigned code = keycode_(dpy_, keysym);
        key_(dpy_, code, 1, 0);
        sync_(dpy_, 0);
        QThread::msleep(40);
        key_(dpy_, code, 0, 0);
        sync_(dpy_, 0);
    }
    void moveTo(int x, int y) {
        motion_(dpy_, -1, x, y, 0);
        sync_(dpy_, 0);
    }
    // The left button pressed at one point, moved in steps of 10 ms to another, released.
    void drag(QPoint from, QPoint to, int ms) {
        moveTo(from.x(), from.y());
        QThread::msleep(30);
        button_(dpy_, 1, 1, 0);
        sync_(dpy_, 0);
        const int steps = std::max(1, ms / 10);
        for (int i = 1; i <= steps; ++i) {
            QThread::msleep(10);
            moveTo(from.x() + (to.x() - from.x()) * i / steps, from.y() + (to.y() - from.y()) * i / steps);
        }
        button_(dpy_, 1, 0, 0);
        sync_(dpy_, 0);
    }
    // Notches of the wheel at a point: positive turns it forward (X button 4), negative back (5).
    void wheel(int x, int y, int notches) {
        moveTo(x, y);
        QThread::msleep(30);
        for (int i = 0; i < std::abs(notches); ++i) {
            button_(dpy_, notches > 0 ? 4 : 5, 1, 0);
            button_(dpy_, notches > 0 ? 4 : 5, 0, 0);
            sync_(dpy_, 0);
            QThread::msleep(30);
        }
    }
    // Resizes a top-level window (no window manager: the server does as asked).
    void resize(unsigned long window, QSize size) {
        resize_(dpy_, window, unsigned(size.width()), unsigned(size.height()));
        sync_(dpy_, 0);
    }

    // The screen's pixels in an area (XGetImage of the root window, 32-bit true colour).
    QImage grab(QRect area) {
        Image* image = getImage_(dpy_, root_(dpy_), area.x(), area.y(), unsigned(area.width()),
                                 unsigned(area.height()), ~0UL, 2 /* ZPixmap */);
        if (!image) return {};
        QImage out;
        if (image->bits_per_pixel == 32 && image->byte_order == 0 /* LSBFirst */) {
            out = QImage(area.size(), QImage::Format_RGB32);
            for (int y = 0; y < area.height(); ++y)
                std::memcpy(out.scanLine(y), image->data + y * image->bytes_per_line,
                            std::size_t(area.width()) * 4);
        }
        image->f.destroy_image(image);
        return out;
    }

private:
    // The leading members of Xlib's XImage (a stable ABI), enough to read a ZPixmap.
    struct Image {
        int width, height, xoffset, format;
        char* data;
        int byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, depth, bytes_per_line, bits_per_pixel;
        unsigned long red_mask, green_mask, blue_mask;
        char* obdata;
        struct {
            void* create_image;
            int (*destroy_image)(Image*);
            void *get_pixel, *put_pixel, *sub_image, *add_pixel;
        } f;
    };
    unsigned long (*root_)(void*) = nullptr;
    Image* (*getImage_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* dpy_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
    int (*resize_)(void*, unsigned long, unsigned, unsigned) = nullptr;
};

// Reads the app's standard output until a line holds text.
bool waitForLine(QProcess& app, std::string& seen, const std::string& text, int limitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (seen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until || app.state() != QProcess::Running) return false;
        app.waitForReadyRead(100);
        seen += app.readAllStandardOutput().toStdString();
    }
    return true;
}

// The window's position on the screen (no window manager: its client area is all of it);
// without xwininfo, where X puts a window that asks for no place: the top-left corner.
std::optional<QPoint> windowOrigin(const std::string& display) {
    if (QStandardPaths::findExecutable("xwininfo").isEmpty()) return QPoint(0, 0);
    QProcess info;
    info.start("xwininfo", {"-display", QString::fromStdString(display), "-name", "Stenwald"});
    if (!info.waitForFinished(5000)) return std::nullopt;
    const QString out = info.readAllStandardOutput();
    const auto x = QRegularExpression("Absolute upper-left X:\\s+(-?\\d+)").match(out);
    const auto y = QRegularExpression("Absolute upper-left Y:\\s+(-?\\d+)").match(out);
    if (!x.hasMatch() || !y.hasMatch()) return std::nullopt;
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

QImage screenshot(XInput& input, QRect area, const QString& file) {
    QImage shot = input.grab(area);
    if (!shot.isNull()) shot.save(file);
    return shot;
}

// Mean absolute difference of two equally sized pictures over their top 85% (the weather
// box at the bottom of the menu depends on the network), from 0 to 255.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    long n = 0;
    const int rows = a.height() * 85 / 100;
    for (int y = 0; y < rows; y += 2) {
        for (int x = 0; x < a.width(); x += 2) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            n += 3;
        }
    }
    return n ? sum / n : 255;
}

const char* kSettings = R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";

TEST(RealWindow, ClickOnTheCentreTileOpensItsHomeScreenAndEscapeGoesBack) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    const QSize window(450, 800);

    // What the two screens look like, and where the centre's tile is, from the headless app.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QImage menuPicture, sitePicture, scrolledPicture;
    QPointF tileCentre, descriptionCentre;
    {
        sw::Driver driver(stenwald::appHooks());
        driver.put("ustawienia.json", kSettings);
        driver.online(false);
        driver.start();
        driver.wait(1000);
        ASSERT_EQ(driver.screen(), "menu");
        sw::DisplayObject* tile = driver.find("name:tile.geoCentrum");
        ASSERT_NE(tile, nullptr);
        const sw::Bounds b = tile->contentBounds();
        tileCentre = QPointF((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        driver.shot(work.filePath("menu.png").toStdString());
        driver.tap("name:tile.geoCentrum");
        driver.wait(1000);
        ASSERT_EQ(driver.screen(), "geoObiekt");
        driver.shot(work.filePath("site.png").toStdString());
        // Three notches of the wheel over the site's description scroll it by 300 units.
        sw::DisplayObject* description = driver.find("name:obiekt.description");
        ASSERT_NE(description, nullptr);
        const sw::Bounds d = description->contentBounds();
        descriptionCentre = QPointF((d.left + d.right) / 2, (d.top + d.bottom) / 2);
        driver.wheel(descriptionCentre.x(), descriptionCentre.y(), 0, -3 * sw::kWheelNotch);
        driver.wait(500);
        driver.shot(work.filePath("scrolled.png").toStdString());
        scrolledPicture = QImage(work.filePath("scrolled.png"))
                              .scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
        menuPicture = QImage(work.filePath("menu.png"))
                          .scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
        sitePicture = QImage(work.filePath("site.png"))
                          .scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
    }

    Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "could not start Xvfb";
    XInput input(xvfb.display());
    if (!input.ok()) GTEST_SKIP() << "libX11/libXtst could not be loaded or the display opened";

    const QString documents = work.filePath("documents");
    QDir().mkpath(documents);
    std::ofstream(fs::path(documents.toStdString()) / "ustawienia.json") << kSettings;

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(xvfb.display()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", work.path());
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    // Every outside service points at a closed loopback port: nothing leaves the machine.
    app.start(STENWALD_BINARY,
              {"--size", "450x800", "--documents", documents, "--trace-screens", "--config",
               "weather.apiBase=http://127.0.0.1:9", "--config", "weather.iconBase=http://127.0.0.1:9",
               "--config", "connectivity.host=127.0.0.1", "--config", "connectivity.port=9"});
    ASSERT_TRUE(app.waitForStarted(10000));
    std::string out;
    ASSERT_TRUE(waitForLine(app, out, "Screen: menu", 20000))
        << out << app.readAllStandardError().toStdString();

    std::optional<QPoint> origin;
    for (int i = 0; i < 50 && !origin; ++i, QThread::msleep(100)) origin = windowOrigin(xvfb.display());
    ASSERT_TRUE(origin.has_value()) << "the window did not appear";
    QThread::msleep(800);  // a few frames
    const QRect area(*origin, window);

    const QImage before = screenshot(input, area, QDir::current().filePath("e2e-window-menu.png"));
    ASSERT_FALSE(before.isNull()) << "screenshot failed";
    EXPECT_LT(difference(before, menuPicture), difference(before, sitePicture));
    EXPECT_LT(difference(before, menuPicture), 20.0)
        << "the window does not show the menu as the headless app draws it";

    // The click lands where a visitor sees the tile: content units stretched to the window.
    const QPoint click(origin->x() + int(tileCentre.x() * window.width() / 720.0),
                       origin->y() + int(tileCentre.y() * window.height() / 1280.0));
    input.click(click.x(), click.y());
    ASSERT_TRUE(waitForLine(app, out, "Screen: geoObiekt", 10000)) << out;
    QThread::msleep(800);
    const QImage after = screenshot(input, area, QDir::current().filePath("e2e-window-site.png"));
    ASSERT_FALSE(after.isNull());
    EXPECT_LT(difference(after, sitePicture), difference(after, menuPicture));
    EXPECT_LT(difference(after, sitePicture), 20.0);

    // The mouse wheel scrolls the description under the pointer as the headless app's does.
    input.wheel(origin->x() + int(descriptionCentre.x() * window.width() / 720.0),
                origin->y() + int(descriptionCentre.y() * window.height() / 1280.0), -3);
    QThread::msleep(800);
    const QImage wheeled = screenshot(input, area, QDir::current().filePath("e2e-window-site-wheel.png"));
    ASSERT_FALSE(wheeled.isNull());
    EXPECT_LT(difference(wheeled, scrolledPicture), difference(wheeled, sitePicture))
        << "the wheel did not scroll the description";
    EXPECT_LT(difference(wheeled, scrolledPicture), 20.0);

    out.clear();
    input.pressEscape();
    EXPECT_TRUE(waitForLine(app, out, "Screen: menu", 10000)) << out;

    app.terminate();
    if (!app.waitForFinished(5000)) {
        app.kill();
        app.waitForFinished(2000);
    }
}

// The built app in a window on a display of the test's own: a documents folder with the
// settings, every outside service pointed at a closed loopback port.
class RealApp {
public:
    RealApp(const std::string& display, const QString& work, QStringList extra = {}) {
        const QString documents = work + "/documents";
        QDir().mkpath(documents);
        std::ofstream(fs::path(documents.toStdString()) / "ustawienia.json") << kSettings;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_RUNTIME_DIR", work);
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::SeparateChannels);
        app_.start(STENWALD_BINARY, QStringList{"--size", "450x800", "--documents", documents, "--trace-screens",
                                                "--config", "weather.apiBase=http://127.0.0.1:9", "--config",
                                                "weather.iconBase=http://127.0.0.1:9", "--config",
                                                "connectivity.host=127.0.0.1", "--config", "connectivity.port=9"} +
                                        extra);
        app_.waitForStarted(10000);
    }
    ~RealApp() {
        app_.terminate();
        if (!app_.waitForFinished(5000)) {
            app_.kill();
            app_.waitForFinished(2000);
        }
    }
    bool waitFor(const std::string& text, int ms = 10000) { return waitForLine(app_, out_, text, ms); }
    void clearOutput() { out_.clear(); }
    std::string output() { return out_ + app_.readAllStandardError().toStdString(); }
    bool running() const { return app_.state() == QProcess::Running; }

private:
    QProcess app_;
    std::string out_;
};

struct TopWindow {
    unsigned long id = 0;
    QRect geometry;
};

// The top-level windows named Stenwald (the app's window and its alerts), from xwininfo.
std::vector<TopWindow> stenwaldWindows(const std::string& display) {
    std::vector<TopWindow> out;
    QProcess info;
    info.start("xwininfo", {"-display", QString::fromStdString(display), "-root", "-tree"});
    if (!info.waitForFinished(5000)) return out;
    static const QRegularExpression line(R"re((0x[0-9a-f]+) "Stenwald": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))re");
    for (auto it = line.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).toULong(nullptr, 16),
                       QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt())});
    }
    return out;
}

// Waits for the app's window to appear; its geometry (none when it did not).
std::optional<TopWindow> mainWindow(const std::string& display, QSize size) {
    for (int i = 0; i < 50; ++i, QThread::msleep(100))
        for (const TopWindow& w : stenwaldWindows(display))
            if (w.geometry.size() == size) return w;
    return std::nullopt;
}

// Share of the pixels of an area whose colour is within `slack` of c on every channel.
double shareOf(const QImage& image, QRect area, QColor c, int slack = 8) {
    long hits = 0, n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++n) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= slack && std::abs(p.green() - c.green()) <= slack &&
                std::abs(p.blue() - c.blue()) <= slack)
                ++hits;
        }
    return n ? double(hits) / double(n) : 0;
}

const QColor kBars(43, 45, 47);  // the letterbox bars

#define SKIP_WITHOUT_XVFB()                                                                    \
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty()) \
    GTEST_SKIP() << "Xvfb or xwininfo is not installed"

TEST(RealWindow, AResizedWindowKeepsThePhonesAspect) {
    SKIP_WITHOUT_XVFB();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The menu in both orientations, as the headless app draws it.
    QImage portrait, landscape;
    {
        sw::Driver driver(stenwald::appHooks());
        driver.put("ustawienia.json", kSettings);
        driver.online(false);
        driver.start();
        driver.wait(1000);
        driver.shot(work.filePath("portrait.png").toStdString());
        driver.size(1280, 720);
        driver.wait(1000);
        driver.shot(work.filePath("landscape.png").toStdString());
        portrait = QImage(work.filePath("portrait.png"));
        landscape = QImage(work.filePath("landscape.png"));
    }
    Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "could not start Xvfb";
    XInput input(xvfb.display());
    if (!input.ok()) GTEST_SKIP() << "libX11/libXtst could not be loaded or the display opened";
    RealApp app(xvfb.display(), work.path());
    ASSERT_TRUE(app.waitFor("Screen: menu", 20000)) << app.output();
    const auto window = mainWindow(xvfb.display(), QSize(450, 800));
    ASSERT_TRUE(window.has_value()) << "the window did not appear";

    // A person drags the window to other shapes: the screen keeps a phone's aspect, drawn as
    // large as fits and centred, with dark bars on the rest, in the orientation of the shape.
    struct Case {
        QSize size;
        QRect screen;  // in the window
        const QImage* picture;
        const char* file;
    };
    const Case cases[] = {
        {{700, 650}, {0, 128, 700, 394}, &landscape, "e2e-window-resized-700x650.png"},
        {{450, 900}, {0, 50, 450, 800}, &portrait, "e2e-window-resized-450x900.png"},
        {{700, 800}, {125, 0, 450, 800}, &portrait, "e2e-window-resized-700x800.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        input.resize(window->id, c.size);
        QThread::msleep(1500);
        const QImage shot = screenshot(input, QRect(window->geometry.topLeft(), c.size), QDir::current().filePath(c.file));
        ASSERT_FALSE(shot.isNull());
        // The bars: everything outside the screen's rectangle (a margin of 2 px for its edge).
        QRegion bars = QRegion(QRect(QPoint(0, 0), c.size)) - QRegion(c.screen.adjusted(-2, -2, 2, 2));
        for (const QRect& bar : bars) EXPECT_GT(shareOf(shot, bar, kBars), 0.99) << bar.x() << "," << bar.y();
        // The screen itself: the headless picture at one scale on both axes.
        const QImage expected = c.picture->scaled(c.screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(difference(shot.copy(c.screen), expected), 20.0) << "the screen is not drawn undistorted";
    }
}

TEST(RealWindow, AlertsAreCentredTitledModalAndReadable) {
    SKIP_WITHOUT_XVFB();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "could not start Xvfb";
    XInput input(xvfb.display());
    if (!input.ok()) GTEST_SKIP() << "libX11/libXtst could not be loaded or the display opened";
    RealApp app(xvfb.display(), work.path());
    ASSERT_TRUE(app.waitFor("Screen: menu", 20000)) << app.output();
    const auto window = mainWindow(xvfb.display(), QSize(450, 800));
    ASSERT_TRUE(window.has_value()) << "the window did not appear";
    QThread::msleep(500);

    // The back key on the menu asks whether to leave (the pointer over the window: without a
    // window manager the keyboard goes to the window under it).
    input.moveTo(window->geometry.center().x(), window->geometry.top() + 30);
    input.pressEscape();
    std::optional<TopWindow> alert;
    for (int i = 0; i < 30 && !alert; ++i, QThread::msleep(100))
        for (const TopWindow& w : stenwaldWindows(xvfb.display()))
            if (w.id != window->id) alert = w;
    ASSERT_TRUE(alert.has_value()) << "no alert (named with the app's name) appeared";
    QThread::msleep(300);
    const QRect box = alert->geometry;
    EXPECT_LE((box.center() - window->geometry.center()).manhattanLength(), 2) << "not centred on the window";
    EXPECT_GE(box.width(), window->geometry.width() / 2);
    const QImage shot = screenshot(input, window->geometry, QDir::current().filePath("e2e-window-alert.png"));
    ASSERT_FALSE(shot.isNull());
    const QRect inside = box.translated(-window->geometry.topLeft());
    // Readable: a dark border of its own, a light face, and dark text on it.
    EXPECT_GT(shareOf(shot, QRect(inside.left(), inside.top(), inside.width(), 1), kBars, 12), 0.95);
    EXPECT_GT(shareOf(shot, QRect(inside.left(), inside.top(), 1, inside.height()), kBars, 12), 0.95);
    const QRect face = inside.adjusted(4, 4, -4, -4);
    EXPECT_GT(shareOf(shot, face, QColor(244, 244, 244), 12), 0.5) << "no light face";
    EXPECT_GT(shareOf(shot, face, QColor(0, 0, 0), 60), 0.01) << "no dark text";

    // The keyboard answers it: Return presses the default button (the first: stay).
    input.pressKey(0xff0d);  // XK_Return
    bool gone = false;
    for (int i = 0; i < 30 && !gone; ++i, QThread::msleep(100)) gone = stenwaldWindows(xvfb.display()).size() == 1;
    EXPECT_TRUE(gone) << "the alert did not close";
    EXPECT_TRUE(app.running());

    // Window-modal: while it is open, a click on a tile beside it does nothing.
    input.moveTo(window->geometry.center().x(), window->geometry.top() + 30);
    input.pressEscape();
    bool open = false;
    for (int i = 0; i < 30 && !open; ++i, QThread::msleep(100)) open = stenwaldWindows(xvfb.display()).size() == 2;
    ASSERT_TRUE(open) << "the alert did not come again";
    app.clearOutput();
    input.click(window->geometry.left() + 225, window->geometry.top() + 740);
    EXPECT_FALSE(app.waitFor("Screen: ", 1500)) << "the window took a click past its alert";
}

// A resources folder for the page viewer's test: the shipped assets (linked), with the page
// about the park replaced by one made for measuring: a link to the help page at its top, a
// paragraph to drag on, then 80 coloured bands (red 200, green 3 i, blue 255 - 3 i) that tell
// how far the page has scrolled.
QString pageTestResources(const QString& work) {
    const fs::path root = fs::path(work.toStdString()) / "resources";
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(STENWALD_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "oStenwaldu" || name == "pomoc") continue;
        fs::create_symlink(entry.path(), root / name);
    }
    // The pages are real files inside the folder: the viewer opens none from outside it.
    fs::create_directories(root / "pomoc");
    fs::copy_file(fs::path(STENWALD_ASSETS_DIR) / "pomoc" / "index.html", root / "pomoc" / "index.html");
    fs::create_directories(root / "oStenwaldu");
    std::ofstream page(root / "oStenwaldu" / "stenwald.html");
    page << "<html><body style=\"margin:0; background:#ffffff\">"
            "<p style=\"font-size:40px; margin:8px\"><a href=\"../pomoc/index.html\">POMOC</a></p>"
            "<p style=\"font-size:28px; margin:8px\">Ten akapit jest do przeciagania palcem: przeciagniecie "
            "przesuwa strone, a nie zaznacza tekstu. Ten akapit jest do przeciagania palcem.</p>"
            "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">";
    for (int i = 0; i < 80; ++i)
        page << "<tr><td height=\"40\" bgcolor=\"" << QColor(200, 3 * i, 255 - 3 * i).name().toStdString()
             << "\">&nbsp;</td></tr>";
    page << "</table></body></html>";
    return QString::fromStdString(root.string());
}

// The bands' edges in a column of a screenshot: (band below the edge, y of the edge).
std::vector<std::pair<int, int>> bandEdges(const QImage& shot, int x) {
    auto band = [&](int y) -> int {
        const QColor p = shot.pixelColor(x, y);
        if (std::abs(p.red() - 200) > 6 || std::abs(p.green() + p.blue() - 255) > 8) return -1;
        return int(std::lround(p.green() / 3.0));
    };
    std::vector<std::pair<int, int>> edges;
    for (int y = 1; y < shot.height(); ++y) {
        const int above = band(y - 1), here = band(y);
        if (above >= 0 && here == above + 1) edges.emplace_back(here, y);
    }
    return edges;
}

// How far the page's bands have scrolled, in pixels: from the first edge in sight and the
// bands' height. None when no edge is in sight.
std::optional<double> bandOffset(const QImage& shot, int x, double bandHeight) {
    const auto edges = bandEdges(shot, x);
    if (edges.empty()) return std::nullopt;
    return edges.front().first * bandHeight - edges.front().second;
}

TEST(RealWindow, PageViewerScrollsUnderADragAndATapFollowsALink) {
    SKIP_WITHOUT_XVFB();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Where the panel's button, the page's row and the page itself are, from the headless app.
    QPointF button, row;
    double pageTop = 0;
    {
        sw::Driver driver(stenwald::appHooks());
        driver.put("ustawienia.json", kSettings);
        driver.online(false);
        driver.start();
        driver.wait(1000);
        auto centre = [&](const char* selector) {
            sw::DisplayObject* o = driver.find(selector);
            EXPECT_NE(o, nullptr) << selector;
            if (!o) return QPointF();
            const sw::Bounds b = o->contentBounds();
            return QPointF((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        };
        button = centre("name:menu.headerButton");
        driver.tap("name:menu.headerButton");
        driver.wait(1000);
        row = centre("name:menu.row.2");
        driver.tap("name:menu.row.2");
        driver.wait(1000);
        ASSERT_EQ(driver.screen(), "geoPrzegladarkaWWW");
        pageTop = driver.find("name:www.header")->contentBounds().bottom;
    }
    Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "could not start Xvfb";
    XInput input(xvfb.display());
    if (!input.ok()) GTEST_SKIP() << "libX11/libXtst could not be loaded or the display opened";
    RealApp app(xvfb.display(), work.path(), {"--resources", pageTestResources(work.path())});
    ASSERT_TRUE(app.waitFor("Screen: menu", 20000)) << app.output();
    const auto window = mainWindow(xvfb.display(), QSize(450, 800));
    ASSERT_TRUE(window.has_value()) << "the window did not appear";
    QThread::msleep(500);
    const double unit = 450.0 / 720.0;
    const QPoint origin = window->geometry.topLeft();
    auto at = [&](QPointF content) { return origin + (content * unit).toPoint(); };
    input.click(at(button).x(), at(button).y());
    QThread::msleep(1000);
    input.click(at(row).x(), at(row).y());
    ASSERT_TRUE(app.waitFor("Screen: geoPrzegladarkaWWW")) << app.output();
    QThread::msleep(1000);

    const int top = int(std::ceil(pageTop * unit)) + 1;
    const QRect page(origin.x(), origin.y() + top, 450, 800 - top);
    const QImage before = screenshot(input, page, QDir::current().filePath("e2e-window-page.png"));
    ASSERT_FALSE(before.isNull());
    // No desktop scroll bar: the bands run on to the page's margin at the right edge.
    int bandsAtEdge = 0, bandRows = 0;
    for (int y = 0; y < before.height(); ++y) {
        if (before.pixelColor(200, y).red() != 200) continue;
        ++bandRows;
        if (before.pixelColor(442, y) == before.pixelColor(200, y)) ++bandsAtEdge;
    }
    ASSERT_GT(bandRows, 100) << "the page's bands are not in sight";
    EXPECT_EQ(bandsAtEdge, bandRows) << "something (a scroll bar) covers the page's right edge";
    const auto edges = bandEdges(before, 200);
    ASSERT_GE(edges.size(), 3u);
    const double bandHeight = double(edges.back().second - edges.front().second) /
                              double(edges.back().first - edges.front().first);
    const auto start = bandOffset(before, 200, bandHeight);
    ASSERT_TRUE(start.has_value());

    // A press and drag up on the paragraph scrolls the page by about as much, selecting
    // nothing, and it carries on after the release.
    const QPoint from = origin + QPoint(225, top + 200);
    input.drag(from, from - QPoint(0, 150), 150);
    const QImage released = screenshot(input, page, QDir::current().filePath("e2e-window-page-dragged.png"));
    QThread::msleep(2500);
    const QImage later = screenshot(input, page, QDir::current().filePath("e2e-window-page-flung.png"));
    const auto atRelease = bandOffset(released, 200, bandHeight), atRest = bandOffset(later, 200, bandHeight);
    ASSERT_TRUE(atRelease.has_value() && atRest.has_value());
    EXPECT_GE(*atRelease - *start, 100) << "the drag did not scroll the page";
    EXPECT_GT(*atRest - *atRelease, 40) << "the page did not carry on after the release";
    EXPECT_LT(shareOf(released, released.rect(), QColor(48, 140, 198), 40), 0.001) << "the drag selected text";

    // Back to the top with the wheel, and a tap on the link opens the help page (its bands of
    // brown beside the tour icons).
    input.wheel(origin.x() + 225, origin.y() + 400, 40);
    QThread::msleep(800);
    input.click(origin.x() + 40, origin.y() + top + 30);
    QThread::msleep(1500);
    const QImage help = screenshot(input, page, QDir::current().filePath("e2e-window-page-link.png"));
    EXPECT_GT(shareOf(help, help.rect(), QColor(0x53, 0x31, 0x0a), 6), 0.02) << "the tap did not follow the link";
}

}  // namespace
