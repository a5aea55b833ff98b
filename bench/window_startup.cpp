// Whole-process start-up of the desktop app in a real window on a private Xvfb display, from
// launching the executable (medians of 11 launches): to the end of its first paint (the
// benchmark's time, counter first_paint_ms), to the end of the first paint that shows the menu
// (first_menu_frame_ms) and to the end of the first paint with the menu fully shown, its
// transition over (menu_shown_ms). Every outside service points at a closed loopback port.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A display's socket and lock files (built with QString: GCC 12 warns falsely on the
// std::string form, -Wrestrict).
bool displayTaken(int n) {
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(n), lock = QString("/tmp/.X%1-lock").arg(n);
    return fs::exists(socket.toStdString()) || fs::exists(lock.toStdString());
}

std::string gBinary;
std::string gDisplay;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The app's lines as they arrive, each with its time since the launch: "Frame: N drawn D ..."
// after every paint (--trace-frames) and "Screen: NAME" at the frame where a screen became
// current, at the end of its transition (--trace-screens).
void startUp(benchmark::State& state, const char* settings) {
    if (gDisplay.empty()) {
        state.SkipWithError("no Xvfb display");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(gDisplay));
    env.insert("QT_QPA_PLATFORM", "xcb");
    std::vector<double> firstPaint, firstMenu, menuShown;
    for (auto _ : state) {
        QTemporaryDir docs;  // a first launch: no settings file unless the case writes one
        if (settings) std::ofstream(fs::path(docs.path().toStdString()) / "ustawienia.json") << settings;
        QProcess app;
        app.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        app.start(QString::fromStdString(gBinary),
                  {"--documents", docs.path(), "--trace-screens", "--trace-frames", "--config",
                   "weather.apiBase=http://127.0.0.1:9", "--config", "weather.iconBase=http://127.0.0.1:9",
                   "--config", "connectivity.host=127.0.0.1"});
        double paint = -1, menu = -1, shown = -1;
        bool current = false;
        std::string pending;
        while (shown < 0 && timer.elapsed() < 20000 && app.state() != QProcess::NotRunning) {
            app.waitForReadyRead(2);
            pending += app.readAllStandardOutput().toStdString();
            const double now = timer.nsecsElapsed() / 1e6;
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                const std::string line = pending.substr(0, nl);
                if (line == "Screen: menu") current = true;
                if (line.rfind("Frame: ", 0) != 0) continue;
                int frame = 0, drawn = 0;
                std::sscanf(line.c_str(), "Frame: %d drawn %d", &frame, &drawn);
                if (paint < 0) paint = now;
                if (menu < 0 && drawn > 0) menu = now;
                if (shown < 0 && current) shown = now;
            }
        }
        state.SetIterationTime(std::max(0.0, paint) / 1e3);
        if (shown < 0) state.SkipWithError("the menu was not shown");
        firstPaint.push_back(paint);
        firstMenu.push_back(menu);
        menuShown.push_back(shown);
        app.terminate();
        if (!app.waitForFinished(5000)) app.kill(), app.waitForFinished(2000);
    }
    state.counters["first_paint_ms"] = median(firstPaint);
    state.counters["first_menu_frame_ms"] = median(firstMenu);
    state.counters["menu_shown_ms"] = median(menuShown);
}

// A first launch: no settings file, so the default 400 ms zoom brings the menu in.
void WindowFirstLaunch(benchmark::State& state) { startUp(state, nullptr); }
BENCHMARK(WindowFirstLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

// Transitions off (a saved setting).
void WindowStartAnimationOff(benchmark::State& state) {
    startUp(state, R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})");
}
BENCHMARK(WindowStartAnimationOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The app beside this benchmark's build folder.
    const fs::path here = fs::path(QCoreApplication::applicationDirPath().toStdString());
    gBinary = (here / ".." / "src" / "stenwald").lexically_normal().string();

    pid_t xvfb = -1;
    for (int n = 160; n < 200 && gDisplay.empty(); ++n) {
        if (displayTaken(n)) continue;
        const std::string display = QString(":%1").arg(n).toStdString();
        xvfb = fork();
        if (xvfb == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && gDisplay.empty(); ++i, QThread::msleep(50)) {
            if (fs::exists(QString("/tmp/.X11-unix/X%1").arg(n).toStdString())) gDisplay = display;
            int status = 0;
            if (waitpid(xvfb, &status, WNOHANG) == xvfb) break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        int status = 0;
        waitpid(xvfb, &status, 0);
    }
    return 0;
}
