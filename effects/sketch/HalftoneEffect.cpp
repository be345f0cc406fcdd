/*
 * Draws a halftone in two passes: a small table first receives one texel for each dot, then a
 * full-screen pass reads it to decide which dots cover each pixel. Both passes load the same grid
 * uniforms, so they must agree on the grid computed at the start of the draw. Screen programs are
 * generated for the number of neighbouring dots a pixel must examine and kept for reuse. In the
 * group, a hidden current effect holds the settings, and taps on the control children copy values
 * into it and then refresh the other children's previews.
 */
#include "effects/sketch/HalftoneEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/HalftoneScreenText.h"
#include "effects/sketch/SobelShaderText.h"
#include "effects/sketch/SketchPalette.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFilterScope.h"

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
// The screen program looks this many dot steps each way at most.
constexpr float maxReach = 3.9f;

// Either main is appended to the generated screen text, which has to declare halftone() before it.
constexpr const char* plainMain = R"glsl(
void main() { gl_FragColor = halftone(); }
)glsl";

constexpr const char* sketchedMain = R"glsl(
void main() { gl_FragColor = sketchOver(halftone(), vec4(0.0)); }
)glsl";

// The picture on a unit minified as it is magnified while the scope lives: the point program read
// it in its vertex stage, where a read is always a magnification, and the size table reads it at
// the dots' places, whose steps from texel to texel would otherwise pick the minifying filter.
TextureFilterScope magnifiedSampling(unsigned unit) {
    const GLint magnifying = TextureFilterScope::magFilterOn(unit);
    return TextureFilterScope(unit, magnifying, magnifying);
}

// A null pointer or an effect of another class gives null, so callers can pass in whatever the
// group holds.
HalftoneEffect* halftone(Effect* effect) { return dynamic_cast<HalftoneEffect*>(effect); }

// The first match in the group's order wins, and null comes back when the group lacks that
// control, which is why the callers test each result.
HalftoneEffect* childWithControl(const MultiEffect& parent, HalftoneEffect::Control control) {
    for (const std::shared_ptr<Effect>& child : parent.effects())
        if (HalftoneEffect* candidate = halftone(child.get()); candidate && candidate->control() == control)
            return candidate;
    return nullptr;
}

} // namespace

HalftoneEffect::HalftoneEffect() = default;

// Each child differs from a default halftone by the change its tap would make. The dot stepper
// also leaves colour mode, since its dot colour would not show there.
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

// The current effect is a new object outside the child list, so the search below cannot meet it.
// The children must already be in the parent, as they are looked up by their control.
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

// A stepper holds the value after the shown one: with paper 0 shown and 1 on the control, a tap
// shows 1 and moves the control on to nextLight(1). Nothing changes if either effect is not a
// halftone.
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
        // The control takes the old mode before the shown effect flips, so the two stay opposite:
        // from colour shown, the tap shows black and white and the control previews colour.
        tapped->useColor_ = shown->useColor_;
        shown->useColor_ = !shown->useColor_;
        break;
    // The sketch control was handed to the parent during setup, so no setting is changed for it
    // here; the previews below are still refreshed.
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
    // The paper stepper is left out because it holds its own next paper, just as the dot stepper
    // was left out above.
    for (HalftoneEffect* preview : {dots, colors, sketches})
        if (preview) preview->background_ = shown->background_;
    // The colour toggle must keep the opposite mode, and the dot stepper stays in black and white
    // so that its colour can be seen.
    for (HalftoneEffect* preview : {paper, sketches})
        if (preview) preview->useColor_ = shown->useColor_;
    // This runs after the switch, so the dot stepper follows the mode just chosen.
    if (dots) parent.setEffect(*dots, shown->useColor_);
    return false;
}

// For 1080 by 1920 pixels at factor 1 the spacing is 8 by 6, with 138 dots a row, 323 rows and a
// largest dot of 8.9. A 100 by 100 preview gets spacing 4 by 3, 28 dots, 36 rows and a largest dot
// of 4.45.
HalftoneEffect::Grid HalftoneEffect::gridFor(platform::Size pixels, float scaleFactor) {
    Grid grid;
    // A zero, negative or undefined factor counts as 1, which also keeps the divisions below away
    // from zero.
    const float f = scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    grid.e = pixels.width + pixels.height < smallPreview ? 0.5f : 1.0f;
    // A factor below 1 spreads the dots and leaves their size alone, while one above 1 enlarges
    // the dots and leaves their spacing: 0.5 gives spacing 16 by 12, and 2 gives a largest dot of
    // 17.8.
    const float c = std::min(f, 1.0f);
    grid.dx = std::max(1, static_cast<int>(8 * grid.e / c));
    grid.dy = std::max(1, static_cast<int>(6 * grid.e / c));
    // Adding 1 before the cut covers a partly filled last cell, and the 2 more give the screen a
    // margin past the edge.
    grid.nx = static_cast<int>(pixels.width / static_cast<float>(grid.dx) + 1) + 2;
    grid.ny = static_cast<int>(pixels.height / static_cast<float>(grid.dy) + 1) + 2;
    grid.msize = grid.e * 8.9f * std::max(f, 1.0f);
    return grid;
}

