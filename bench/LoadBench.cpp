#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/CacheFolder.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kScenes[] = {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"};

double seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// A level loaded into a fresh engine, as a run of the game loads its first scene: the time from the
// request to the end of its first played frame, and the longest frame on the way (that first frame
// included). Argument 0 is the scene, 1 whether the load is staged (the game's way) or done inside one
// frame (the engine's default, the baseline), 2 whether the navigation mesh is cached or, as on a first
// start, built (the cached meshes are emptied before each load; the next run of the game makes them
// again). In a window each frame is drawn and swapped; under Xvfb the drawing is Mesa's software renderer,
// and each load gets a new window, as a run of the game does.
void measureLoad(benchmark::State& state, bool inWindow) {
    if (inWindow && !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    const char* scene = kScenes[state.range(0)];
    const bool staged = state.range(1) != 0;
    const bool cached = state.range(2) != 0;
    const std::filesystem::path meshes = engine::CacheFolder("navigation").path();
    double longest = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        if (!cached && !meshes.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(meshes, ignored);
        }
        engine::Engine engine;
        prepareEngine(engine, SNIPER_BENCH_ASSETS);
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        engine.scenes().setStaged(staged);
        std::unique_ptr<engine::DesktopBackend> window;
        if (inWindow) window = std::make_unique<engine::DesktopBackend>(engine, engine::DesktopOptions{});
        const auto requested = Clock::now();
        engine.scenes().load(scene);
        do {
            const auto start = Clock::now();
            if (window)
                window->frame(kFrame);
            else
                engine.step(kFrame);
            longest = std::max(longest, seconds(Clock::now() - start));
            ++frames;
        } while (!engine.scenes().loading().done);
        state.SetIterationTime(seconds(Clock::now() - requested));
    }
    state.SetLabel(std::string(scene) + (staged ? ", staged" : ", in one frame") +
                   (cached ? "" : ", navigation built"));
    state.counters["longest_frame_ms"] = 1000.0 * longest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

void BM_LoadHeadless(benchmark::State& state) { measureLoad(state, false); }
void BM_LoadWindow(benchmark::State& state) { measureLoad(state, true); }

}  // namespace

BENCHMARK(BM_LoadHeadless)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->ArgNames({"scene", "staged", "navcached"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK(BM_LoadWindow)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->ArgNames({"scene", "staged", "navcached"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
