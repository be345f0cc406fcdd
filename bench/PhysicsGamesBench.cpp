// The physics games' full-screen passes at 1280 x 720 against the plain textured-quad pass in the
// same run (the counter "ratio", EffectBench.h); the aim for each: at most 2 times the plain pass.
// The pin board's balls fall and come back; the snake runs at its longest, 100 segments laid
// in rows across the field (laid again whenever it dies, so that it always moves and steps all of
// its bodies); the pinball table plays on untouched.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/games/physics/SnakeEffect.h"

namespace {

constexpr int snakeSegments = 100;

// Points `step` apart along a path, from its first corner on, `count` of them at most.
std::vector<b2Vec2> pointsAlong(const std::vector<b2Vec2>& corners, float step, int count) {
    std::vector<b2Vec2> points{corners.front()};
    float carried = 0;
    for (std::size_t i = 1; i < corners.size() && int(points.size()) < count; ++i) {
        const b2Vec2 from = corners[i - 1], to = corners[i];
        const float length = (to - from).Length();
        for (float at = step - carried; at <= length && int(points.size()) < count; at += step)
            points.push_back(from + (at / length) * (to - from));
        carried = std::fmod(carried + length, step);
    }
    return points;
}

// Tail first: rows across the lower field, then up the right side, the head setting off left along
// the top with the whole width before it.
std::vector<b2Vec2> longSnake(float diameter) {
    const std::vector<b2Vec2> fromTheHead = {{1.4f, 0.7f},    {1.5f, 0.7f},   {1.5f, -0.05f}, {-1.5f, -0.05f},
                                             {-1.5f, -0.3f},  {1.5f, -0.3f},  {1.5f, -0.55f}, {-1.5f, -0.55f},
                                             {-1.5f, -0.8f},  {1.5f, -0.8f}};
    std::vector<b2Vec2> points = pointsAlong(fromTheHead, diameter, snakeSegments);
    return {points.rbegin(), points.rend()};
}

void benchmarkSnake(benchmark::State& state) {
    auto snake = std::make_shared<SnakeEffect>();
    EffectPassOptions options;
    options.budget = 2;
    options.beforePass = [&snake] {
        // Its world is built by its first frame.
        if (snake->segmentCount() == 0) return;
        if (snake->dead() || snake->segmentCount() != std::size_t(snakeSegments))
            snake->layOutSnake(longSnake(snake->sizes().diameter), {});
    };
    benchmarkEffectPass(state, [&snake] { return snake; }, options);
}

void benchmarkGame(benchmark::State& state, const char* className) {
    EffectPassOptions options;
    options.budget = 2;
    benchmarkClassPass(state, className, options);
}

[[maybe_unused]] const bool registered = [] {
    for (const char* game : {"PachinkoEffect", "PinballEffect"})
        benchmark::RegisterBenchmark((std::string("BM_Game_") + game + "_1280x720").c_str(),
                                     [game](benchmark::State& state) { benchmarkGame(state, game); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Game_SnakeEffect_100_segments_1280x720", benchmarkSnake)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
