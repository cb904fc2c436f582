#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDelayFrames = 30;

class Ticker : public engine::Component {
    SNIPER_COMPONENT(Ticker)

    void onUpdate() override { ++ticks; }

    long ticks = 0;
};

// One frame of the loop with N running components, each doing one trivial update.
void BM_EngineStep(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    engine::Engine world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < n; ++i) tickers.push_back(world.createObject("Ticker").addComponent<Ticker>());
    world.step(kFrame);  // past the first-frame start calls

    for (auto _ : state) world.step(kFrame);

    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineStep)->RangeMultiplier(10)->Range(100, 100000);

// A component that overrides no frame hook, like most renderers and colliders.
class Idle : public engine::Component {
    SNIPER_COMPONENT(Idle)
};

// The same frame of N tickers with 4,000 idle components beside them; the idle ones should cost close to
// nothing.
void BM_EngineStepMostlyIdle(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    constexpr int kIdle = 4000;
    engine::Engine world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kIdle; ++i) world.createObject("Idle").addComponent<Idle>();
    for (int i = 0; i < n; ++i) tickers.push_back(world.createObject("Ticker").addComponent<Ticker>());
    world.step(kFrame);

    for (auto _ : state) world.step(kFrame);

    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineStepMostlyIdle)->Arg(100)->Arg(1000);

// Baseline: the same N increments through a plain list of callables.
void BM_FunctionLoop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<long> ticks(n, 0);
    std::vector<std::function<void()>> calls;
    for (long& t : ticks) calls.emplace_back([&t] { ++t; });

    for (auto _ : state) {
        for (const auto& call : calls) call();
        benchmark::ClobberMemory();
    }

    benchmark::DoNotOptimize(ticks.front());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
}
BENCHMARK(BM_FunctionLoop)->RangeMultiplier(10)->Range(100, 100000);

// Schedules N delayed calls spread over 30 frames, then steps until every one has fired.
void BM_ScheduleAndFire(benchmark::State& state) {
    const auto n = static_cast<long>(state.range(0));
    engine::Engine world;
    Ticker& owner = *world.createObject("Owner").addComponent<Ticker>();
    world.step(kFrame);
    long fired = 0;

    for (auto _ : state) {
        const long target = fired + n;
        for (long i = 0; i < n; ++i)
            owner.invoke([&fired] { ++fired; }, static_cast<float>(i % kDelayFrames) * kFrame);
        while (fired < target) world.step(kFrame);
    }

    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleAndFire)->RangeMultiplier(10)->Range(100, 100000);

// Baseline: the same N calls made directly through a callable.
void BM_DirectCalls(benchmark::State& state) {
    const auto n = static_cast<long>(state.range(0));
    long fired = 0;
    const std::function<void()> call = [&fired] { ++fired; };

    for (auto _ : state) {
        for (long i = 0; i < n; ++i) call();
        benchmark::ClobberMemory();
    }

    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DirectCalls)->RangeMultiplier(10)->Range(100, 100000);

}  // namespace
