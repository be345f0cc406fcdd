#include "effects/sketch/PaperSketchEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "effects/sketch/TexelSampling.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

VANTOR_REGISTER_CLASS(PaperSketchEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PaperSketchEffect::multiEffectList(); }));

namespace {

// White paper while the photo loads.
constexpr std::uint8_t whitePaper = 255;

// The sketch's vertex program, which also hands on the paper's coordinates from the quad's
// corners ("paperMatrix" on the position).
std::string paperVertex() {
    std::string text = *ShaderLibrary::textFor("Sketch.vsh");
    text.insert(text.find("void main()"), "uniform mat3 paperMatrix;\nvarying vec2 paperVarying;\n\n");
    text.insert(text.rfind('}'), "    paperVarying = (paperMatrix * vec3(position.xy, 1.0)).xy;\n");
    return text;
}

// The paper, with the picture's pencil lines blended over it as the sketch overlay draws them.
constexpr const char* paperMain = R"glsl(
uniform sampler2D s_paper;
varying vec2 paperVarying;

void main() {
    gl_FragColor = sketchOver(texture2D(s_paper, paperVarying), vec4(0.0));
}
)glsl";

// The paper already drawn at the look's size and turn.
constexpr std::array<float, 8> upright = {0, 0, 1, 0, 0, 1, 1, 1};

// The paper's coordinates as an affine map of the quad's positions (+-x, +-y), from its corners.
Mat3 paperMatrix(const std::array<float, 8>& corners, float x, float y) {
    const float acrossS = corners[2] - corners[0], acrossT = corners[3] - corners[1];
    const float upS = corners[4] - corners[0], upT = corners[5] - corners[1];
    return {acrossS / (2 * x), acrossT / (2 * x), 0,
            upS / (2 * y),     upT / (2 * y),     0,
            corners[0] + (acrossS + upS) / 2, corners[1] + (acrossT + upT) / 2, 1};
}

} // namespace

std::shared_ptr<PaperSketchEffect> PaperSketchEffect::withName(const std::string& name) {
    auto effect = std::make_shared<PaperSketchEffect>();
    effect->name_ = name;
    return effect;
}

EffectList PaperSketchEffect::multiEffectList() { return {withName("linedpaper.jpg"), withName("grungebackground.jpg")}; }

std::array<float, 8> PaperSketchEffect::paperCoordinates(platform::Size size) {
    if (size.width > size.height) return {1, 0, 1, 1, 0, 0, 0, 1};
    return {0, 0, 1, 0, 0, 1, 1, 1};
}

void PaperSketchEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, paperVertex(), std::nullopt,
                                           sketchFragment(paperMain)));
}

void PaperSketchEffect::setup() {
    StandardEffect::setup();
    if (!name_.empty()) texture_ = PatternTexture(name_, whitePaper);
    paperDrawn_ = false;
}

void PaperSketchEffect::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    const unsigned paperUnit = sourceTextureUnit() == 1 ? 2 : 1;  // clear of the picture's own unit
    const bool atSize = drawPaperAtSize(paperUnit);
    loadAttribs();
    Shader& program = *shader();
    // The pencil lines as StandardEffect::drawSketch draws them, not light.
    loadSketchLinesForShader(program, false);
    glUniform1i(program.uniformWithNameQuiet("s_paper"), static_cast<GLint>(paperUnit));
    const Mat3 paper = paperMatrix(atSize ? upright : paperCoordinates(size()), maxX(), maxY());
    glUniformMatrix3fv(program.uniformWithNameQuiet("paperMatrix"), 1, GL_FALSE, paper.data());
    if (atSize)
        bindPaperAtSize(paperUnit);
    else
        texture_.bind(paperUnit, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0 + sourceTextureUnit());
    // The pass is the whole picture: the paper below the lines is its own.
    glDisable(GL_BLEND);
    TexelSampling texels(*this);
    standardDraw();
}

bool PaperSketchEffect::drawPaperAtSize(unsigned paperUnit) {
    const std::shared_ptr<Shader> plain = Shader::simpleTextureShader();
    if (!plain) return false;
    if (!paperAtSize_) paperAtSize_ = RenderTexture::cachedRenderTexture();
    const platform::Size pixels{std::round(size().width), std::round(size().height)};
    if (paperDrawn_ && paperAtSize_->size() == pixels && !paperAtSize_->flushed()) return true;
    paperAtSize_->setSize(pixels);
    paperAtSize_->setFlushed(false);
    if (!paperAtSize_->fb()) return false;
    paperAtSize_->saveAndBind();
    loadAttribsForShader(*plain);
    const Mat3 identity = mat3Identity();
    const Mat4 whole = mat4Identity();
    glUniform1i(plain->uniformWithNameQuiet("s_texture"), static_cast<GLint>(paperUnit));
    glUniformMatrix4fv(plain->uniformWithNameQuiet("matrix"), 1, GL_FALSE, whole.data());
    glUniformMatrix3fv(plain->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(plain->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    // Until the photo has loaded its stand-in is drawn, and the paper drawn again next time.
    paperDrawn_ = texture_.bind(paperUnit, GL_LINEAR, GL_CLAMP_TO_EDGE);
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const std::array<float, 8> paper = paperCoordinates(size());
    setPositions(quad, 2);
    setTcoords(paper.data());
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    paperAtSize_->restore();
    return true;
}

void PaperSketchEffect::bindPaperAtSize(unsigned paperUnit) {
    glActiveTexture(GL_TEXTURE0 + paperUnit);
    glBindTexture(GL_TEXTURE_2D, paperAtSize_->name());
    // Over a viewport of its own size each pixel reads its own texel: nearest gives the same for less.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const platform::Size pixels = paperAtSize_->size();
    const bool own = float(viewport[2]) == pixels.width && float(viewport[3]) == pixels.height;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, own ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, own ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
