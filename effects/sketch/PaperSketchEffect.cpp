#include "effects/sketch/PaperSketchEffect.h"

#include <GLES2/gl2.h>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PaperSketchEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PaperSketchEffect::multiEffectList(); }));

namespace {

// White paper while the photo loads.
constexpr std::uint8_t whitePaper = 255;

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

void PaperSketchEffect::setup() {
    StandardEffect::setup();
    if (!name_.empty()) texture_ = PatternTexture(name_, whitePaper);
}

void PaperSketchEffect::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    loadAttribs();
    drawPaper();
    drawSketch(false);
}

void PaperSketchEffect::drawPaper() {
    Shader& program = *shader();
    const Mat3 identity = mat3Identity();
    glUniform1i(program.uniformWithNameQuiet("s_texture"), 1);
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    texture_.bind(1, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    const std::array<float, 8> paper = paperCoordinates(size());
    setPositions(quad, 2);
    setTcoords(paper.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
