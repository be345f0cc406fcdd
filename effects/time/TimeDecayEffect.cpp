/*
 * Keeps a feedback picture in a render texture: a capture redraws the last picture enlarged into a
 * spare texture, draws the live shape over it, then trades the two, so what was written becomes
 * the source of the next capture. Each draw ends by putting a stored picture on screen. The spares
 * are shared by slot, one for full screen and one for everything else. Draw returns early while a
 * texture is missing, so setup has to come first. Attributes are copied out under a mutex, one
 * short lock per read.
 */
#include "effects/time/TimeDecayEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/time/SharedScratch.h"
#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TimeDecayEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return TimeDecayEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAttributes(TimeDecayEffect::initialAttributes());
                    }));

namespace {

constexpr float fullTurn = 2 * std::numbers::pi_v<float>;
// The previous picture is read from 0.05 to 0.95 of itself: enlarged by 1 / 0.9.
constexpr float feedbackMargin = 0.05f;
constexpr float wobbleRadius = 0.01f;

std::shared_ptr<TimeDecayEffect> child(std::string name, EffectAttributes attributes,
                                       std::optional<AttributeChoices> choices) {
    auto effect = std::make_shared<TimeDecayEffect>();
    effect->setAttributeName(std::move(name));
    effect->setAttributes(attributes);
    effect->setAttributeChoices(std::move(choices));
    return effect;
}

} // namespace

EffectList TimeDecayEffect::multiEffectList() {
    EffectList children;
    for (int shape = 0; shape <= 6; ++shape) children.push_back(child("shape", {{"shape", shape}}, std::nullopt));
    // The steppers carry no attributes of their own; until some are set, reads fall back to the
    // same values as initialAttributes.
    children.push_back(child("speed1", {}, AttributeChoices{0, 1, 3}));
    children.push_back(child("frameDelay", {}, AttributeChoices{0.01, 0.04, 0.1, 0.25}));
    return children;
}

EffectAttributes TimeDecayEffect::initialAttributes() { return {{"shape", 0}, {"speed1", 1.0}, {"frameDelay", 0.01}}; }

void TimeDecayEffect::setup() {
    StandardEffect::setup();
    renderTexture_ = RenderTexture::cachedRenderTexture();
    RenderTexture::createScratchRenderTextures();
}

void TimeDecayEffect::flushCache() {
    if (renderTexture_) renderTexture_->flush();
    for (ScratchSlot slot : {ScratchSlot::first, ScratchSlot::second})
        if (auto spare = sharedScratch(slot)) spare->flush();
}

std::optional<std::string> TimeDecayEffect::attributeName() const {
    std::lock_guard lock(lock_);
    return attributeName_;
}

std::optional<AttributeChoices> TimeDecayEffect::attributeChoices() const {
    std::lock_guard lock(lock_);
    return attributeChoices_;
}

EffectAttributes TimeDecayEffect::attributes() const {
    std::lock_guard lock(lock_);
    return attributes_;
}

// Replaces the whole set without merging: a key left out reads as its fallback afterwards.
void TimeDecayEffect::setAttributes(const EffectAttributes& attributes) {
    std::lock_guard lock(lock_);
    attributes_ = attributes;
}

void TimeDecayEffect::setAttributeName(std::optional<std::string> name) {
    std::lock_guard lock(lock_);
    attributeName_ = std::move(name);
}

void TimeDecayEffect::setAttributeChoices(std::optional<AttributeChoices> choices) {
    std::lock_guard lock(lock_);
    attributeChoices_ = std::move(choices);
}

// Takes the lock itself, and the mutex is not recursive, so call it without holding lock_.
double TimeDecayEffect::attribute(const std::string& key, double fallback) const {
    std::lock_guard lock(lock_);
    const auto found = attributes_.find(key);
    return found == attributes_.end() ? fallback : found->second.number();
}

// A delay of 0.01 s becomes 0.1 s in a menu cell, while 0.25 s passes unchanged; full screen and
// the delay's own stepper get the raw value.
float TimeDecayEffect::captureDelay() const {
    const auto delay = static_cast<float>(attribute("frameDelay", 0.01));
    if (fullScreen() || delay >= menuDelay || attributeName() == "frameDelay") return delay;
    return menuDelay;
}