// Shape and sketch flag together form the key, so switching the sketch off and on again finds the
// earlier program. Anything else that alters the generated text must join the key, or a wrong
// program would be returned.
std::shared_ptr<Shader> HalftoneEffect::screenProgram(const HalftoneScreenShape& shape) {
    for (const auto& [made, program] : screenPrograms_)
        if (made.shape == shape && made.sketch == sketch_) return program;
    const std::string screens = halftoneScreenText(shape);
    // With the sketch, its lines go over the screens as its overlay would have drawn them.
    const std::string text = sketch_ ? sketchFragment((screens + sketchedMain).c_str())
                                     : sobelFragment((screens + plainMain).c_str());
    auto program = Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, text);
    // The result is stored whatever it is, so a shape is requested once, and entries stay as long
    // as the effect does.
    screenPrograms_.push_back({{shape, sketch_}, program});
    return program;
}

// A reach of 0.6 gives floor(1.2) + 1 = 2 dots. The limit on the reach caps this at floor(7.82) +
// 1 = 8, which bounds the work for each pixel.
HalftoneScreenShape HalftoneEffect::screenShape(Reach reach) const {
    HalftoneScreenShape shape;
    shape.colour = useColor_;
    // Within reach either way lie at most this many whole steps.
    shape.dotsLooked = static_cast<int>(std::floor(2 * reach.x)) + 1;
    shape.rowsLooked = static_cast<int>(std::floor(2 * reach.y)) + 1;
    shape.edgeSlack = edgeSlack_;
    return shape;
}

// With the viewport as large as the effect, spacing 8 by 6 and a largest dot of 8.9, half a dot is
// about 4.47 pixels, so the reach is about 0.57 by 0.75 and two dots each way suffice. A largest
// dot of 17.8 raises it to about 1.12 by 1.50, which needs three. The effect's size is a divisor,
// so the caller must have checked it.
HalftoneEffect::Reach HalftoneEffect::reachFor(const Grid& grid) const {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The effect's corners fill the viewport: the steps between dots in window pixels.
    const float stepX = static_cast<float>(grid.dx) * static_cast<float>(viewport[2]) / size().width;
    const float stepY = static_cast<float>(grid.dy) * static_cast<float>(viewport[3]) / size().height;
    // A dot reaches half the largest dot from its centre, and its snapping a little more.
    const float half = grid.msize / 2 + 1.0f / 64;
    // The small addition comes after the cap and widens the search, so that rounding does not drop
    // a dot that just touches the pixel.
    return {std::min(half / stepX, maxReach) + 0.01f, std::min(half / stepY, maxReach) + 0.01f};
}

// The screen of a full-size look: two dots along a row and two rows.
void HalftoneEffect::createShader() { setShader(screenProgram(screenShape({0.6f, 0.8f}))); }

void HalftoneEffect::draw() {
    if (!hasDrawableSize(*this)) return;
    const Grid grid = gridFor(size(), scaleFactor());
    const Reach reach = reachFor(grid);
    // The reach depends on the viewport and size of this draw, so the program is chosen anew each
    // time; an unchanged shape costs only the search.
    setShader(screenProgram(screenShape(reach)));
    if (!shader() || !shader()->program()) return;
    StandardEffect::loadAttribs();
    // The table must be finished before the screen pass samples it, and without it nothing is
    // drawn.
    if (!drawSizeTable(grid)) return;
    Shader& program = *shader();
    // Uniforms go to the program in use, and the table pass used another, so everything for the
    // screens is loaded after it.
    loadAttribsForShader(program);
    loadScreens(program, grid, reach);
    // The light pencil lines of StandardEffect::drawSketch.
    if (sketch_) loadSketchLinesForShader(program, true);
    const unsigned sizesUnit = sourceTextureUnit() == 1 ? 2 : 1;  // clear of the picture's own unit
    glUniform1i(program.uniformWithNameQuiet("s_sizes"), static_cast<GLint>(sizesUnit));
    glActiveTexture(GL_TEXTURE0 + sizesUnit);
    glBindTexture(GL_TEXTURE_2D, sizeTable_->name());
    // Each texel belongs to one dot, and linear filtering would mix the sizes of neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The picture's unit becomes active again before the quad is drawn.
    glActiveTexture(GL_TEXTURE0 + sourceTextureUnit());
    standardDraw();
}

