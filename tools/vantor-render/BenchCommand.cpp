// `bench`: the time the effect scene takes to draw the effect against the time it takes to draw
// the plain textured quad (StandardEffect) the same way, on one headless context in one run and
// by vantor-bench's discipline: the two scenes take turns in one loop, each pass finished before
// its clock stops, and the figure is the median ratio of the pairs with their smallest and largest.
#include <algorithm>
#include <iostream>

#include "Commands.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "bench/support/PassPairs.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderPassServices.h"
#include "platform/media/Image.h"

namespace {

struct Measured {
    PassPairs::Summary summary;
    std::size_t texturesAfterFirst = 0;
    std::size_t texturesAfterLast = 0;
};

// Shows the scene and draws its first pass untimed, waiting for what its effect loads.
void showScene(ToolStage& stage, const std::shared_ptr<Scene>& scene) {
    stage.view()->setScene(scene);
    stage.tickWithTexturesLoaded(ToolStage::refreshSeconds);
}

// A pass that leaves GL textures behind shows in the counts after the first pair and the last.
Measured measureInTurn(ToolStage& stage, const std::shared_ptr<Scene>& effect, const std::shared_ptr<Scene>& plain,
                       int frames) {
    showScene(stage, plain);
    showScene(stage, effect);
    Measured measured;
    measured.texturesAfterFirst = stage.services().liveTextureCount();
    PassPairs pairs;
    const int count = std::max(frames, PassPairs::minimumPairs);
    for (int pair = 0; pair < count; ++pair) {
        stage.view()->setScene(effect);
        const double effectSeconds = stage.timedPass();
        stage.view()->setScene(plain);
        pairs.add(effectSeconds, stage.timedPass());
    }
    stage.view()->setScene(effect);
    measured.summary = pairs.summary();
    measured.texturesAfterLast = stage.services().liveTextureCount();
    return measured;
}

} // namespace

int benchCommand(const BenchOptions& options) {
    std::string problem;
    const auto pictures = readPicturesOrTestCard(options.in, problem, options.size);
    if (!pictures) return fail(problem);
    ToolStage::Setup setup;
    setup.size = options.size;
    setup.pictures = *pictures;
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    if (const int status = showChosenEffect(stage, options.effect, options.layers); status != exitOk) return status;
    stage.setInterfaceShown(false);
    const auto effectGrid = stage.grid();
    const std::shared_ptr<Scene> effectScene = stage.effectScene();

    // The plain quad in an effect scene of its own, without the adjustments and the frame.
    auto plain = stage.makeEffect("StandardEffect", problem);
    if (!plain) return fail(problem);
    stage.makeGrid({plain});
    stage.openEffect(plain);
    const std::shared_ptr<EffectScene> plainScene = stage.effectScene();
    plainScene->setEffectMods(std::make_shared<EffectMods>());

    stage.startSource();
    const Measured measured = measureInTurn(stage, effectScene, plainScene, options.frames);
    const PassPairs::Summary& summary = measured.summary;
    std::cout << options.effect.text() << " " << options.size.width << "x" << options.size.height << ": "
              << summary.measuredSeconds * 1000.0 << " ms per pass, plain quad " << summary.referenceSeconds * 1000.0
              << " ms, ratio " << summary.ratio << " (min " << summary.minRatio << ", max " << summary.maxRatio
              << ", " << summary.pairs << " pairs), GL textures " << measured.texturesAfterFirst
              << " after the first pass, " << measured.texturesAfterLast << " after the last\n";
    return exitOk;
}
