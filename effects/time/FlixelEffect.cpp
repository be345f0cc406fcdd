/*
 * Lays a stored layer over the live picture, with the layer's alpha saying how far each spot is
 * frozen. A positive instance starts from an empty layer and blends the present picture in where
 * touched; the other kind starts from a full copy and cuts transparent holes in it. Touch handlers
 * just note a point under touchLock_; draw() later picks it up, resets the layer if asked, paints
 * the disc and composites. The layer's colour is kept multiplied by its alpha throughout, and the
 * final blend depends on that.
 */
#include "effects/time/FlixelEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <optional>

#include "effects/time/BrushGeometry.h"
#include "effects/time/PaintLayer.h"
#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(FlixelEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return FlixelEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName,
                    MultiEffectSetupOperation([](const std::string&, MultiEffect& group) { FlixelEffect::multiEffectSetup(group); }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int, MultiEffect& group) {
                        return FlixelEffect::multiEffectSelected(child, group);
                    }));

namespace {

// Fully frozen out to two thirds of the radius, fading to the rim.
constexpr float centreAlpha = 3;

} // namespace

EffectList FlixelEffect::multiEffectList() {
    return {std::make_shared<StandardEffect>(), std::make_shared<FlixelEffect>(false), std::make_shared<FlixelEffect>(true)};
}

void FlixelEffect::multiEffectSetup(MultiEffect& group) {
    paintGroupSetup()(group.effectClass(), group);
    // Set after the shared group setup, so this count stands whatever that setup chose.
    group.setLeftSideCount(1);
}

bool FlixelEffect::multiEffectSelected(Effect& child, MultiEffect& group) {
    auto painter = std::dynamic_pointer_cast<FlixelEffect>(group.currentEffect());
    if (!painter) return false;
    // Choosing the other mode flips both instances: the current painter takes the chosen mode and
    // the chosen item takes the old one, so the two still offer one of each. Choosing the painter
    // itself, or the plain child, just clears the layer.
    if (auto* toggle = dynamic_cast<FlixelEffect*>(&child); toggle && toggle != painter.get()) {
        painter->togglePositive();
        toggle->togglePositive();
    }
    painter->requestReset();
    return false;
}

void FlixelEffect::createShader() { setShader(Shader::shaderWithName("MosaicZoomPlain")); }

void FlixelEffect::setup() {
    StandardEffect::setup();
    shotTexture_ = RenderTexture::cachedRenderTexture();
}

std::string FlixelEffect::directions() { return platform::localized("Tap to freeze part of the image."); }

void FlixelEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

void FlixelEffect::tapAtPoint(platform::Point point) {
    dragToPoint(point);
    EffectSceneServices::current()->disableTopButtons(*this);
}

void FlixelEffect::dragToPoint(platform::Point point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    std::lock_guard lock(touchLock_);
    // The flag means a disc is waiting, whether it will freeze or clear. Touches arriving between
    // two draws overwrite each other, and the last point is painted.
    clearArea_ = true;
    touched_ = point;
}

float FlixelEffect::discRadiusNow() const {
    if (!fullScreen()) return menuDiscRadius;
    // The phone's radius applies to freezing alone; clearing uses the general radius on every
    // device.
    if (positive_ && EffectEnvironment::current()->isPhone()) return phoneDiscRadius;
    return discRadius;
}

// Positive: nothing frozen. Otherwise: the live picture of this moment, all frozen.
void FlixelEffect::resetLayer() {
    shotTexture_->saveAndBind();
    if (positive_) {
        // Colour must be zero as well as alpha, because draw() adds the layer's colour unscaled.
        clearColour({0, 0, 0, 0});
    } else if (const std::shared_ptr<Shader> simple = Shader::simpleTextureShader()) {
        loadAttribsForShader(*simple);
        const auto quad = fullQuad(maxX(), maxY());
        drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
    }
    shotTexture_->restore();
    shotTexture_->setPreserve(false);
}

