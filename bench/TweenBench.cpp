/*
 * Two benchmark cases run at the same object counts, so their item rates can be set side by side.
 * The first steps a whole engine whose objects are moved by tweens, so its time includes whatever
 * else a step does. The second computes the positions from a running time with no engine involved.
 * Both spread the durations over 1 to 7 seconds by index, so the objects do not all turn round
 * together.
 */
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/packages/TweenSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame with N objects each moving on a looping, eased tween.
void BM_TweenFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    engine::Engine world;
    engine::TweenSystem& tweens = world.service<engine::TweenSystem>();
    std::vector<engine::GameObject*> movers;
    for (int i = 0; i < n; ++i) {
        movers.push_back(&world.createObject("Mover"));
        engine::TweenOptions options;
        options.ease = engine::Ease::InOutCubic;
        options.loop = engine::Loop::PingPong;
        tweens.moveTo(*movers.back(), {1.0f, 2.0f, 3.0f}, 1.0f + static_cast<float>(i % 7),
                      engine::Space::Local, std::move(options));
    }
    // Stepped once outside the timed loop, so work done only on the first frame stays out of the
    // result.
    world.step(kFrame);

    for (auto _ : state) world.step(kFrame);

    benchmark::DoNotOptimize(movers.front()->transform().localPosition);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->RangeMultiplier(10)->Range(100, 10000);

// Baseline: the same eased ping-pong written straight into N positions.
void BM_EasedMixLoop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<glm::vec3> positions(n, glm::vec3(0.0f));
    double now = 0.0;

    for (auto _ : state) {
        now += kFrame;
        for (std::size_t i = 0; i < n; ++i) {
            const double played = now / (1.0 + static_cast<double>(i % 7));
            float share = static_cast<float>(played - static_cast<long long>(played));
            // Odd legs run backwards: 1.25 legs played gives a share of 0.25, turned into 0.75,
            // while 2.25 stays at 0.25.
            if (static_cast<long long>(played) % 2 == 1) share = 1.0f - share;
            const float eased = engine::Easing::apply(engine::Ease::InOutCubic, share);
            positions[i] = glm::mix(glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 3.0f), eased);
        }
        benchmark::ClobberMemory();
    }

    benchmark::DoNotOptimize(positions.front());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(n));
}
BENCHMARK(BM_EasedMixLoop)->RangeMultiplier(10)->Range(100, 10000);

}  // namespace
