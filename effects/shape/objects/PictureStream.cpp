/*
 * Returns the offset before advancing: phase 2.25 gives -0.25.
 */
#include "effects/shape/objects/PictureStream.h"

#include <cmath>

float PictureStream::advance(float dt) {
    const float offset = -std::fmod(phase_, 1.0f);
    phase_ += speed_ * dt;
    return offset;
}
