/*
 * Mixes the sharp picture with its Gaussian blur by the distance from a line through a touched
 * point. Touches move the point, or turn and scale the line's normal, and stamp touchTime_;
 * loadAttribsForCombineShader hands these values to the combine program. Creating that program
 * also publishes the instance, which theBlurEffect then returns.
 */
#include "engine/effect/LineBlurEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <mutex>

#include "engine/effect/BlurGuide.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(LineBlurEffect, GaussianBlurEffect);

namespace {

const char* const lineCombineFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_blurTexture;
uniform highp vec2 blurPosition;
uniform highp vec2 blurDirection;
uniform float white;
uniform float blurStrength;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;
varying highp vec2 blurTcoordVarying;

void main() {
    highp float len = abs(dot(positionVarying - blurPosition, blurDirection));
    vec4 sharp = texture2D(s_texture, tcoordVarying);
    vec4 blurred = texture2D(s_blurTexture, blurTcoordVarying);
    vec4 colour = mix(sharp, blurred, clamp(blurStrength * len, 0.0, 1.0));
    gl_FragColor = mix(colour, vec4(1.0), clamp(white * len, 0.0, 1.0));
}
)glsl";

std::mutex sharedLock;
std::shared_ptr<LineBlurEffect> sharedInstance;

} // namespace

std::shared_ptr<LineBlurEffect> LineBlurEffect::theBlurEffect() {
    std::lock_guard lock(sharedLock);
    return sharedInstance;
}

void LineBlurEffect::resetForTesting() {
    std::lock_guard lock(sharedLock);
    sharedInstance.reset();
}

void LineBlurEffect::setup() {
    GaussianBlurEffect::setup();
    directionX_ = 0;
    directionY_ = 1;
}

void LineBlurEffect::createCombineShader() {
    {
        // The lock covers only the publishing, so a caller of theBlurEffect does not wait for the
        // shader build. The static pointer shares ownership and keeps the instance alive until it
        // is replaced or reset.
        std::lock_guard lock(sharedLock);
        sharedInstance = std::static_pointer_cast<LineBlurEffect>(shared_from_this());
    }
    setCombineShader(Shader::shaderWithVertexName("MotionBlur", std::nullopt, std::nullopt,
                                                  std::string(lineCombineFragment)));
}

void LineBlurEffect::loadAttribsForCombineShader() {
    GaussianBlurEffect::loadAttribsForCombineShader();
    const auto& combine = combineShader();
    if (!combine) return;
    const auto& mods = effectMods();
    const float blurValue = mods ? mods->blurValue() : EffectMods::neutral;
    glUniform2f(combine->uniformWithNameQuiet("blurPosition"), static_cast<float>(blurPointX_),
                static_cast<float>(blurPointY_));
    glUniform2f(combine->uniformWithNameQuiet("blurDirection"), static_cast<float>(directionX_),
                static_cast<float>(directionY_));
    glUniform1f(combine->uniformWithNameQuiet("white"), blurGuideWhite(touchTime_, t()));
    // With a normal of length 1 and a blur value of 1 the strength is 2, so the blur is complete
    // from a distance of 0.5.
    glUniform1f(combine->uniformWithNameQuiet("blurStrength"), 2 * blurValue);
}

void LineBlurEffect::tapAtPoint(platform::Point point) {
    blurPointX_ = point.x;
    blurPointY_ = point.y;
    touchTime_ = t();
}

void LineBlurEffect::rotateBy(float angle, float zoom) {
    // A zoom of 0.693 halves the normal, so the same blur is reached twice as far out. Turning (0,
    // 1) by 90 degrees gives (1, 0).
    const double c = std::exp(-static_cast<double>(zoom));
    // Both new components need the old pair, so it is copied before directionX_ is overwritten.
    const double dx = directionX_, dy = directionY_;
    directionX_ = c * (dx * std::cos(angle) + dy * std::sin(angle));
    directionY_ = c * (-dx * std::sin(angle) + dy * std::cos(angle));
    touchTime_ = t();
}

void LineBlurEffect::setTouchTime() { touchTime_ = t(); }
