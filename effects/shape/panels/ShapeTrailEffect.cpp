/*
 * Draws every shape of every delayed copy as a function of effect time and settings, with one
 * picture window for all. Subclasses give the number of shapes and their positions, the copies
 * give the depths, and the renderer gathers the triangles into batches. The attributes behind the
 * settings are read and written under a lock.
 */
#include "effects/shape/panels/ShapeTrailEffect.h"

VANTOR_REGISTER_ABSTRACT_CLASS(ShapeTrailEffect, PanelSceneEffect);

void ShapeTrailEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    // Null means the batches use this effect's own program, bound just above.
    renderer_.setFlushBlock(flushThrough(nullptr));
    float quad[8];
    getTextureCoords(quad, 1, -1);
    // Taken once, so a change during the pass cannot mix two settings in one frame.
    const TrailSettings settings = this->settings();
    const TrailCopies copies = TrailCopies::forDelay(settings.delay);
    const float time = t();
    const float rot = settings.rotating ? time : 0;
    for (int k = 0; k < copies.count; ++k)
        for (int j = 0; j < shapeCount(); ++j)
            drawShape(settings.shape, shapePosition(j, k, time, settings, copies), rot, quad, copies.depth(k));
    renderer_.finish();
}

void ShapeTrailEffect::drawShape(int shape, platform::Point at, float rot, const float quad[8], float z) {
    // 0 or less is a star and 1 a circle; 2 to 5 give 3 to 6 sides, and larger values stay at 6.
    if (shape <= 0) renderer_.drawStarAt(at.x, at.y, shapeRadius, 1, rot, 0, quad, z);
    else if (shape == 1) renderer_.drawCircleAt(at.x, at.y, shapeRadius, 1, rot, 0, quad, z);
    else renderer_.drawPolygonAt(at.x, at.y, shapeRadius, 1, rot, 0, quad, z, std::min(shape, 5) + 1);
}

std::optional<std::string> ShapeTrailEffect::attributeName() const {
    std::lock_guard lock(lock_);
    return attributeName_;
}

void ShapeTrailEffect::setAttributeName(std::optional<std::string> name) {
    std::lock_guard lock(lock_);
    attributeName_ = std::move(name);
}

std::optional<TrailChoices> ShapeTrailEffect::attributeChoices() const {
    std::lock_guard lock(lock_);
    return attributeChoices_;
}

void ShapeTrailEffect::setAttributeChoices(std::optional<TrailChoices> choices) {
    std::lock_guard lock(lock_);
    attributeChoices_ = std::move(choices);
}

EffectAttributes ShapeTrailEffect::attributes() const {
    // The mutex is not recursive: code that holds it must not call this or settings(), which comes
    // through here. The copy returned can be read without the lock.
    std::lock_guard lock(lock_);
    return attributes_;
}

void ShapeTrailEffect::setAttributes(const EffectAttributes& attributes) {
    std::lock_guard lock(lock_);
    attributes_ = attributes;
}
