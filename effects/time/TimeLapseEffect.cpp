/*
 * Writes live frames into the cells of an atlas and plays them back, both from one draw. A timer
 * or a tap raises a request flag, and draw takes the frame on the next real picture. Two counters
 * run separately: one counts the frames written since the last reset, the other picks the cell
 * shown.
 */
#include "effects/time/TimeLapseEffect.h"

#include "effects/time/FrameCells.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"

VANTOR_REGISTER_CLASS(TimeLapseEffect, DirectionsEffect);

void TimeLapseEffect::setup() {
    FrameAtlasEffect::setup();
    autoAdvance_ = true;
    shotCounter_ = 0;
}

void TimeLapseEffect::tapAtPoint(platform::Point /*point*/) {
    autoAdvance_ = false;
    takeShot_ = true;
    dismissDirections();
}

int TimeLapseEffect::nextFrameShown() {
    // With 3 frames taken it shows 0, 1, 2, then wraps to 0, so cells not yet written stay unseen.
    if (displayCounter_ >= atlasFrames || displayCounter_ >= shotCounter_) {
        displayCounter_ = 0;
        return 0;
    }
    const int shown = displayCounter_;
    if (t() > playbackSeconds) {
        setT(0);
        ++displayCounter_;
    }
    return shown;
}

void TimeLapseEffect::draw() {
    if (!shader() || !shotTexture()) return;
    if (sizeStore()) {
        takeShot_ = true;
        autoAdvance_ = true;
        displayCounter_ = 0;
        shotCounter_ = 0;
    }
    loadAttribs();
    if (autoAdvance_) {
        lastShot_ += dt();
        if (lastShot_ > shotSeconds) {
            takeShot_ = true;
            lastShot_ = 0;
        }
    }
    loadColorMatrixScale(1);
    // A frame asked for stays pending for the first real frame.
    if (EffectEnvironment::current()->fillerFrame()) {
        standardDraw();
        return;
    }
    if (takeShot_.exchange(false)) {
        writeFrame(shotCounter_++);
        if (!autoAdvance_) {
            loadColorMatrixScale(tappedBrightness);
            // Resetting t keeps playback from stepping past the tapped frame in this draw; the
            // 17th shot has index 16 and shows cell 0.
            setT(0);
            displayCounter_ = (shotCounter_ - 1) % atlasFrames;
        }
    }
    showFrame(nextFrameShown());
}

std::string TimeLapseEffect::stateDescription() const {
    return stateLine({{"frames", shotCounter_}, {"shown", displayCounter_}, {"auto", autoAdvance_ ? 1 : 0}});
}
