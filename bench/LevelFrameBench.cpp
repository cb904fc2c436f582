#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "Statistics.h"
#include "app/Game.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

// One windowed frame of a level scene at 1280x720 at each graphics quality level (0 low,
// 1 medium, 2 high), split into game logic, physics and drawing (everything after the
// engine step: 3D, canvases, GUI, swap). Under Xvfb the drawing is Mesa's software renderer.
void levelFrame(benchmark::State& state, const char* scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    engine::Engine engine;
    prepareEngine(engine, SNIPER_BENCH_ASSETS);
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine.setGraphicsQuality(static_cast<engine::GraphicsQuality>(state.range(0)));
    engine.scenes().load(scene);
    engine::DesktopBackend window(engine, {1280, 720, false, {}, {}});
    for (int i = 0; i < 30; ++i) window.frame(1.0f / 60.0f);

    double logic = 0.0, physics = 0.0, drawing = 0.0, whole = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.frame(1.0f / 60.0f);
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const engine::FrameProfile& frame = engine.lastFrame();
        physics += frame.physicsSeconds;
        logic += frame.stepSeconds - frame.physicsSeconds;
        drawing += total - frame.stepSeconds;
        whole += total;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = 1000.0 * whole / frames;
    state.counters["logic_ms"] = 1000.0 * logic / frames;
    state.counters["physics_ms"] = 1000.0 * physics / frames;
    state.counters["drawing_ms"] = 1000.0 * drawing / frames;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RooftopFrameAtQuality_1280x720(benchmark::State& state) {
    levelFrame(state, "Kill 2 Gangster On RoofTop");
}

// The street at its evening light, with its traffic and more lit windows.
void BM_StreetFrameAtQuality_1280x720(benchmark::State& state) {
    levelFrame(state, "Save Woman Before Get Killed");
}

}  // namespace

BENCHMARK(BM_RooftopFrameAtQuality_1280x720)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->ComputeStatistics("min", lowest);
BENCHMARK(BM_StreetFrameAtQuality_1280x720)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->ComputeStatistics("min", lowest);
