/*
 * Records frames into an atlas and replays them back and forth, with recording and replay sharing
 * the same draws. After a restart each draw stores one frame before showing one, and the replay
 * moves at most one frame a draw, so it cannot overtake the recording.
 */
#include "effects/time/SlowMotionEffect.h"

#include "effects/time/FrameCells.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(SlowMotionEffect, DirectionsEffect);

void SlowMotionEffect::setup() {
    FrameAtlasEffect::setup();
    restart();
}

void SlowMotionEffect::restart() {
    currentFrame_ = 0;
    shotCounter_ = 0;
    dir_ = 1;
    passCount_ = randomNext() % 8 + 3;
    frameLength_ = randomFloat() * slowestFrame;
}

int SlowMotionEffect::nextFrameShown() {
    const int shown = currentFrame_;
    if (t() <= frameLength_) return shown;
    setT(0);
    currentFrame_ = shown + dir_;
    // Past an end the replay turns and stays on the end frame: with 16 frames, 15 forwards steps
    // to 16, which becomes 15 backwards. Each turn uses up one pass.
    if (currentFrame_ >= 0 && currentFrame_ < atlasFrames) return shown;
    const bool wasForwards = dir_ > 0;
    dir_ = -dir_;
    currentFrame_ = wasForwards ? atlasFrames - 1 : 0;
    // Backwards the frames change on every draw.
    frameLength_ = dir_ > 0 ? randomFloat() * slowestFrame : 0;
    if (--passCount_ <= 0) restart();
    return shown;
}

void SlowMotionEffect::draw() {
    if (!shader() || !shotTexture()) return;
    if (sizeStore()) {
        currentFrame_ = 0;
        shotCounter_ = 0;
    }
    loadAttribs();
    loadColorMatrixScale(1);
    if (EffectEnvironment::current()->fillerFrame()) {
        standardDraw();
        return;
    }
    // Taken only after the filler check, so a tap during filler frames waits for a real one.
    if (restartRequested_.exchange(false)) restart();
    if (shotCounter_ < atlasFrames) writeFrame(shotCounter_++);
    showFrame(nextFrameShown());
}

std::string SlowMotionEffect::stateDescription() const {
    return stateLine({{"recorded", shotCounter_}, {"frame", currentFrame_}, {"direction", dir_}, {"passes", passCount_}});
}
