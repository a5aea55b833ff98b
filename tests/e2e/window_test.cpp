// The real window on a display of the test's own (Xvfb): the built app is started on it, a
// mouse click on the first tile of the menu (the centre) opens the centre's home screen, and
// Escape (the back key) goes back. The clicks and keys are real input through the X server
// (XTEST); screenshots of the window are compared with the headless app's pictures of the
// same screens and kept beside the tests (e2e-window-*.png) for a person to look at.
#include <dlfcn.h>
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
#include "platform/headless/driver.hpp"

namespace {

namespace fs = std::filesystem;

// An Xvfb server on the first free display number from 90.
class Xvfb {
public:
    Xvfb() {
        for (int n = 90; n < 160; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) return;
            pid_ = pid;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < until) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    display_ = display;
                    return;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {  // lost a race for the number
                    pid_ = -1;
                    break;
                }
                QThread::msleep(50);
            }
            if (!display_.empty()) return;
            stop();
        }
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
        if (open_ && close_ && sync_ && keycode_ && motion_ && button_ && key_ && root_ && getImage_)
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
    void pressEscape() {
        const unsigned code = keycode_(dpy_, 0xff1b);  // XK_Escape
        key_(dpy_, code, 1, 0);
        sync_(dpy_, 0);
        QThread::msleep(40);
        key_(dpy_, code, 0, 0);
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
    QImage menuPicture, sitePicture;
    QPointF tileCentre;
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

    out.clear();
    input.pressEscape();
    EXPECT_TRUE(waitForLine(app, out, "Screen: menu", 10000)) << out;

    app.terminate();
    if (!app.waitForFinished(5000)) {
        app.kill();
        app.waitForFinished(2000);
    }
}

}  // namespace
