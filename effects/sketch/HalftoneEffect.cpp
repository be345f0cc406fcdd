#include "effects/sketch/HalftoneEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SketchPalette.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(HalftoneEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return HalftoneEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        HalftoneEffect::multiEffectSetupWithParent(parent);
                    }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int index, MultiEffect& parent) {
                        return HalftoneEffect::multiEffectSelected(child, index, parent);
                    }));

namespace {

// Previews whose sides add up to less than this get a screen of half the pitch.
constexpr float smallPreview = 260;

HalftoneEffect* halftone(Effect* effect) { return dynamic_cast<HalftoneEffect*>(effect); }

HalftoneEffect* childWithControl(const MultiEffect& parent, HalftoneEffect::Control control) {
    for (const std::shared_ptr<Effect>& child : parent.effects())
        if (HalftoneEffect* candidate = halftone(child.get()); candidate && candidate->control() == control)
            return candidate;
    return nullptr;
}

} // namespace

HalftoneEffect::HalftoneEffect() = default;

std::shared_ptr<HalftoneEffect> HalftoneEffect::controlChild(Control control) {
    auto effect = std::make_shared<HalftoneEffect>();
    effect->control_ = control;
    switch (control) {
    case Control::colorToggle: effect->useColor_ = false; break;
    case Control::sketchToggle: effect->sketch_ = true; break;
    case Control::paperStepper: effect->background_ = 1; break;
    case Control::dotStepper:
        effect->useColor_ = false;
        effect->foreground_ = 1;
        break;
    case Control::none: break;
    }
    return effect;
}

EffectList HalftoneEffect::multiEffectList() {
    return {controlChild(Control::colorToggle), controlChild(Control::sketchToggle), controlChild(Control::paperStepper),
            controlChild(Control::dotStepper)};
}

void HalftoneEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    parent.setCurrentEffect(std::make_shared<HalftoneEffect>());
    for (const std::shared_ptr<Effect>& child : parent.effects()) {
        const HalftoneEffect* candidate = halftone(child.get());
        if (!candidate) continue;
        if (candidate->control() == Control::sketchToggle) parent.setSketchEffect(child);
        // Dots are black in colour mode, so their colour only matters in black and white.
        if (candidate->control() == Control::dotStepper) parent.setEffect(*child, true);
    }
    // The toggles at the strip's left end, the steppers at its right.
    parent.setLeftSideCount(2);
}

bool HalftoneEffect::multiEffectSelected(Effect& child, int, MultiEffect& parent) {
    HalftoneEffect* tapped = halftone(&child);
    const std::shared_ptr<Effect> current = parent.currentEffect();
    HalftoneEffect* shown = halftone(current.get());
    if (!tapped || !shown) return false;
    switch (tapped->control_) {
    case Control::dotStepper:
        shown->foreground_ = tapped->foreground_;
        tapped->foreground_ = SketchPalette::nextDark(tapped->foreground_);
        break;
    case Control::paperStepper:
        shown->background_ = tapped->background_;
        tapped->background_ = SketchPalette::nextLight(tapped->background_);
        break;
    case Control::colorToggle:
        tapped->useColor_ = shown->useColor_;
        shown->useColor_ = !shown->useColor_;
        break;
    case Control::sketchToggle:
    case Control::none: break;
    }
    HalftoneEffect* paper = childWithControl(parent, Control::paperStepper);
    HalftoneEffect* dots = childWithControl(parent, Control::dotStepper);
    HalftoneEffect* colors = childWithControl(parent, Control::colorToggle);
    HalftoneEffect* sketches = childWithControl(parent, Control::sketchToggle);
    // Each control previews its own next value with the rest of the current settings.
    for (HalftoneEffect* preview : {paper, colors, sketches})
        if (preview) preview->foreground_ = shown->foreground_;
    for (HalftoneEffect* preview : {dots, colors, sketches})
        if (preview) preview->background_ = shown->background_;
    for (HalftoneEffect* preview : {paper, sketches})
        if (preview) preview->useColor_ = shown->useColor_;
    if (dots) parent.setEffect(*dots, shown->useColor_);
    return false;
}

