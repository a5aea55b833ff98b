// Whole-process start-up of the desktop app in a real window: from launching the executable
// to its first frame of the menu (the frame at which --trace-screens prints "Screen: menu"),
// on a private Xvfb display. Every outside service points at a closed loopback port.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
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

void WindowStartToFirstMenuFrame(benchmark::State& state) {
    if (gDisplay.empty()) {
        state.SkipWithError("no Xvfb display");
        return;
    }
    QTemporaryDir docs;
    std::ofstream(fs::path(docs.path().toStdString()) / "ustawienia.json")
        << R"({"language":"pl","AnimationTime":0,"AnimationType":"zoomInOutFade"})";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(gDisplay));
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        app.start(
            QString::fromStdString(gBinary),
            {"--documents", docs.path(), "--trace-screens", "--config", "weather.apiBase=http://127.0.0.1:9",
             "--config", "weather.iconBase=http://127.0.0.1:9", "--config", "connectivity.host=127.0.0.1"});
        std::string out;
        while (out.find("Screen: menu") == std::string::npos && timer.elapsed() < 20000 &&
               app.state() != QProcess::NotRunning) {
            app.waitForReadyRead(5);
            out += app.readAllStandardOutput().toStdString();
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (out.find("Screen: menu") == std::string::npos) state.SkipWithError("the menu was not shown");
        app.terminate();
        if (!app.waitForFinished(5000)) app.kill(), app.waitForFinished(2000);
    }
}
BENCHMARK(WindowStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
