// `bench`: the time the effect scene takes to draw the effect, and to draw the plain textured quad
// (StandardEffect) the same way, on one headless context in one run, as vantor-bench times them.
#include <iostream>

#include "Commands.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/scenes/EffectScene.h"
#include "engine/render/RenderPassServices.h"
#include "platform/media/Image.h"

namespace {

struct Measured {
    double secondsPerPass = 0;
    std::size_t texturesAfterFirst = 0;
    std::size_t texturesAfterLast = 0;
};

// The first pass, untimed, waits for what the effect loads; a pass that leaves GL textures behind
// shows in the counts after the first and the last.
Measured measureShownEffect(ToolStage& stage, int frames) {
    stage.tickWithTexturesLoaded(ToolStage::refreshSeconds);
    Measured measured;
    measured.texturesAfterFirst = stage.services().liveTextureCount();
    double seconds = 0;
    for (int frame = 0; frame < frames; ++frame) seconds += stage.timedPass();
    measured.secondsPerPass = seconds / frames;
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
    stage.startSource();
    const Measured measured = measureShownEffect(stage, options.frames);

    auto plain = stage.makeEffect("StandardEffect", problem);
    if (!plain) return fail(problem);
    // Back to the grid, which leaves the adjustments and the frame behind.
    stage.effectScene()->back();
    stage.openEffect(plain);
    const double plainTime = measureShownEffect(stage, options.frames).secondsPerPass;
    const double effectTime = measured.secondsPerPass;
    std::cout << options.effect.text() << " " << options.size.width << "x" << options.size.height << ": "
              << effectTime * 1000.0 << " ms per pass, plain quad " << plainTime * 1000.0 << " ms, ratio "
              << (plainTime > 0 ? effectTime / plainTime : 0.0) << ", GL textures " << measured.texturesAfterFirst
              << " after the first pass, " << measured.texturesAfterLast << " after the last\n";
    return exitOk;
}
