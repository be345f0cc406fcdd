/*
 * Stretches the picture in the fragment shader, which is given as source text here and needs the
 * screen-to-texture matrix that loadAttribs loads.
 */
#include "effects/shape/warps/OldPinchEffect.h"

#include <algorithm>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(OldPinchEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

namespace {

// The x factor falls from 1 at y = 0 to 0.5 at y = ±π/5, about 0.628. There the fragment at x =
// 0.8 shows x = 0.4, so the picture looks twice as wide.
constexpr const char* bandStretchFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform mat3 screenToTextureMatrix;
varying vec2 positionVarying;

void main() {
    vec2 p = vec2(positionVarying.x * (0.75 + 0.25 * cos(5.0 * positionVarying.y)), positionVarying.y);
    gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
}
)glsl";

} // namespace

void OldPinchEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", std::nullopt, "OldPinch",
                                           std::string(bandStretchFragment)));
}

void OldPinchEffect::setup() {
    StandardEffect::setup();
    pinch_ = 0.9f;
    radius_ = 0.8f;
}

void OldPinchEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadScreenToTextureMatrix();
}

void OldPinchEffect::rotateBy(float /*rotation*/, float zoom) { radius_ = std::max(0.01f, radius_ + zoom / 2); }