void FlixelEffect::clearArea(platform::Point centre) {
    const bool freezing = positive_;
    const float radius = discRadiusNow();
    shotTexture_->saveAndBind();
    loadAttribs();
    Shader* program = shader().get();
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!freezing && plain) {
        loadAttribsForShader(*plain);
        // Transparent black, written with blending off, replaces what the layer held inside the
        // disc.
        setConstantAttribute(*plain, "color", {0, 0, 0, 0});
        program = plain.get();
    }
    const auto fan = discFan(centre, radius);
    std::array<float, 2 * discFanVertices> tcoords{};
    for (std::size_t i = 0; i < fan.size(); i += 2) {
        // Maps -maxX..maxX to 0..1, so the centre of the view reads 0.5 and the disc takes the
        // picture from the very spot it covers.
        tcoords[i] = 0.5f + 0.5f * fan[i] / maxX();
        tcoords[i + 1] = 0.5f + 0.5f * fan[i + 1] / maxY();
    }
    std::array<float, discFanVertices> alpha{};
    // The rim values stay 0, so alpha falls linearly from 3: at two thirds of the radius it is 1,
    // at five sixths 0.5. Values above 1 are clamped when written.
    alpha[0] = centreAlpha;
    const GLint alphaIndex = program ? program->attributeWithNameQuiet("alpha") : -1;
    if (freezing && alphaIndex >= 0) {
        // The pointer refers to a local array, so the attribute has to be disabled again before
        // this method returns.
        glVertexAttribPointer(static_cast<GLuint>(alphaIndex), 1, GL_FLOAT, GL_FALSE, 0, alpha.data());
        glEnableVertexAttribArray(static_cast<GLuint>(alphaIndex));
    }
    if (freezing) {
        // The live picture of this moment is blended in; its coverage accumulates in alpha.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // First pass, colour alone: the new picture is weighted by its alpha over what is there.
        // One touch at 0.5 stores 0.5 of the colour, a second one 0.75.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        drawArrays(GL_TRIANGLE_FAN, fan.data(), tcoords.data(), discFanVertices);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        // Second pass, alpha alone. For the alpha channel this source factor is 1, so two touches
        // at 0.5 give 0.5 and then 0.75, in step with the colour. GL_SRC_ALPHA would square the
        // new alpha and store 0.25 on the first touch.
        glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA);
        drawArrays(GL_TRIANGLE_FAN, fan.data(), tcoords.data(), discFanVertices);
    } else {
        // A transparent disc: that part of the picture is live again.
        drawArrays(GL_TRIANGLE_FAN, fan.data(), tcoords.data(), discFanVertices);
    }
    glDisable(GL_BLEND);
    // The colour mask also limits clears and later draws, so it must be opened fully again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (alphaIndex >= 0) glDisableVertexAttribArray(static_cast<GLuint>(alphaIndex));
    shotTexture_->restore();
    // A full-screen layer holds the user's touches and is to be kept; a menu cell rebuilds its
    // layer every second.
    shotTexture_->setPreserve(fullScreen());
}

void FlixelEffect::draw() {
    const std::shared_ptr<Shader> simple = Shader::simpleTextureShader();
    if (!shader() || !simple || !shotTexture_) return;
    loadAttribs();
    const bool waitingPicture = EffectEnvironment::current()->fillerFrame();
    shotTexture_->setSize(scaledStableSize());
    // A flushed layer has lost its contents and must be started again. While the waiting picture
    // shows, the flag is left standing, so the reset happens with the first real picture.
    if (shotTexture_->flushed() && !waitingPicture) {
        shotTexture_->setFlushed(false);
        reset_ = true;
    }
    if (shotTexture_->fb() == 0) return;
    if (!fullScreen() && std::floor(t()) != std::floor(timer_)) {
        timer_ = t();
        reset_ = true;
        // Calls dragToPoint() instead of tapAtPoint(), which would also disable the top buttons.
        dragToPoint({0, 0});
    }
    if (!waitingPicture) {
        // The reset comes before the disc, or it would wipe out a touch made in the same frame.
        // exchange() reads and clears the request in one step, so one made meanwhile is kept for
        // the next draw.
        if (reset_.exchange(false)) resetLayer();
        std::optional<platform::Point> disc;
        {
            // The point is copied out and the lock released before any GL work, so touches do not
            // wait for drawing.
            std::lock_guard lock(touchLock_);
            if (clearArea_) disc = touched_;
            clearArea_ = false;
        }
        if (disc) clearArea(*disc);
    }

    loadAttribsForShader(*simple);
    // The live picture goes down first and shows through wherever the layer's alpha is below 1.
    standardDraw();

    glEnable(GL_BLEND);
    // The layer's colour already carries its alpha, hence GL_ONE: at coverage 0.75 the result is
    // the stored 0.75 of the frozen colour plus 0.25 of the live one.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    setUniform(*simple, "s_texture", 1);
    // The layer was painted in view coordinates, so it is read back without the picture's own
    // texture transforms.
    uploadIdentityTextureMatrices(*simple);
    bindTextureOnUnit(1, shotTexture_->name(), false);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
    glDisable(GL_BLEND);
}

std::string FlixelEffect::stateDescription() const { return stateLine({{"positive", positive_ ? 1 : 0}}); }