void TimeDecayEffect::doShape() {
    Shader* program = shader().get();
    if (!program) return;
    // A capture leaves the base matrix as identity and the sampler on unit 1, so the live
    // picture's matrix and unit go back in before the shape is drawn.
    glUniformMatrix3fv(program->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, textureBaseMatrix().data());
    setUniform(*program, "s_texture", static_cast<int>(sourceTextureUnit()));
    // One turn takes pi seconds of effect time; the remainder keeps the angle below 2 pi, so t = 4
    // gives 8 - 6.28 = 1.72.
    const float turning = std::fmod(2 * t(), fullTurn);
    const float third = 1.0f / 3;
    const platform::Point centre{0, 0};
    switch (static_cast<int>(attribute("shape", 0))) {
    case 0: drawRectangleAt(centre, third, third); break;
    case 1: drawSquareAt(centre, third, 0); break;
    case 2: drawSquareAt(centre, third, turning); break;
    case 3: drawCircleAt(centre, third, third, 0); break;
    case 4: drawCircleAt(centre, third, third, turning); break;
    case 5: drawStarAt(centre, 1, 1, 0); break;
    case 6: drawStarAt(centre, 1, 1, turning); break;
    default: break;
    }
}

// The previous picture, enlarged and shifted along a small circle, fills the spare; the live
// shape goes over it.
void TimeDecayEffect::capture(RenderTexture& spare) {
    Shader& program = *shader();
    spare.saveAndBind();
    loadMvpMatrix();
    reloadMvpMatrix();
    setUniform(program, "s_texture", 1);
    bindTextureOnUnit(1, renderTexture_->name(), true);
    uploadIdentityTextureMatrices(program);
    const auto k = static_cast<float>(attribute("speed1", 1));
    // With speed 1 at t = 0 the offset is (0.01, 0), so the quad reads 0.06 to 0.96 across and
    // 0.05 to 0.95 up.
    const float ox = k * std::cos(3 * t()) * wobbleRadius, oy = k * std::sin(3 * t()) * wobbleRadius;
    const float lo = feedbackMargin, hi = 1 - feedbackMargin;
    const float tcoords[8] = {lo + ox, lo + oy, lo + ox, hi + oy, hi + ox, lo + oy, hi + ox, hi + oy};
    const auto corners = historyQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
    doShape();
}

void TimeDecayEffect::draw() {
    const ScratchSlot slot = fullScreen() ? ScratchSlot::first : ScratchSlot::second;
    std::shared_ptr<RenderTexture> spare = sharedScratch(slot);
    if (!shader() || !renderTexture_ || !spare) return;
    const platform::Size pixels = scaledStableSize();
    // Both get the same size because they trade places after a capture.
    renderTexture_->setSize(pixels);
    spare->setSize(pixels);
    // Shown below: on a capture the picture from before it, the new one from the next frame.
    const std::shared_ptr<RenderTexture> shown = renderTexture_;
    loadAttribs();
    Shader& program = *shader();

    // The timer restarts from the current time, so a late draw makes one capture and does not
    // catch up on missed ones.
    if (t() - timer_ > captureDelay()) {
        capture(*spare);
        // The local pointer still holds the texture just drawn, so the restore below reaches the
        // one that was bound, although the slot now has the other.
        exchangeWithSharedScratch(slot, renderTexture_);
        timer_ = t();
        spare->restore();
    } else if (fullScreen()) {
        // Between captures the live shape is refreshed in place.
        renderTexture_->saveAndBind();
        loadMvpMatrix();
        reloadMvpMatrix();
        doShape();
        renderTexture_->restore();
    }

    // The passes above may have changed the matrix, the sampler and the texture matrices, so the
    // final draw sets them again.
    loadMvpMatrix();
    reloadMvpMatrix();
    setUniform(program, "s_texture", 1);
    uploadIdentityTextureMatrices(program);
    bindTextureOnUnit(1, shown->name(), true);
    const platform::Size stored = shown->size();
    float tcoords[8];
    getTextureCoords(tcoords, size().width > 0 ? size().height / size().width : 1,
                     stored.width > 0 ? stored.height / stored.width : 1, 1);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), tcoords, 4);
}

std::string TimeDecayEffect::stateDescription() const {
    return stateLine({{"shape", attribute("shape", 0)}, {"speed1", attribute("speed1", 1)},
                      {"frameDelay", attribute("frameDelay", 0.01)}});
}
