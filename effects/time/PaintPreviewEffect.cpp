/*
 * Draws one item of a painting strip in layers: the picture, a disc showing brush size and colour,
 * and at times a yellow pulse. draw() first settles size and colour from the shared paint
 * controls, or from defaults without them. It stores the size in brushSize_, which drawDisc()
 * reads, and passes on the picture's texture coordinates so that the disc samples the same crop.
 * The eraser swaps the colour treatment of picture and disc.
 */
#include "effects/time/PaintPreviewEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/color/ColorMatrix.h"
#include "effects/color/SingleColorEffect.h"
#include "effects/time/BrushGeometry.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PaintPreviewEffect, StandardEffect);

namespace {

constexpr float pulseSeconds = 2;

} // namespace

void PaintPreviewEffect::createShader() { setShader(Shader::swapColorsShader()); }

void PaintPreviewEffect::drawDisc(const PaintColor& color, const float itemTcoords[8]) {
    Shader& program = *shader();
    if (isEraser())
        uploadColorMatrix(program, identityColorMatrix());
    else
        SingleColorEffect::loadColorForShader(program, {0, 0, 0}, {2 * color[0], 2 * color[1], 2 * color[2]});
    const float radius = discScale * brushSize_;
    const auto fan = discFan({0, 0}, radius);
    // The disc shows the middle of the picture at the item's scale.
    const float ds = (0.5f - itemTcoords[0]) * radius / maxX(), dt = (0.5f - itemTcoords[1]) * radius / maxY();
    std::array<float, 2 * discFanVertices> tcoords{};
    tcoords[0] = tcoords[1] = 0.5f;
    // The first pair is the fan's centre, already set to 0.5. A rim point divided by the radius is
    // its direction; at radius 0 that is NaN, which the conditionals below replace with 0.
    for (std::size_t i = 2; i < fan.size(); i += 2) {
        const float c = fan[i] / radius, s = fan[i + 1] / radius;
        tcoords[i] = 0.5f + ds * (radius > 0 ? c : 0);
        tcoords[i + 1] = 0.5f + dt * (radius > 0 ? s : 0);
    }
    drawArrays(GL_TRIANGLE_FAN, fan.data(), tcoords.data(), discFanVertices);
}

// Yellow over the item, its alpha rising from 0 to 0.5 and back every two seconds.
void PaintPreviewEffect::drawPulse() {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    // At t() = 0.5 both u and alpha are 0.25; at 1.5 u is 0.75 and alpha is back at 0.25.
    const float u = std::fmod(t(), pulseSeconds) * 0.5f;
    const float alpha = u <= 0.5f ? u : 1 - u;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    loadAttribsForShader(*plain);
    setConstantAttribute(*plain, "color", {1, 1, 0, alpha});
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), nullptr, 4);
    glDisable(GL_BLEND);
}

void PaintPreviewEffect::draw() {
    if (!shader()) return;
    const std::shared_ptr<PaintControls> controls = paintControls();
    const float brush = controls ? controls->strokes->brushSize() : PaintStrokes::initialBrushSize;
    brushSize_ = color_ ? brush : PaintControls::nextBrushSize(brush);
    const PaintColor color = color_ ? *color_ : (controls ? controls->strokes->color() : PaintColor{1, 0, 0, 1});

    loadAttribs();
    Shader& program = *shader();
    if (isEraser())
        SingleColorEffect::loadColorForShader(program, {0, 0, 0}, {1, 1, 1});
    else
        uploadColorMatrix(program, identityColorMatrix());
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1, 1);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), tcoords, 4);
    drawDisc(color, tcoords);

    if (!controls || controls->selectedSwatch().get() != this) return;
    const std::shared_ptr<Effect> painter = controls->painter.lock();
    if (painter && painter->fullScreen()) drawPulse();
}
