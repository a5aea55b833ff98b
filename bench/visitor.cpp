// A visitor's navigations, frame by frame, on the headless backend with the real Qt graphics
// at 720 x 1280: every navigation between the landed screens, on a first visit (a new app:
// empty picture cache) and on a later one (the same route walked once before), with the
// transitions off, the 400 ms zoom and the 400 ms flip.
//
// A frame is what the desktop does every 1/60 s: the loop advanced to the frame's time, then
// one paint. The first frame's time runs from the tap (the touch ends; the screen is built)
// to the end of its paint. Counters, in ms: first (tap to the end of the first frame),
// second (the next frame), worst_later (the worst frame after the first), paint_total (all
// frames of the transition and the first one after it).
//
//   bench_visitor [--benchmark_filter=zoom/cold] [--benchmark_repetitions=5]
//                                                    Visit/EFFECT/ROUTE/cold|warm
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "bench_main.hpp"
#include "walk.hpp"

namespace {

using namespace walk;

void visit(benchmark::State& state, const Effect& effect, const Route& route, bool warm) {
    std::vector<double> first, second, worst, total;
    for (auto _ : state) {
        state.PauseTiming();
        auto visitor = std::make_unique<Visitor>(effect);
        bool ok = true;
        if (warm) {  // the whole route once before
            ok = visitor->walk(route.before) && visitor->walk({route.step});
            visitor->home();
        }
        ok = ok && visitor->walk(route.before);
        if (!ok) {
            state.SkipWithError(
                ("the walk to the route's start failed at " + visitor->driver().screen()).c_str());
            break;
        }
        state.ResumeTiming();

        auto t = Clock::now();
        visitor->act(route.step);
        visitor->paint();
        const double f1 = msSince(t);
        double w = 0, sum = f1, f2 = 0;
        auto& screens = visitor->driver().headless().screens();
        for (int i = 0; i < 2 || screens.inTransition(); ++i) {
            t = Clock::now();
            visitor->frame();
            const double f = msSince(t);
            if (i == 0) f2 = f;
            w = std::max(w, f);
            sum += f;
        }
        state.PauseTiming();
        if (visitor->driver().screen() != route.step.screen)
            state.SkipWithError(("landed on " + visitor->driver().screen()).c_str());
        first.push_back(f1);
        second.push_back(f2);
        worst.push_back(w);
        total.push_back(sum);
        visitor.reset();
        state.ResumeTiming();
    }
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / double(v.size());
    };
    state.counters["first"] = mean(first);
    state.counters["second"] = mean(second);
    state.counters["worst_later"] = mean(worst);
    state.counters["paint_total"] = mean(total);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithQt(argc, argv, [] {
        for (const Effect& effect : kEffects)
            for (const Route& route : routes())
                for (bool warm : {false, true}) {
                    const std::string name =
                        std::string("Visit/") + effect.name + "/" + route.name + (warm ? "/warm" : "/cold");
                    benchmark::RegisterBenchmark(
                        name.c_str(),
                        [effect, route, warm](benchmark::State& state) { visit(state, effect, route, warm); })
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1)
                        ->ReportAggregatesOnly(true);
                }
    });
}
