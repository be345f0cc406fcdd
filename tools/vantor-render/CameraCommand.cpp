// `camera`: the camera source in the headless GL view whose effect scene shows the effect, as the
// window shows it; the picture is what the view presented after N camera frames. The synthetic
// camera runs on the clock driven by hand, a V4L2 webcam in real time.
#include <chrono>
#include <thread>

#include "Commands.h"
#include "OutputPicture.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"

namespace {

// The camera's start-up plus its frames at no less than 5 a second, before giving up.
constexpr double startUpAllowance = 10.0;
constexpr double slowestFrameSeconds = 0.2;

// Turns the loops until `frames` camera frames were drawn; answers how many were.
int waitForFrames(ToolStage& stage, int frames) {
    const double allowance = startUpAllowance + frames * slowestFrameSeconds;
    int drawn = 0;
    if (!stage.realTime()) {
        for (double elapsed = 0; elapsed < allowance && drawn < frames; elapsed += ToolStage::refreshSeconds) {
            stage.tick(ToolStage::refreshSeconds);
            drawn += Source::takeDeliveredFrameCount();
        }
        return drawn;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(allowance);
    while (drawn < frames && std::chrono::steady_clock::now() < deadline) {
        stage.turn();
        drawn += Source::takeDeliveredFrameCount();
        // A real webcam delivers in its own time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return drawn;
}

// What the view presented last, read while the camera still runs: the GL lock keeps any pass out
// meanwhile. Stopping first would not do: a frame the camera has already taken in, or a display
// tick already queued, is drawn after the stop as the waiting picture. Empty when the latest pass
// showed that picture.
platform::Image cameraPicture(const ToolStage& stage) {
    platform::GLLock lock(*stage.context());
    if (!stage.source() || stage.source()->fillerFrame()) return {};
    return stage.presented();
}

} // namespace

int cameraCommand(const CameraOptions& options) {
    ToolStage::Setup setup;
    setup.size = options.size;
    setup.source =
        options.source == CameraKind::V4L2 ? ToolStage::SourceKind::V4L2Camera : ToolStage::SourceKind::SyntheticCamera;
    // The synthetic back camera shows its test picture as drawn: upright and not mirrored.
    setup.frontCamera = false;
    ToolStage stage;
    std::string problem;
    if (!stage.open(setup, problem)) return fail(problem);
    if (const int status = showChosenEffect(stage, options.effect, options.layers); status != exitOk) return status;
    SourceHandler::theHandler()->setCaptureAudio(false);
    // The picture shows the effect as the shutter takes it: without the strip.
    stage.setInterfaceShown(false);
    Source::takeDeliveredFrameCount();
    stage.startSource();
    const int drawn = waitForFrames(stage, options.frames);
    if (drawn < options.frames)
        return fail("the camera delivered " + std::to_string(drawn) + " of " + std::to_string(options.frames) +
                    " frames");
    const platform::Image picture = cameraPicture(stage);
    stage.stopSource();
    if (picture.isEmpty()) return fail("no camera picture was presented");
    if (!writeOutputPicture(picture, options.out, problem)) return fail(problem);
    return exitOk;
}
