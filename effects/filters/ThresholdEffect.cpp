/*
 * Moves a threshold at a steady speed each frame, turns it round at 0 and 1 and hands it to the
 * shader for all three channels. A tap places it and stops it; a flick gives it a new speed.
 */
#include "effects/filters/ThresholdEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ThresholdEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void ThresholdEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "Threshold"));
    threshold_ = 0;
    thresholdVel_ = 0.6666667f;
}

void ThresholdEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    threshold_ += thresholdVel_ * dt();
    if (threshold_ < 0 || threshold_ > 1) {
        // Going back to the bound before reversing makes the next step lead inwards: 1.02 becomes
        // 1 and then falls.
        threshold_ = threshold_ < 0 ? 0 : 1;
        thresholdVel_ = -thresholdVel_;
    }
    if (const std::shared_ptr<Shader>& program = shader())
        glUniform3f(program->uniformWithNameQuiet("threshold"), threshold_, threshold_, threshold_);
}

void ThresholdEffect::tapAtPoint(platform::Point p) {
    // Before the first draw the effect has no extents yet; it then counts as the unit square.
    const float extent = maxY() > 0 ? maxY() : 1;
    // The top edge gives 0 and the bottom edge 1; halfway up from the centre gives 0.25.
    threshold_ = 0.5f - p.y / (2 * extent);
    thresholdVel_ = 0;
}

void ThresholdEffect::dragDoneWithDx(float /*dx*/, float dy) {
    if (std::isfinite(dy)) thresholdVel_ = -dy;
}
