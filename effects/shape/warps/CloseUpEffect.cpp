/*
 * Shows the picture enlarged by writing a scale and an offset for the texture coordinates; no
 * geometry changes. Each draw passes through loadAttribs, which first settles the zoom for the
 * current time and then derives the offset from it, while drags and pinches only change the stored
 * centre and zoom that the next draw reads.
 */
#include "effects/shape/warps/CloseUpEffect.h"

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(CloseUpEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return CloseUpEffect::multiEffectList(); }));

CloseUpEffect::CloseUpEffect(int type) : type_(type) {
    if (type == 0) {
        center_ = {0, 0};
        magsize_ = 0.2f;
    }
}

EffectList CloseUpEffect::multiEffectList() {
    EffectList list;
    for (int type : {1, 0, 2, 3}) list.push_back(std::make_shared<CloseUpEffect>(type));
    return list;
}

float CloseUpEffect::magsizeAt(int type, float t, float pinched) {
    switch (type) {
    case 1: return 0.55f + 0.45f * std::sin(2 * t);
    case 2: return std::fmod(t, 0.6f) > 0.3f ? 1.0f : 0.4f;
    // The thresholds are tested from the latest down, so at m = 1.85 the second test answers 0.4;
    // testing 1.7 first would hide the two later steps.
    case 3: {
        const float m = std::fmod(t, 2.0f);
        return m > 1.9f ? 0.23f : m > 1.8f ? 0.4f : m > 1.7f ? 0.7f : 1.0f;
    }
    default: return pinched;
    }
}

void CloseUpEffect::loadAttribs() {
    magsize_ = magsizeAt(type_, t(), magsize_);
    textureEffectMatrix()[0] = magsize_;
    textureEffectMatrix()[4] = magsize_;
    // The zoom centre in picture coordinates needs this draw's extents: a thumbnail and the full
    // view of the same effect take turns.
    computeExtents();
    const float m = magsize_;
    // The centre, as a picture coordinate c, has to stay put: m * (c + offset) = c gives offset =
    // (1 - m) * c / m. With m = 0.2 and c = 0.5 the offset is 2, and 0.2 * 2.5 is 0.5 again.
    setTOffset((1 - m) * ((center_.x / maxX() + 1) / 2) / m, (1 - m) * ((center_.y / maxY() + 1) / 2) / m);
    PlainEffect::loadAttribs();
}

void CloseUpEffect::dragToPoint(platform::Point point) {
    const float x = maxX(), y = maxY();
    center_.x = std::clamp(center_.x - (point.x - dragPoint_.x) * magsize_, -x, x);
    center_.y = std::clamp(center_.y - (point.y - dragPoint_.y) * magsize_, -y, y);
    dragPoint_ = point;
}

void CloseUpEffect::rotateBy(float /*rotation*/, float zoom) {
    // The lower bound also keeps the division by the zoom in loadAttribs away from zero.
    magsize_ = std::clamp(magsize_ * std::exp(-2 * zoom), 0.01f, 1.0f);
}
