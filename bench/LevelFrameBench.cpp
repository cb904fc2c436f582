#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "app/Game.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

// One windowed frame of the rooftop level at 1280x720, split into game logic,
// physics and drawing (everything after the engine step: 3D, canvases, GUI,
// swap). Under Xvfb the drawing is Mesa's software renderer.
void BM_RooftopFrame_1280x720(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    engine::Engine engine;
    prepareEngine(engine, SNIPER_BENCH_ASSETS);
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    engine::DesktopBackend window(engine, {1280, 720, false, {}});
    for (int i = 0; i < 30; ++i) window.frame(1.0f / 60.0f);

    double logic = 0.0, physics = 0.0, drawing = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.frame(1.0f / 60.0f);
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const engine::FrameProfile& frame = engine.lastFrame();
        physics += frame.physicsSeconds;
        logic += frame.stepSeconds - frame.physicsSeconds;
        drawing += total - frame.stepSeconds;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["logic_ms"] = 1000.0 * logic / frames;
    state.counters["physics_ms"] = 1000.0 * physics / frames;
    state.counters["drawing_ms"] = 1000.0 * drawing / frames;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RooftopFrame_1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