// The program and the table are made on first use. Each failure returns before the target is
// bound, so there is no binding to undo on those paths.
bool HalftoneEffect::drawSizeTable(const Grid& grid) {
    if (!sizesProgram_)
        sizesProgram_ = Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, halftoneSizesFragment());
    if (!sizesProgram_ || !sizesProgram_->program()) return false;
    if (!sizeTable_) sizeTable_ = RenderTexture::cachedRenderTexture();
    const int screens = useColor_ ? 3 : 1;
    // In colour the three screens are stacked in one table: a grid of 138 by 323 needs 138 by 969
    // texels.
    sizeTable_->setSize({static_cast<float>(grid.nx), static_cast<float>(grid.ny * screens)});
    sizeTable_->setFlushed(false);
    if (!sizeTable_->fb()) return false;
    sizeTable_->saveAndBind();
    Shader& program = *sizesProgram_;
    loadAttribsForShader(program);
    loadScreenGrid(program, grid);
    const bool blending = glIsEnabled(GL_BLEND);
    // The texels are values to be stored as computed, so blending with the table's old content
    // would spoil them. It is switched back on only if it was on before.
    glDisable(GL_BLEND);
    {
        const TextureFilterScope sampling = magnifiedSampling(sourceTextureUnit());
        standardDraw();
    }
    if (blending) glEnable(GL_BLEND);
    sizeTable_->restore();
    return true;
}

// Both passes call this, which keeps the dot a pixel looks up at the place where its size was
// measured.
void HalftoneEffect::loadScreenGrid(Shader& program, const Grid& grid) {
    const float w = size().width, h = size().height;
    const float nx = static_cast<float>(grid.nx), ny = static_cast<float>(grid.ny);
    glUniform1f(program.uniformWithNameQuiet("msize"), grid.msize);
    glUniform4f(program.uniformWithNameQuiet("pitch"), static_cast<float>(grid.dx), static_cast<float>(grid.dy), w, h);
    glUniform2f(program.uniformWithNameQuiet("gridCount"), nx, ny);
    // Offsets are fractions of the whole grid, so half a column among 138 is 0.5 / 138, about
    // 0.0036.
    glUniform1f(program.uniformWithNameQuiet("oddShift"), 0.5f / nx);
    if (useColor_) {
        // Each screen takes its own channel away where the picture lacks it.
        const float offsets[6] = {0, 0.5f / ny, 0, 0, 0.5f / nx, 0.5f / ny};
        // Three weights for each screen, in the same order as the offsets, each triple selecting
        // one channel.
        const float weights[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniform2fv(program.uniformWithNameQuiet("offsets"), 3, offsets);
        glUniform3fv(program.uniformWithNameQuiet("brightnessMult"), 3, weights);
    } else {
        glUniform2f(program.uniformWithNameQuiet("offsets"), 0.5f / nx, 0.5f / ny);
        // A single screen weighs the channels equally, so its dots follow their plain average.
        glUniform3f(program.uniformWithNameQuiet("brightnessMult"), 0.333333f, 0.333333f, 0.333333f);
    }
}

void HalftoneEffect::loadScreens(Shader& program, const Grid& grid, Reach reach) {
    loadScreenGrid(program, grid);
    const int screens = useColor_ ? 3 : 1;
    // One texel of the table: the height counts the stacked screens, so the vertical step in
    // colour is a third of that for one screen.
    glUniform2f(program.uniformWithNameQuiet("sizesStep"), 1.0f / static_cast<float>(grid.nx),
                1.0f / static_cast<float>(grid.ny * screens));
    if (!useColor_) {
        const SketchPalette::Color dot = SketchPalette::dark(foreground_);
        glUniform3f(program.uniformWithNameQuiet("dotColor"), dot[0], dot[1], dot[2]);
    }
    const SketchPalette::Color paper = SketchPalette::light(background_);
    glUniform4f(program.uniformWithNameQuiet("paper"), paper[0], paper[1], paper[2], paper[3]);
    glUniform2f(program.uniformWithNameQuiet("reach"), reach.x, reach.y);
    loadScreenPlacing(program);
}

// Gives the shader what it needs to carry a dot's place through the matrix and viewport to window
// pixels. A viewport of 1080 by 1920 at the origin maps x by 540 and 540, so -1 lands at 0 and 1
// at 1080.
void HalftoneEffect::loadScreenPlacing(Shader& program) {
    const Mat4& mvp = mvpMatrix();
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float halfWidth = static_cast<float>(viewport[2]) / 2, halfHeight = static_cast<float>(viewport[3]) / 2;
    glUniform2f(program.uniformWithNameQuiet("corner"), maxX(), maxY());
    // Only the x and y scales and shifts are passed on, so the placing holds only while the matrix
    // neither rotates nor skews.
    glUniform4f(program.uniformWithNameQuiet("screenMatrix"), mvp[0], mvp[5], mvp[12], mvp[13]);
    glUniform4f(program.uniformWithNameQuiet("viewportMap"), halfWidth, halfHeight,
                static_cast<float>(viewport[0]) + halfWidth, static_cast<float>(viewport[1]) + halfHeight);
}
