/*
 * Draws the picture as a grid of cells whose counts per axis are kept as fractions and rounded
 * only on their way to the shader. draw() takes one of two routes: a single program for cells,
 * plain copy and lines together, or separate passes when no lines are wanted or that program is
 * missing. Both routes run the virtual loadAttribs(), which also advances the animation, so it
 * must run just once per frame. createShader() comes first, since draw() does nothing without a
 * shader.
 */
#include "effects/shape/tiles/PixelateEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/sketch/SobelShaderText.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(PixelateEffect, DirectionsEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PixelateEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        PixelateEffect::multiEffectSetupWithParent(parent);
                    }));

PixelateEffect::PixelateEffect(float dirX, float dirY)
    : animDirX_(dirX), animDirY_(dirY), animate_(dirX != 0 || dirY != 0) {}

EffectList PixelateEffect::multiEffectList() {
    auto plain = std::make_shared<PixelateEffect>(0.0f, 0.0f);
    plain->setAddPlain(true);
    plain->setGrid(16, 16);
    auto sketchToggle = std::make_shared<PixelateEffect>(0.0f, 0.0f);
    sketchToggle->setSketch(true);
    // The toggle must stay last, because multiEffectSetupWithParent() takes the parent's last
    // child as the sketch effect.
    return {std::make_shared<PixelateEffect>(0.0f, 0.0f), std::make_shared<PixelateEffect>(1.0f, 1.0f),
            std::make_shared<PixelateEffect>(1.0f, 0.71911f), plain, sketchToggle};
}

void PixelateEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    if (!parent.effects().empty()) parent.setSketchEffect(parent.effects().back());
}

namespace {

// The blocks as "Pixelate.fsh" draws them, with the plain picture blended in at plainAlpha as the
// plain pass did (under blending by source alpha) when "plainAlpha" is set, and the light pencil
// lines of StandardEffect::drawSketch over them.
std::string sketchedMain(bool plain) {
    std::string main = R"glsl(
uniform highp float gridX;
uniform highp float gridY;
uniform float plainAlpha;

void main() {
    vec2 corner = vec2(floor(tcoordVarying.x * gridX) / gridX, floor(tcoordVarying.y * gridY) / gridY);
    vec4 blocks = texture2D(s_texture, corner);
)glsl";
    // Alpha is weighted like the colours, as GL blending does it: over opaque blocks, 0.4 * 0.4 +
    // 1 * 0.6 gives 0.76.
    main += plain ? R"glsl(    vec4 plain = vec4(texture2D(s_texture, tcoordVarying).rgb, plainAlpha);
    blocks = plain * plainAlpha + blocks * (1.0 - plainAlpha);
)glsl"
                  : "";
    return main + "    gl_FragColor = sketchOver(blocks, vec4(0.0));\n}\n";
}

} // namespace

void PixelateEffect::createShader() {
    setShader(Shader::pixelateShader());
    plainShader_ = Shader::shaderWithName("MosaicZoomPlain");
    for (bool plain : {false, true})
        sketchedShaders_[plain ? 1 : 0] =
            Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, sketchFragment(sketchedMain(plain).c_str()));
}

void PixelateEffect::breathe(float& grid, float& direction, float dt) {
    // Equal times give equal ratios: at direction 1, a grid of 30 becomes about 81.5 after one
    // unit of time. The logarithm needs a grid above zero.
    grid = std::exp(std::log(grid) + dt * direction);
    if (grid > maxGrid) {
        grid = maxGrid;
        // The sign is forced inward rather than flipped, so a value found outside the range twice
        // running cannot turn back outward.
        direction = -std::fabs(direction);
    } else if (grid < minAnimatedGrid) {
        grid = minAnimatedGrid;
        direction = std::fabs(direction);
    }
}

void PixelateEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    if (const std::shared_ptr<Shader>& program = shader()) {
        // Only the uniform is rounded; the member keeps its fraction, or slow steps would be
        // rounded away. The frame shows the value from before this call's breathing.
        setUniform(*program, "gridX", std::round(gridX_));
        setUniform(*program, "gridY", std::round(gridY_));
    }
    if (animate_) {
        breathe(gridX_, animDirX_, dt());
        breathe(gridY_, animDirY_, dt());
    }
}

void PixelateEffect::draw() {
    if (!shader()) return;
    if (sketch_ && sketchedShaders_[addPlain_ ? 1 : 0]) {
        drawSketched();
        return;
    }
    loadAttribs();
    standardDraw();
    if (addPlain_ && plainShader_) {
        // The second pass uses loadAttribsForShader() and not loadAttribs(), which would breathe
        // the grid a second time in the same frame.
        loadAttribsForShader(*plainShader_);
        setConstantAttribute(*plainShader_, "alpha", plainAlpha);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        standardDraw();
        glDisable(GL_BLEND);
    }
    if (sketch_) drawSketch();
}

void PixelateEffect::drawSketched() {
    const std::shared_ptr<Shader> blocks = shader();
    Shader& program = *sketchedShaders_[addPlain_ ? 1 : 0];
    // The grid's uniforms (and its breathing) go to the one-pass program for this draw.
    setShader(sketchedShaders_[addPlain_ ? 1 : 0]);
    // loadAttribs() writes to whatever shader() returns, overrides in subclasses included, hence
    // the swap around it. The local copy keeps the blocks' shader alive until it is put back.
    loadAttribs();
    setShader(blocks);
    loadSketchLinesForShader(program, true);
    setUniform(program, "plainAlpha", plainAlpha);
    glDisable(GL_BLEND);
    standardDraw();
}

std::string PixelateEffect::directions() {
    return platform::localized("Use two-finger pinch to adjust pixel size.");
}

void PixelateEffect::zoomByX(float x, float y) {
    dismissDirections();
    if (animate_) return;
    // Exponential scaling makes opposite pinches cancel out: x = 0.69 takes 30 cells to about 15,
    // and -0.69 brings them back. The lower bound keeps the count above zero.
    gridX_ = std::clamp(gridX_ * std::exp(-x), minGrid, maxGrid);
    gridY_ = std::clamp(gridY_ * std::exp(-y), minGrid, maxGrid);
}