HalftoneEffect::Grid HalftoneEffect::gridFor(platform::Size pixels, float scaleFactor) {
    Grid grid;
    const float f = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    grid.e = pixels.width + pixels.height < smallPreview ? 0.5f : 1.0f;
    const float c = std::min(f, 1.0f);
    grid.dx = std::max(1, static_cast<int>(8 * grid.e / c));
    grid.dy = std::max(1, static_cast<int>(6 * grid.e / c));
    grid.nx = static_cast<int>(pixels.width / static_cast<float>(grid.dx) + 1) + 2;
    grid.ny = static_cast<int>(pixels.height / static_cast<float>(grid.dy) + 1) + 2;
    grid.msize = grid.e * 8.9f * std::max(f, 1.0f);
    return grid;
}

void HalftoneEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Halftone", "Halftone"));
    clearShader_ = Shader::plainColorShader();
}

void HalftoneEffect::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    const Grid grid = gridFor(size(), scaleFactor());
    fillWithPaper();
    StandardEffect::loadAttribs();
    Shader& program = *shader();
    glUniform1f(program.uniformWithNameQuiet("msize"), grid.msize);
    const SketchPalette::Color dot = useColor_ ? SketchPalette::Color{0, 0, 0, 1} : SketchPalette::dark(foreground_);
    glUniform3f(program.uniformWithNameQuiet("color"), dot[0], dot[1], dot[2]);
    const GLint brightness = program.uniformWithNameQuiet("brightnessMult");
    const float nx = static_cast<float>(grid.nx), ny = static_cast<float>(grid.ny);
    if (useColor_) {
        // Each screen takes its own channel away where the picture lacks it.
        const Offset offsets[3] = {{0, 0.5f / ny}, {0, 0}, {0.5f / nx, 0.5f / ny}};
        for (int channel = 0; channel < 3; ++channel) {
            glColorMask(channel == 0, channel == 1, channel == 2, GL_FALSE);
            glUniform3f(brightness, channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f);
            drawScreen(grid, offsets[channel]);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    } else {
        glUniform3f(brightness, 0.333333f, 0.333333f, 0.333333f);
        drawScreen(grid, {0.5f / nx, 0.5f / ny});
    }
    if (sketch_) drawSketch();
}

void HalftoneEffect::fillWithPaper() {
    if (!clearShader_) return;
    Shader& plain = *clearShader_;
    plain.useProgram();
    const Mat4 identity = mat4Identity();
    glUniformMatrix4fv(plain.uniformWithNameQuiet("matrix"), 1, GL_FALSE, identity.data());
    const SketchPalette::Color paper = SketchPalette::light(background_);
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLint position = plain.attributeWithNameQuiet("position");
    const GLint color = plain.attributeWithNameQuiet("color");
    if (position < 0) return;
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, quad);
    EffectEnvironment::current()->enableVertexAttribArray(position);
    if (color >= 0) {
        glDisableVertexAttribArray(static_cast<GLuint>(color));
        glVertexAttrib4f(static_cast<GLuint>(color), paper[0], paper[1], paper[2], paper[3]);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void HalftoneEffect::drawScreen(const Grid& grid, Offset offset) {
    const float w = size().width, h = size().height;
    const float x = maxX(), y = maxY();
    std::vector<float> positions(static_cast<std::size_t>(grid.nx) * 2), tcoords(positions.size());
    for (int row = 0; row < grid.ny; ++row) {
        const float v = static_cast<float>((row - 1) * grid.dy) / h + offset.y;
        // Odd rows sit half a pitch over, so the dots pack as a screen does.
        const float rowOffset = offset.x + (row % 2 == 1 ? 0.5f / static_cast<float>(grid.nx) : 0.0f);
        for (int k = 0; k < grid.nx; ++k) {
            const float u = static_cast<float>((k - 1) * grid.dx) / w + rowOffset;
            const std::size_t i = static_cast<std::size_t>(k) * 2;
            positions[i] = (2 * u - 1) * x;
            positions[i + 1] = (2 * v - 1) * y;
            tcoords[i] = u;
            tcoords[i + 1] = v;
        }
        setPositions(positions.data(), 2);
        setTcoords(tcoords.data());
        glDrawArrays(GL_POINTS, 0, grid.nx);
    }
}
