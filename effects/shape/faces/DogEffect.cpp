/*
 * Applies the "DogEffect" scene and works out the rectangle on which its picture is laid.
 */
#include "effects/shape/faces/DogEffect.h"

#include <algorithm>

VANTOR_REGISTER_CLASS(DogEffect, PictureEffect);

namespace {

// Picture pixels per effect unit, and the column put at the centre, in a narrow portrait view.
constexpr float pixelsPerUnit = 266.5f;
constexpr float centreColumn = 422.5f;

} // namespace

void DogEffect::setup() {
    PictureEffect::setup();
    applyScene("DogEffect");
}

void DogEffect::cropPhotoForPortrait(bool portrait, float v[8]) {
    const platform::Size s = fullSize();
    float left, right, bottom, top;
    if (portrait && s.height > 0 && s.width / s.height <= origWidth_ / origHeight_) {
        // Puts column 422.5 at x = 0, so the left edge lies at -422.5 / 266.5, about -1.59, before
        // any shrinking.
        left = -centreColumn / pixelsPerUnit;
        right = (origWidth_ - centreColumn) / pixelsPerUnit;
        top = origHeight_ / (2 * pixelsPerUnit);
        bottom = -top;
        if (top > maxY()) {
            // One factor for all four edges keeps the picture's proportions and the chosen column
            // at the centre.
            const float k = maxY() / top;
            left *= k;
            right *= k;
            top *= k;
            bottom *= k;
        }
    } else {
        top = maxY();
        bottom = -top;
        right = maxY() * origWidth_ / origHeight_;
        left = -right;
    }
    const float quad[8] = {left, bottom, left, top, right, bottom, right, top};
    std::copy(quad, quad + 8, v);
}
