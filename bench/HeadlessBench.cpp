#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "Statistics.h"
#include "app/Game.h"
#include "app/PlayerBot.h"
#include "level/LevelManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLongestPlay = 600.0;  // game seconds; a level that has not ended by then is a failure

struct Play {
    double firstFrameSeconds = 0.0;  // wall time from the start of the run to the end of its first frame
    double playedGameSeconds = 0.0;  // unscaled game time from the first frame to the result screen
    double playedWallSeconds = 0.0;
    bool ended = false;
};

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Out of line so that a profiler can collect the played span alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*playToResult*').
[[gnu::noinline]] void playToResult(engine::Engine& engine, double firstGameSecond) {
    while (!LevelManager::LevelEnd && engine.time().unscaledTime() - firstGameSecond < kLongestPlay)
        engine.step(engine::HeadlessBackend::kFrameSeconds);
}

// One headless run as the game makes it, from an engine not yet built to the first result panel, at the
// headless backend's fixed frame time.
Play playLevel(const char* scene, bool withBot) {
    engine::ClassWideState::resetAll();
    const auto start = Clock::now();
    engine::Engine engine;
    prepareEngine(engine, SNIPER_BENCH_ASSETS);
    engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    engine.random().seed(1);
    engine.scenes().load(scene);
    std::optional<PlayerBot> bot;
    if (withBot) bot.emplace(engine);
    engine.step(engine::HeadlessBackend::kFrameSeconds);
    Play play;
    play.firstFrameSeconds = since(start);
    const double firstGameSecond = engine.time().unscaledTime();
    const auto firstFrameEnd = Clock::now();
    playToResult(engine, firstGameSecond);
    play.playedWallSeconds = since(firstFrameEnd);
    play.playedGameSeconds = engine.time().unscaledTime() - firstGameSecond;
    play.ended = LevelManager::LevelEnd;
    return play;
}

// Game seconds per wall second over the played span of a level (x_real_time), the played game seconds,
// and the start of the run to its first frame in milliseconds, each the mean of the runs.
void headlessLevel(benchmark::State& state, const char* scene, bool withBot) {
    std::vector<Play> plays;
    for (auto _ : state) {
        plays.push_back(playLevel(scene, withBot));
        if (!plays.back().ended) {
            state.SkipWithError("the level showed no result screen");
            return;
        }
    }
    double game = 0.0, wall = 0.0, firstFrame = 0.0;
    for (const Play& play : plays) {
        game += play.playedGameSeconds;
        wall += play.playedWallSeconds;
        firstFrame += play.firstFrameSeconds;
    }
    const auto runs = static_cast<double>(plays.size());
    state.counters["x_real_time"] = game / wall;
    state.counters["game_s"] = game / runs;
    state.counters["first_frame_ms"] = 1000.0 * firstFrame / runs;
}

void BM_HeadlessRooftopBot(benchmark::State& state) {
    headlessLevel(state, "Kill 2 Gangster On RoofTop", true);
}
void BM_HeadlessRooftopIdle(benchmark::State& state) {
    headlessLevel(state, "Kill 2 Gangster On RoofTop", false);
}
void BM_HeadlessStreetBot(benchmark::State& state) {
    headlessLevel(state, "Save Woman Before Get Killed", true);
}
void BM_HeadlessStreetIdle(benchmark::State& state) {
    headlessLevel(state, "Save Woman Before Get Killed", false);
}

// Run with --benchmark_repetitions=N for the min and median of each figure.
void settings(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", lowest);
}

}  // namespace

BENCHMARK(BM_HeadlessRooftopBot)->Apply(settings);
BENCHMARK(BM_HeadlessRooftopIdle)->Apply(settings);
BENCHMARK(BM_HeadlessStreetBot)->Apply(settings);
BENCHMARK(BM_HeadlessStreetIdle)->Apply(settings);
