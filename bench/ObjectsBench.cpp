// The objects seen in perspective at 1280 x 720 against the plain textured-quad pass in the same
// run (the counter "ratio", EffectBench.h): the card, the flag and the wall at most 2 times the
// plain pass; the carousel, the cube, the puzzle cube, the gears, the column, the hole and every
// reflective model (the teapot's 19200 vertices; the superquadric at 40 rings of 80 steps, as
// full screen draws it) at most 3.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/EffectBench.h"
#include "effects/shape/objects/CarouselEffect.h"
#include "effects/shape/objects/ColumnEffect.h"
#include "effects/shape/objects/GearsEffect.h"
#include "effects/shape/objects/HoleEffect.h"
#include "effects/shape/objects/ReflectiveModelEffect.h"
#include "effects/shape/objects/RubiksCubeEffect.h"
#include "effects/shape/objects/SpinningCubeEffect.h"
#include "effects/shape/objects/Wall3DEffect.h"
#include "effects/shape/objects/WavingFlagEffect.h"
#include "effects/shape/objects/ZodEffect.h"

namespace {

struct Row {
    std::string name;
    std::function<std::shared_ptr<Effect>()> make;
    double budget;
};

std::vector<Row> rows() {
    std::vector<Row> table = {
        {"Zod", [] { return std::make_shared<ZodEffect>(0); }, 2},
        {"WavingFlag", [] { return std::make_shared<WavingFlagEffect>(); }, 2},
        {"Wall3D", [] { return std::make_shared<Wall3DEffect>(); }, 2},
        {"Carousel", [] { return std::make_shared<CarouselEffect>(0); }, 3},
        {"CarouselHelix", [] { return std::make_shared<CarouselEffect>(1); }, 3},
        {"SpinningCube", [] { return std::make_shared<SpinningCubeEffect>(); }, 3},
        {"RubiksCube", [] { return std::make_shared<RubiksCubeEffect>(); }, 3},
        {"Gears", [] { return std::make_shared<GearsEffect>(); }, 3},
        {"Column", [] { return std::make_shared<ColumnEffect>(); }, 3},
        {"Hole", [] { return std::make_shared<HoleEffect>(0); }, 3},
    };
    const struct {
        const char* name;
        const Model& (*model)();
        bool reflective;
    } models[] = {
        {"Diamond", diamondModel, true},          {"Teapot", teapotModel, true},
        {"Dodecahedron", dodecahedronModel, true}, {"Torus", torusModel, true},
        {"Icosahedron", icosahedronModel, true},   {"Cone", coneModel, true},
        {"Superquadric", superquadricModel, true}, {"TexturedDodecahedron", dodecahedronModel, false},
        {"TexturedTorus", torusModel, false},      {"TexturedIcosahedron", icosahedronModel, false},
        {"TexturedCone", coneModel, false},        {"TexturedSuperquadric", superquadricModel, false},
    };
    for (const auto& m : models)
        table.push_back({std::string("ReflectiveModel_") + m.name,
                         [model = m.model, reflective = m.reflective] {
                             return std::make_shared<ReflectiveModelEffect>(model(), reflective);
                         },
                         3});
    return table;
}

[[maybe_unused]] const bool registered = [] {
    static const std::vector<Row> table = rows();
    for (const Row& row : table)
        benchmark::RegisterBenchmark(("BM_Object_" + row.name + "_1280x720").c_str(),
                                     [&row](benchmark::State& state) {
                                         EffectPassOptions options;
                                         options.depth = true;
                                         options.budget = row.budget;
                                         benchmarkEffectPass(state, row.make, options);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
