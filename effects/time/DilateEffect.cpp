/*
 * Filters the picture with a maximum or minimum whose taps are written out in the generated
 * fragment text. draw() runs the same program twice: first in steps down the picture into a
 * scratch texture, then in steps across that texture into the target. The uniform rightOrDown
 * picks the direction. Sample size and erode flag are baked into the program text, so they must be
 * set before createShader() runs.
 */
#include "effects/time/DilateEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/sketch/TexelSampling.h"
#include "effects/time/ArithmeticMinMax.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"

VANTOR_REGISTER_CLASS(DilateEffect, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&DilateEffect::multiEffectList));

EffectList DilateEffect::multiEffectList(const std::string& receiver) {
    EffectList children;
    for (int size : {4, 5, 6, 7, 1, 2, 3}) {
        // Creating by the receiver's name is what gives ErodeEffect's group eroding children; if
        // the registry yields nothing, a plain dilating child takes the place.
        auto child = platform::ClassRegistry::shared().createAs<DilateEffect>(receiver);
        if (!child) child = std::make_shared<DilateEffect>();
        child->setSampleSize(size);
        children.push_back(child);
    }
    return children;
}

std::string DilateEffect::vertexShaderText() {
    return R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat4 matrix;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
uniform float rightOrDown;
varying highp vec2 tcoordVarying;
varying highp vec2 stepVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * vec3(tcoord, 1.0)).xy;
    stepVarying = rightOrDown == 0.0 ? downPixel : rightPixel;
}
)glsl";
}

// The larger (smaller) of the taps by arithmetic: llvmpipe's max and min made up most of the
// filter's time.
std::string DilateEffect::fragmentShaderText(int sampleSize, bool erode) {
    const std::string pick = erode ? "smaller" : "larger";
    std::string text =
        "precision highp float;\n"
        "uniform sampler2D s_texture;\n"
        "varying highp vec2 tcoordVarying;\n"
        "varying highp vec2 stepVarying;\n"
        "\n"
        + std::string(largerAndSmallerText) +
        "\n"
        "void main() {\n"
        "    vec4 c = texture2D(s_texture, tcoordVarying);\n";
    // Size 4 reaches 3 pixels, so 7 reads per pass; two passes make 14 reads cover a 7 by 7
    // square. Sizes 1 and 2 both reach 1.
    const int reach = std::max(1, sampleSize - 1);
    for (int i = 1; i <= reach; ++i) {
        // The ".0" makes the factor a float literal, as GLSL ES 1.00 does not convert integers to
        // float by itself.
        const std::string offset = std::to_string(i) + ".0 * stepVarying";
        for (const char* sign : {" + ", " - "})
            text += "    c = " + pick + "(c, texture2D(s_texture, tcoordVarying" + sign + offset + "));\n";
    }
    text += "    gl_FragColor = c;\n}\n";
    return text;
}

void DilateEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, vertexShaderText(), std::nullopt,
                                           fragmentShaderText(sampleSize_, erode_)));
    clearCol_ = 1;
}

void DilateEffect::draw() {
    if (!shader()) return;
    Shader& program = *shader();
    loadAttribs();
    auto scratch = RenderTexture::scratchRenderTextureWithSize(size(), 4);
    if (!scratch) return;
    scratch->saveAndBind();

    // Attributes are loaded once more with the scratch texture bound, and again after restore()
    // for the real target.
    loadAttribs();
    loadDownAndRightPixel();
    // Zero makes the vertex shader pass on downPixel; the second pass sets 1 for rightPixel.
    setUniform(program, "rightOrDown", 0.0f);
    clearColour({clearCol_, clearCol_, clearCol_, 1});
    {
        // Full screen every tap is a camera texel; the scratch texture is sampled nearest already.
        TexelSampling texels(*this);
        standardDraw();
    }

    // The target must be switched back before the second pass, which samples the scratch texture:
    // reading a texture while rendering into it is undefined in GL.
    scratch->restore();
    loadAttribs();
    readFromRenderTexture(*scratch, program);
    // One pixel of the scratch texture, which has the effect's size also in a menu cell.
    const platform::Size pixels = scratch->size();
    // For a height of 480 the step is -1/480. The sign does not matter because each tap is taken
    // both ways, and an empty size gives a zero step instead of a division by zero.
    glUniform2f(program.uniformWithNameQuiet("downPixel"), 0, pixels.height > 0 ? -1 / pixels.height : 0);
    glUniform2f(program.uniformWithNameQuiet("rightPixel"), pixels.width > 0 ? 1 / pixels.width : 0, 0);
    setUniform(program, "rightOrDown", 1.0f);
    standardDraw();
    // Handed back to the pool only now, after the second pass has issued its last read of it.
    RenderTexture::releaseScratchRenderTexture(scratch);
}
