#include "effects/shape/faces/VexEffect.h"

#include <GLES2/gl2.h>

#include <string>
#include <string_view>

#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

VANTOR_REGISTER_CLASS(VexEffect, PictureEffect);

namespace {

// Replaces the one `line` of `text`; false when it is not there.
bool replaceLine(std::string& text, std::string_view line, std::string_view by) {
    const std::size_t at = text.find(line);
    if (at == std::string::npos) return false;
    text.replace(at, line.size(), by);
    return true;
}

// The shared picture program, the same mask and alpha, with its tinted grey turned into the split
// at the threshold. Empty (no program) should the shared text no longer hold the lines replaced.
std::string vexFragment() {
    const std::string* picture = ShaderLibrary::textFor("Picture.fsh");
    if (!picture) return {};
    std::string text = *picture;
    const bool split =
        replaceLine(text, "uniform vec3 color;", "uniform float threshold;") &&
        replaceLine(text, "gl_FragColor = vec4(color * (c.r + c.g + c.b), alpha);",
                    "vec3 red = vec3(253.0 / 255.0, 1.0 / 255.0, 0.0);\n"
                    "    gl_FragColor = vec4(c.r + c.g + c.b > threshold ? red : vec3(0.0), alpha);");
    return split ? text : std::string();
}

// The split lies this many times the mean brightness up the sum of the channels.
constexpr float thresholdFactor = 2.25f;

} // namespace

void VexEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Picture", std::nullopt, "VexPicture", vexFragment()));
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
