#pragma once
// The main of the benchmarks that need Qt's graphics: a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM names another), then Google Benchmark's run. `add`
// registers more benchmarks once the application exists (the screens' list needs it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <functional>

namespace bench {

inline int runWithQt(int argc, char** argv, const std::function<void()>& add = {}) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (add) add();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
