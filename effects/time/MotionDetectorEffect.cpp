/*
 * Reuses the running average of MotionBlurEffect but draws the result with a program that samples
 * both the live picture and the average. The detector flag raised in setup makes the base draw set
 * both samplers, and loadAttribsForShader adds the mode to that program. The strip gets one
 * instance for each mode.
 */
#include "effects/time/MotionDetectorEffect.h"

#include "effects/time/TimeEffectGL.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

// The strip previews keep full-size histories, like the effect shown.
VANTOR_REGISTER_CLASS(MotionDetectorEffect, MotionBlurEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return MotionDetectorEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setStableFullSize(true);
                    }));

std::shared_ptr<MotionDetectorEffect> MotionDetectorEffect::withBlue(int blue) {
    auto effect = std::make_shared<MotionDetectorEffect>();
    effect->blue_ = blue;
    return effect;
}

EffectList MotionDetectorEffect::multiEffectList() { return {withBlue(1), withBlue(0)}; }

void MotionDetectorEffect::setup() {
    MotionBlurEffect::setup();
    // Has to follow the base setup, which resets the weight. A live share of 0.04 keeps 96% of the
    // history per frame, so differences linger longer than with 0.166.
    setWeight(blue_ == 1 ? 0.04f : 0.166f);
    setMotionDetector(true);
}

void MotionDetectorEffect::createShader() {
    setShader(motionBlurShader());
    setRenderShader(Shader::shaderWithVertexName("MotionBlur", "MotionDetector"));
}

void MotionDetectorEffect::loadAttribsForShader(Shader& shader) {
    MotionBlurEffect::loadAttribsForShader(shader);
    // Limited to the render program; the averaging program gets no such uniform.
    if (&shader == renderShader().get()) setUniform(shader, "blue", blue_);
}
