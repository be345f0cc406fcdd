#include "effects/sketch/ColorEdgeEffect.h"

#include <string>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorEdgeEffect, StandardEffect);

namespace {

constexpr const char* colorEdgeFragment = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
varying vec2 tcoordDVarying;
varying vec2 tcoordUVarying;
varying vec2 tcoordLVarying;
varying vec2 tcoordRVarying;
varying vec2 tcoordULVarying;
varying vec2 tcoordDLVarying;
varying vec2 tcoordURVarying;
varying vec2 tcoordDRVarying;

float brightness(vec2 p) {
    vec4 c = texture2D(s_texture, p);
    return c.r + c.g + c.b;
}

void main() {
    float ul = brightness(tcoordULVarying);
    float ur = brightness(tcoordURVarying);
    float dl = brightness(tcoordDLVarying);
    float dr = brightness(tcoordDRVarying);
    float gx = -ul - 2.0 * brightness(tcoordLVarying) - dl + ur + 2.0 * brightness(tcoordRVarying) + dr;
    float gy = -ul - 2.0 * brightness(tcoordUVarying) - ur + dl + 2.0 * brightness(tcoordDVarying) + dr;
    float edge = 0.2 * length(vec2(gx, gy));
    vec3 c = texture2D(s_texture, tcoordVarying).rgb;
    float grey = min(c.r, min(c.g, c.b));
    gl_FragColor = 1.3 * vec4(c - grey, 1.0) + vec4(edge, edge, edge, 0.0);
}
)glsl";

} // namespace

void ColorEdgeEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, std::string(colorEdgeFragment)));
}

void ColorEdgeEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadDownAndRightPixel();
}

void ColorEdgeEffect::draw() {
    if (hasDrawableSize(*this)) StandardEffect::draw();
}
