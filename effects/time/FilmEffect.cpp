/*
 * Records the picture into a store of three cells side by side and draws those cells as a strip
 * moving down the view. Each draw() starts with the plain program, sizes the store, lets advance()
 * record a cell when one is due, and then has drawStrip() paint the cells through the embedded
 * effect's program. drawStrip() leaves that program set as this effect's shader, which is why
 * draw() sets the plain one afresh each time. A tap halts recording until returnToMenu().
 */
#include "effects/time/FilmEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/time/FrameCells.h"
#include "effects/time/FrameStoreSize.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(FilmEffect, StandardEffect);

void FilmEffect::setup() {
    StandardEffect::setup();
    autoAdvance_ = true;
    shotTexture_ = RenderTexture::cachedRenderTexture();
    shotTexture_->setBitsPerPixel(2);
}

void FilmEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

int FilmEffect::textureSideLimit() { return maxTextureSide(); }

void FilmEffect::setEmbeddedEffect(const std::shared_ptr<Effect>& effect) {
    // An effect that is not a StandardEffect casts to null, and drawStrip() then falls back to the
    // first embeddable one.
    embeddedEffect_ = std::dynamic_pointer_cast<StandardEffect>(effect);
}

void FilmEffect::tapAtPoint(platform::Point point) {
    const std::optional<int> cell = gridCellAtPoint(point, maxX(), maxY(), frames, 1);
    if (!cell) return;
    // Recording stops and the store keeps its frames while the strip runs on. Once resumed, it
    // continues with the cell after the tapped one.
    autoAdvance_ = false;
    currentShot_ = *cell;
}

// Frames are written only when the strip moves on, and never while the waiting picture shows.
void FilmEffect::advance() {
    if (t() - lastShot_ > advanceSeconds && autoAdvance_ && !wroteFiller_) {
        // Taking the present time, not the old time plus 0.4, avoids a burst of catching up after
        // a slow draw: a frame recorded at 2.45 puts the next one after 2.85.
        lastShot_ = t();
        currentShot_ = (currentShot_ + 1) % frames;
        shotTexture_->saveAndBind();
        const platform::Size store = shotTexture_->size();
        const auto [x, y, width, height] = gridCellViewport(currentShot_, frames, 1, static_cast<int>(store.width),
                                                            static_cast<int>(store.height));
        // Confines the full quad to one cell; otherwise the picture would stretch over all three.
        glViewport(x, y, width, height);
        loadMvpMatrix();
        reloadMvpMatrix();
        float tcoords[8];
        getTextureCoords(tcoords, maxY() / maxX(), 1);
        const auto quad = fullQuad(maxX(), maxY());
        drawArrays(GL_TRIANGLE_STRIP, quad.data(), tcoords, 4);
        shotTexture_->restore();
    }
    wroteFiller_ = EffectEnvironment::current()->fillerFrame();
}

void FilmEffect::drawStrip() {
    if (!embeddedEffect_) {
        const auto embeddable = Effect::embeddableShaders();
        if (!embeddable.empty()) embeddedEffect_ = std::dynamic_pointer_cast<StandardEffect>(embeddable.front());
    }
    // A group draws through its current child.
    auto* embedded = embeddedEffect_ ? dynamic_cast<StandardEffect*>(&embeddedEffect_->realEffect()) : nullptr;
    // Without a program to draw through, the strip is left out for this frame.
    if (!embedded || !embedded->shader()) return;
    // The embedded effect loads its own uniforms into its program, which then draws the strip.
    embedded->loadAttribs();
    // Uniforms belong to the program, so the values the embedded effect has just loaded stay in
    // place while this effect adds its own.
    setShader(embedded->shader());
    loadAttribs();
    Shader& program = *shader();
    setUniform(program, "s_texture", 2);
    loadMvpMatrix();
    reloadMvpMatrix();
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    const float x = maxX(), y = maxY();
    // Wrapping at one frame height, 2 y, keeps the view covered: the strip reaches from -3 y -
    // offset to 3 y - offset, which contains -y to y for offsets from 0 to 2 y.
    const float offset = std::fmod(runSpeed * t(), 2 * y);
    for (int i = 0; i < frames; ++i) {
        const float third = 1.0f / frames;
        // Column-major: u becomes u / 3 + i / 3, so the middle of cell 2 is read at 0.5 / 3 + 2 /
        // 3, about 0.83.
        const Mat3 frame = {third, 0, 0, 0, 1, 0, static_cast<float>(i) * third, 0, 1};
        glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, frame.data());
        bindTextureOnUnit(2, shotTexture_->name(), true);
        const float centre = 2 * y * static_cast<float>(i - 1) - offset;
        const float quad[8] = {-x, centre - y, x, centre - y, -x, centre + y, x, centre + y};
        drawArrays(GL_TRIANGLE_STRIP, quad, unitTcoords.data(), 4);
    }
}

void FilmEffect::draw() {
    setShader(Shader::simpleTextureShader());
    if (!shader() || !shotTexture_) return;
    const platform::Size stable = stableSize();
    const platform::Size cell = cellSizeFitting(stable, frames, 1, textureSideLimit());
    // The store is always a whole number of cells wide, so the thirds used in drawStrip() fall on
    // cell borders.
    shotTexture_->setSize({cell.width * frames, cell.height});
    loadAttribs();
    // Must run before drawStrip(), while the plain program is still set, so that cells hold the
    // picture without the embedded effect's colours.
    advance();
    drawStrip();
}
