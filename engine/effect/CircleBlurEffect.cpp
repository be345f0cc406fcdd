/*
 * Blends the sharp picture with its blurred copy by distance from a chosen point and lays a fading
 * white guide over the result. Touches just store the point, the gradient and the touch time;
 * loadAttribsForCombineShader turns them into uniforms for the combine pass. The instance that
 * last ran createCombineShader is the one theBlurEffect hands out, guarded by sharedLock.
 */
#include "engine/effect/CircleBlurEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <mutex>

#include "engine/effect/BlurGuide.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(CircleBlurEffect, GaussianBlurEffect);

namespace {

const char* const circleCombineFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_blurTexture;
uniform highp vec2 blurPoint;
uniform float white;
uniform float blurZoom;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;
varying highp vec2 blurTcoordVarying;

void main() {
    highp float len = length(positionVarying - blurPoint);
    vec4 sharp = texture2D(s_texture, tcoordVarying);
    vec4 blurred = texture2D(s_blurTexture, blurTcoordVarying);
    vec4 colour = mix(sharp, blurred, clamp(blurZoom * len, 0.0, 1.0));
    gl_FragColor = mix(colour, vec4(1.0), clamp(white * len, 0.0, 1.0));
}
)glsl";

std::mutex sharedLock;
std::shared_ptr<CircleBlurEffect> sharedInstance;

} // namespace

std::shared_ptr<CircleBlurEffect> CircleBlurEffect::theBlurEffect() {
    std::lock_guard lock(sharedLock);
    return sharedInstance;
}

void CircleBlurEffect::resetForTesting() {
    std::lock_guard lock(sharedLock);
    sharedInstance.reset();
}

void CircleBlurEffect::setup() {
    GaussianBlurEffect::setup();
    blurZoom_ = 1;
}

void CircleBlurEffect::createCombineShader() {
    {
        // shared_from_this needs an object already owned by a shared_ptr. The static pointer then
        // keeps this effect alive until another replaces it or resetForTesting runs. The inner
        // scope releases the lock before the shader is made.
        std::lock_guard lock(sharedLock);
        sharedInstance = std::static_pointer_cast<CircleBlurEffect>(shared_from_this());
    }
    setCombineShader(Shader::shaderWithVertexName("MotionBlur", std::nullopt, std::nullopt,
                                                  std::string(circleCombineFragment)));
}

void CircleBlurEffect::loadAttribsForCombineShader() {
    GaussianBlurEffect::loadAttribsForCombineShader();
    const auto& combine = combineShader();
    if (!combine) return;
    const auto& mods = effectMods();
    const float blurValue = mods ? mods->blurValue() : EffectMods::neutral;
    glUniform2f(combine->uniformWithNameQuiet("blurPoint"), static_cast<float>(blurPointX_),
                static_cast<float>(blurPointY_));
    glUniform1f(combine->uniformWithNameQuiet("white"), blurGuideWhite(touchTime_, t()));
    // The shader clamps blurZoom times distance to 1, so the picture is fully blurred from
    // distance 1 / blurZoom outward: a uniform of 2 gives 0.5.
    glUniform1f(combine->uniformWithNameQuiet("blurZoom"), static_cast<float>(blurZoom_ * 2 * blurValue));
}

void CircleBlurEffect::tapAtPoint(platform::Point point) {
    blurPointX_ = point.x;
    blurPointY_ = point.y;
    touchTime_ = t();
}

void CircleBlurEffect::rotateBy(float /*angle*/, float zoom) {
    // Multiplying makes successive pinches add up: zooms of 0.3 and 0.4 scale by e^-0.7, about
    // half, which doubles the distance at which full blur starts.
    blurZoom_ *= std::exp(-static_cast<double>(zoom));
    touchTime_ = t();
}

void CircleBlurEffect::setTouchTime() { touchTime_ = t(); }
