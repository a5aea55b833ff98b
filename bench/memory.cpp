// Resident memory of the app on the headless backend with the real Qt graphics (budget:
// 120 MB after 200 distinct photos). Each benchmark should run in a process of its own
// (tools/bench does so), since resident memory belongs to the whole process:
//
//   bench_memory --benchmark_filter=AfterEveryScreen     every route of the visitor walk, zoom on
//   bench_memory --benchmark_filter=After200Photos       200 distinct photos shown one by one
//
// Counters: rss_mb (resident now), peak_mb (the process's peak), cache_mb (decoded pictures).
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "bench_main.hpp"
#include "walk.hpp"

namespace {

using namespace walk;

// VmRSS or VmHWM of /proc/self/status in MB (10^6 bytes).
double procStatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) * 1024 / 1e6;
    return 0;
}

void report(benchmark::State& state, sw::Driver& driver) {
    auto* graphics = dynamic_cast<sw::QtGraphics*>(driver.platform().graphics);
    state.counters["rss_mb"] = procStatusMb("VmRSS");
    state.counters["peak_mb"] = procStatusMb("VmHWM");
    state.counters["cache_mb"] = graphics ? double(graphics->cacheBytesUsed()) / 1e6 : 0;
}

void AfterEveryScreen(benchmark::State& state) {
    for (auto _ : state) {
        Visitor visitor(kEffects[1]);
        for (const Route& route : routes()) {
            if (!visitor.walk(route.before) || !visitor.walk({route.step})) {
                state.SkipWithError(("the walk failed at " + visitor.driver().screen()).c_str());
                return;
            }
            visitor.home();
            const auto& b = route.before;
            if (std::any_of(b.begin(), b.end(), [](const Step& s) { return s.action == "panel"; }))
                visitor.closePanel();
        }
        report(state, visitor.driver());
    }
}
BENCHMARK(AfterEveryScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 distinct JPEG photos of the resources (the gallery photos first, then the practical
// pages', the tour pictures and the panorama tiles), each shown as the photo viewer shows
// one: over the screen, fitted under a header of 9 % of the height, for a few frames.
void After200Photos(benchmark::State& state) {
    for (auto _ : state) {
        Visitor visitor(kEffects[0]);
        auto& h = visitor.driver().headless();
        const QString res = QString::fromStdString(h.resourcesDir());
        std::vector<std::string> photos;
        auto add = [&](const QString& folder, const QString& pattern) {
            for (const QString& f : QDir(res + "/" + folder).entryList({pattern}, QDir::Files, QDir::Name))
                if (photos.size() < 200) photos.push_back((folder + "/" + f).toStdString());
        };
        add("galeria", "???.jpg");
        add("praktyczne", "*.jpg");
        add("galeria", "*_z.jpg");
        add("galeria/panoramy", "*.jpg");
        if (photos.size() < 200) {
            state.SkipWithError("fewer than 200 photos in the resources");
            return;
        }
        const double W = h.stage().contentWidth(), H = h.stage().contentHeight(), top = 0.09 * H;
        sw::ImagePtr shown;
        for (const std::string& path : photos) {
            auto photo = sw::Image::create(path);
            const double s = std::min(W / photo->width(), (H - top) / photo->height());
            photo->xScale = photo->yScale = s;
            photo->x = W / 2;
            photo->y = top + (H - top) / 2;
            h.stage().root().insert(photo);
            if (shown) shown->removeSelf();
            shown = photo;
            for (int i = 0; i < 3; ++i) visitor.frame();
        }
        report(state, visitor.driver());
    }
}
BENCHMARK(After200Photos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::runWithQt(argc, argv); }
