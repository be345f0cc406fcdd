/*
 * Keys one hue out of the picture. A tap is only stored when it arrives; loadAttribs later turns
 * it into a hue, which stays in force for later draws until another tap yields a colour.
 */
#include "effects/filters/GreenScreenEffect.h"

#include <GLES2/gl2.h>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(GreenScreenEffect, DirectionsEffect)
    .classOperation(onePassLookOperationName, true);

namespace {

// Adding 15, which is 3 modulo 6, puts equal hues at d = 3, away from the wrap. Key 2 and pixel
// 2.3 give 14.7, so d is 2.7 and the pixel vanishes. Hues 5 and -1 are the same and also meet at
// 3.
constexpr const char* greenScreenSource = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float greenHue;
varying vec2 tcoordVarying;

// Hue in sixths of the circle; 0 for a grey.
float hueOf(vec3 c) {
    float top = max(c.r, max(c.g, c.b));
    float chroma = top - min(c.r, min(c.g, c.b));
    if (chroma <= 0.0) return 0.0;
    if (top == c.r) return (c.g - c.b) / chroma;
    if (top == c.g) return 2.0 + (c.b - c.r) / chroma;
    return 4.0 + (c.r - c.g) / chroma;
}

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float d = mod(15.0 + greenHue - hueOf(c.rgb), 6.0);
    gl_FragColor = abs(d - 3.0) < 0.4 ? vec4(0.0) : c;
}
)glsl";

} // namespace

void GreenScreenEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, greenScreenSource));
}

void GreenScreenEffect::autoRun() { tap_.autoRun(*this); }

void GreenScreenEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    // This runs before takeColor so that an automatic tap can be read in the same draw.
    tap_.autoRunWhenDue(*this);
    if (const std::optional<PictureColor> colour = tap_.takeColor(*this)) greenHue_ = colour->hueInSextants();
    if (const std::shared_ptr<Shader>& program = shader())
        glUniform1f(program->uniformWithNameQuiet("greenHue"), greenHue_);
}

void GreenScreenEffect::tapAtPoint(platform::Point point) {
    tap_.tap(point);
    dismissDirections();
}

std::string GreenScreenEffect::directions() {
    return platform::localized("Tap a brightly colored object to change its color.  Double-tap to start over.");
}
