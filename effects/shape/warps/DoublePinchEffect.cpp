/*
 * Warps a grid of picture coordinates with two pinch discs of equal radius and strength. Each draw
 * first moves the discs toward the detected eyes, then updates the pinch if it is animated, and
 * only then builds the grid, so every vertex of a frame sees the same discs.
 */
#include "effects/shape/warps/DoublePinchEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/shape/warps/GridMesh.h"
#include "effects/shape/warps/PinchEffect.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(DoublePinchEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return DoublePinchEffect::multiEffectList(); }));

EffectList DoublePinchEffect::multiEffectList() {
    return {std::make_shared<DoublePinchEffect>(), std::make_shared<DoublePinchEffect>(0, 0.6f, 0.5f),
            std::make_shared<DoublePinchEffect>(0, -1.1f, 0.5f), std::make_shared<DoublePinchEffect>(1, -2, 0.83f)};
}

platform::Point DoublePinchEffect::shownPoint(platform::Point vertex) const {
    // The first disc that contains the vertex decides, so where the discs overlap the second one
    // wins and the pinches are not added up.
    for (const platform::Point centre : {center2_, center1_}) {
        const float d = std::hypot(vertex.x - centre.x, vertex.y - centre.y);
        if (d < radius_) return PinchEffect::pinchedPoint(vertex, centre, radius_, pinch_);
    }
    return vertex;
}

void DoublePinchEffect::followEyes() {
    auto environment = EffectEnvironment::current();
    environment->setNeedFaceDetection(true);
    if (environment->faceFeatures().empty()) return;
    // A tenth of the remaining way per draw smooths the motion: after ten draws about 65% of the
    // distance to a resting eye is covered.
    center1_ = lerpPoint(center1_, faceEyePosition(0, 0), 0.1f);
    center2_ = lerpPoint(center2_, faceEyePosition(0, 1), 0.1f);
    // Half the distance makes the discs just touch. This replaces a pinched radius on each draw
    // while a face is reported.
    radius_ = std::hypot(center2_.x - center1_.x, center2_.y - center1_.y) / 2;
}

void DoublePinchEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    followEyes();
    const PictureRect picture = PictureRect::of(*this);
    if (type_ == 1) pinch_ = 0.6f * std::sin(t());
    drawWarpedGrid(*this, picture, [this](platform::Point vertex) { return shownPoint(vertex); });
}

void DoublePinchEffect::tapAtPoint(platform::Point point) {
    center1_ = point;
    center2_ = {-point.x, point.y};
}

void DoublePinchEffect::rotateBy(float /*rotation*/, float zoom) { radius_ = std::max(0.01f, radius_ + zoom / 2); }
