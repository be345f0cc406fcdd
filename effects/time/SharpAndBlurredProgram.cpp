/*
 * Assembles a fragment shader around a caller's formula: common samplers, the caller's
 * declarations, the two texture reads, then the body.
 */
#include "effects/time/SharpAndBlurredProgram.h"

#include <string>

#include "engine/render/Shader.h"

std::shared_ptr<Shader> sharpAndBlurredProgram(std::string_view declarations, std::string_view body) {
    std::string fragment =
        "precision highp float;\n"
        "uniform sampler2D s_texture;\n"
        "uniform sampler2D s_blurTexture;\n"
        "varying highp vec2 tcoordVarying;\n"
        "varying highp vec2 blurTcoordVarying;\n";
    fragment += declarations;
    fragment +=
        "\nvoid main() {\n"
        "    vec4 sharp = texture2D(s_texture, tcoordVarying);\n"
        "    vec4 blurred = texture2D(s_blurTexture, blurTcoordVarying);\n";
    // The body lands inside main(), so it may declare locals but must not redeclare `sharp` or
    // `blurred` at its top level.
    fragment += body;
    fragment += "\n}\n";
    return Shader::shaderWithVertexName("MotionBlur", std::nullopt, std::nullopt, fragment);
}
