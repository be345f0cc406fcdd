/*
 * Keeps the orientation of a turning object and builds its view from it. Touching stops the spin,
 * dragging turns the object directly, and a flick's speed becomes the spin that update applies by
 * elapsed time. Subclasses load the matrices while drawing and call update themselves.
 */
#include "effects/shape/objects/Rotating3DEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_ABSTRACT_CLASS(Rotating3DEffect, PlainEffect);

namespace {

constexpr float neutralZoom = 0.5f;

} // namespace

void Rotating3DEffect::setup() {
    PlainEffect::setup();
    rotationMatrix_ = mat4Identity();
    xRotationSpeed_ = 1;
    farZ_ = 10;
}

bool Rotating3DEffect::portrait() const {
    // The full size decides when it is known, so a small cell uses the orientation of the whole
    // view.
    const platform::Size s = fullSize().width > 0 ? fullSize() : size();
    return s.width < s.height;
}

float Rotating3DEffect::eyePositionForPortrait(bool portrait) { return portrait ? -4.5f : -3.5f; }

Mat4 Rotating3DEffect::unflippedMvpMatrix() {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    Mat4 m = mat4MakePerspective(fieldOfView, aspect, 1, farZ_);
    m = mat4Translate(m, 0, 0, eyePositionForPortrait(portrait()));
    m = mat4Multiply(m, rotationMatrix_);
    // The middle zoom gives scale 1 and needs no step; zoom 1 gives 1.5.
    if (const auto& mods = effectMods(); mods && mods->zoom() != neutralZoom) {
        const float scale = mods->zoom() + 0.5f;
        m = mat4Scale(m, scale, scale, scale);
    }
    return m;
}

void Rotating3DEffect::loadMvpMatrix() {
    Mat4 m = unflippedMvpMatrix();
    flipYMatrix(m);
    setMvpMatrix(m);
}

void Rotating3DEffect::loadModelMatrixAndEye() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniformMatrix4fv(program->uniformWithNameQuiet("modelMatrix"), 1, GL_FALSE, rotationMatrix_.data());
    // The view moves the object back by this distance, so the eye sits at the same distance on the
    // positive side.
    glUniform3f(program->uniformWithNameQuiet("eyePosition"), 0, 0, -eyePositionForPortrait(maxX() < maxY()));
}

void Rotating3DEffect::update() { rotateX(xRotationSpeed_ * dt(), yRotationSpeed_ * dt()); }

void Rotating3DEffect::tapAtPoint(platform::Point point) {
    xRotationSpeed_ = yRotationSpeed_ = 0;
    lastPoint_ = point;
    dragging_ = true;
}

void Rotating3DEffect::dragToPoint(platform::Point point) {
    if (!dragging_) return;
    rotateX(-(point.y - lastPoint_.y), point.x - lastPoint_.x);
    lastPoint_ = point;
}

void Rotating3DEffect::rotateX(float a, float b) {
    // The new turn is multiplied on the left, so it goes about the view's axes however the object
    // already lies.
    rotationMatrix_ = mat4Multiply(mat4Multiply(mat4MakeXRotation(a), mat4MakeYRotation(b)), rotationMatrix_);
}

void Rotating3DEffect::dragDoneWithDx(float dx, float dy) {
    if (!dragging_) return;
    dragging_ = false;
    // A flick measured over no time has no speed to spin at: the object stays at rest.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    yRotationSpeed_ = dx;
    xRotationSpeed_ = -dy;
}

void Rotating3DEffect::showZoomAdjustment() {
    Effect& parent = parentEffect();
    // The qualified call reads Effect's own flags, not an override's.
    parent.setFlags(parent.Effect::flags() | flagShowsZoomAdjustment);
}
