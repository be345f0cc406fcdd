/*
 * Multiplies the picture by a tiled paper in one fragment program. setup() takes the paper from
 * the filename, loadAttribs() binds it repeating on texture unit 1 and uploads the matrix from
 * effect coordinates to tiles, and draw() sets it back to clamped after the pass. The program text
 * is a shared head joined with a main, so a subclass can bring its own main and keep the rest.
 */
#include "effects/sketch/CanvasEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(CanvasEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return CanvasEffect::multiEffectList(); }));

namespace {

// The picture and the paper's grain k (its red) under the pixel, then `main`.
constexpr const char* grainHead = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_blendTexture;
uniform highp mat3 blendTextureMatrix;
uniform int color;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

vec4 picture() { return texture2D(s_texture, tcoordVarying); }
float grain() { return texture2D(s_blendTexture, (blendTextureMatrix * vec3(positionVarying, 1.0)).xy).r; }
)glsl";

// The grey picture times the grain, or the picture times the grain.
constexpr const char* canvasMain = R"glsl(
void main() {
    vec4 c = picture();
    float k = grain();
    if (color == 0) {
        float v = (c.r + c.g + c.b) * k;
        gl_FragColor = vec4(v, v, v, 1.0);
    } else {
        gl_FragColor = vec4(c.rgb * k, 1.0);
    }
}
)glsl";

} // namespace

std::shared_ptr<CanvasEffect> CanvasEffect::withFile(const std::string& file) {
    auto effect = std::make_shared<CanvasEffect>();
    effect->filename_ = file;
    return effect;
}

EffectList CanvasEffect::multiEffectList() { return {withFile("canvas.jpg"), withFile("canvas2.jpg")}; }

// The head comes first because `main` calls its picture() and grain() and reads its `color`.
std::string CanvasEffect::grainFragment(const char* main) { return std::string(grainHead) + main; }

Mat3 CanvasEffect::blendTextureMatrix(platform::Size size, float maxX, float maxY, float scale) {
    // Effect coordinates are square: one unit is width / (2 maxX) pixels either way.
    const float w = std::floor(size.width) / (2 * scale * maxX), h = size.height / (2 * scale * maxY);
    // Stored column by column, so the last three values are the shift. At 1024 pixels wide with
    // maxX 1 and scale 256, w is 2: x = -1 maps to 0 and x = 1 to 4, which makes four tiles
    // across.
    return {w, 0, 0, 0, h, 0, w * maxX, h * maxY, 1};
}

void CanvasEffect::setup() {
    StandardEffect::setup();
    // The filename has to be set before this runs; with none, texture_ is left untouched.
    if (!filename_.empty()) texture_ = PatternTexture(filename_, neutralPaper());
}

void CanvasEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", std::nullopt, std::nullopt,
                                           grainFragment(canvasMain)));
}

void CanvasEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_blendTexture"), 1);
    glUniform1i(program->uniformWithNameQuiet("color"), color_ != 0 ? 1 : 0);
    // Paper coordinates run past 1, so only a repeating wrap tiles them. The unit is the one given
    // to s_blendTexture above.
    texture_.bind(1, GL_LINEAR, GL_REPEAT);
    // Makes unit 0 active again, so that a later texture bind does not replace the paper on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);
    const Mat3 matrix = blendTextureMatrix(size(), maxX(), maxY(), scale_);
    glUniformMatrix3fv(program->uniformWithNameQuiet("blendTextureMatrix"), 1, GL_FALSE, matrix.data());
}

void CanvasEffect::draw() {
    if (!hasDrawableSize(*this)) return;
    StandardEffect::draw();
    // The paper is shared with looks that expect the usual clamped edges.
    texture_.bind(1, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
}
