#include "effects/shape/faces/VexEffect.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(VexEffect, PictureEffect);

namespace {

// The mask and alpha of the picture program; the colour splits at the threshold.
constexpr const char* vexFragment = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_picture;
uniform float threshold;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordPictureVarying;

void main() {
    float mask = texture2D(s_picture, vec2(tcoordPictureVarying.x, 1.0 - tcoordPictureVarying.y)).r;
    vec4 c = texture2D(s_texture, tcoordCameraVarying);
    float alpha = mask > 0.98 ? 0.0 : 1.0 - mask;
    vec3 red = vec3(253.0 / 255.0, 1.0 / 255.0, 0.0);
    gl_FragColor = vec4(c.r + c.g + c.b > threshold ? red : vec3(0.0), alpha);
}
)glsl";

// The split lies this many times the mean brightness up the sum of the channels.
constexpr float thresholdFactor = 2.25f;

} // namespace

void VexEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Picture", std::nullopt, "VexPicture", std::string(vexFragment)));
}

void VexEffect::setup() {
    PictureEffect::setup();
    // The base's createShader, which sets them, does not run for this class.
    setScales(1, 1);
    applyScene("VexEffect");
}

void VexEffect::loadHoleColor(Shader& shader) {
    glUniform1f(shader.uniformWithNameQuiet("threshold"), average() * thresholdFactor);
}
