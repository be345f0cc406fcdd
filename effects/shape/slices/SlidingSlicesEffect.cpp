/*
 * Draws the picture as eight bands, each with its own sideways offset in slices_. While autoMove_
 * is set, draw() pushes one randomly chosen band and picks again after half a unit of time. A tap
 * clears the flag and takes the band under the finger, which later drags move. Touch handlers,
 * accessors and draw() share this state under lock_.
 */
#include "effects/shape/slices/SlidingSlicesEffect.h"

#include <GLES2/gl2.h>

#include "engine/render/Numeric.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(SlidingSlicesEffect, PlainEffect);

void SlidingSlicesEffect::setup() {
    PlainEffect::setup();
    std::lock_guard lock(lock_);
    for (float& offset : slices_) offset = randomFloat() * 0.2f - 0.1f;
    autoMove_ = true;
    dragSlice_ = -1;
}

void SlidingSlicesEffect::loadMvpMatrix() {
    // The slices are laid out in fixed quarters from -1 to 1, so the half height must be 1 before
    // the base class loads the matrix.
    setExtents(maxX(), 1);
    PlainEffect::loadMvpMatrix();
}

int SlidingSlicesEffect::sliceAt(float y) {
    // Counting down gives a shared border to the upper slice: -0.75 belongs to slices 0 and 1, and
    // 1 is met first.
    for (int i = sliceCount - 1; i >= 0; --i)
        if (static_cast<float>(i) / 4 - 1 <= y && y <= static_cast<float>(i + 1) / 4 - 1) return i;
    return -1;
}

QuadBatch SlidingSlicesEffect::pieces(const Slices& slices, float maxX) {
    QuadBatch batch;
    for (int i = 0; i < sliceCount; ++i) {
        const float e = slices[std::size_t(i)];
        const float y0 = static_cast<float>(i) / 4 - 1, y1 = static_cast<float>(i + 1) / 4 - 1;
        // A positive offset starts the crop further left, which moves the picture right. One
        // picture spans 2 maxX, so an offset of 0.1 moves it by 0.2 maxX.
        batch.add(platform::Rect::make(-maxX, y0, 2 * maxX, y1 - y0),
                  platform::Rect::make(-e, static_cast<float>(i) / 8, 1, 1.0f / 8));
    }
    return batch;
}

void SlidingSlicesEffect::draw() {
    loadAttribs();
    std::unique_lock lock(lock_);
    if (autoMove_) {
        if (t() > autoMoveStart_ + 0.5f) {
            autoMoveStart_ = t();
            autoMoveDir_ = randomFloat() > 0.5f ? 1 : -1;
            autoMoveSlice_ = positiveModulo(randomNext(), sliceCount);
        }
        slices_[std::size_t(autoMoveSlice_)] += dt() * static_cast<float>(autoMoveDir_) * 0.2f;
    }
    const QuadBatch batch = pieces(slices_, maxX());
    // The batch holds its own vertices, so touches need not wait for the draw call.
    lock.unlock();
    drawArrays(GL_TRIANGLES, batch.positions().data(), batch.tcoords().data(), batch.vertexCount());
}

void SlidingSlicesEffect::tapAtPoint(platform::Point p) {
    std::lock_guard lock(lock_);
    autoMove_ = false;
    tapPoint_ = p;
    // A tap above or below the slices takes none, so the drag that follows moves nothing.
    dragSlice_ = sliceAt(p.y);
}

void SlidingSlicesEffect::dragToPoint(platform::Point p) {
    std::lock_guard lock(lock_);
    // Halved because offsets count in widths of 2 maxX: a finger moving 0.2 with maxX = 1 adds
    // 0.1, which keeps the picture under it.
    if (dragSlice_ >= 0 && maxX() > 0) slices_[std::size_t(dragSlice_)] += (p.x - tapPoint_.x) / maxX() * 0.5f;
    tapPoint_ = p;
}

void SlidingSlicesEffect::returnToMenu() {
    std::lock_guard lock(lock_);
    autoMove_ = true;
}

SlidingSlicesEffect::Slices SlidingSlicesEffect::slices() const {
    std::lock_guard lock(lock_);
    return slices_;
}

void SlidingSlicesEffect::setSlices(const Slices& slices) {
    std::lock_guard lock(lock_);
    slices_ = slices;
}

int SlidingSlicesEffect::dragSlice() const {
    std::lock_guard lock(lock_);
    return dragSlice_;
}

bool SlidingSlicesEffect::autoMove() const {
    std::lock_guard lock(lock_);
    return autoMove_;
}

std::string SlidingSlicesEffect::directions() { return platform::localized("Tap and drag to move slices."); }
