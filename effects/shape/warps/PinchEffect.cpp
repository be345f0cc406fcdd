/*
 * Warps the picture by changing the point that each grid vertex shows. draw loads the uniforms,
 * sets the pinch for type 1 and then gives drawWarpedGrid a callback to the virtual shownPoint, so
 * a derived class can change the warp without a draw of its own.
 */
#include "effects/shape/warps/PinchEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/warps/GridMesh.h"
#include "platform/foundation/ClassRegistry.h"

VANTOR_REGISTER_CLASS(PinchEffect, PlainEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&PinchEffect::multiEffectList));

namespace {

// The animated variant's disc.
constexpr float animatedRadius = 0.83f;

} // namespace

EffectList PinchEffect::multiEffectList(const std::string& receiver) {
    EffectList list;
    const auto& registry = platform::ClassRegistry::shared();
    for (int type : {0, 1}) {
        auto child = registry.createAs<PinchEffect>(receiver);
        if (!child) child = std::make_shared<PinchEffect>();
        child->type_ = type;
        // Goes into the initial radius because setup copies that over radius_.
        if (type == 1) child->initialRadius_ = animatedRadius;
        list.push_back(child);
    }
    return list;
}

platform::Point PinchEffect::pinchedPoint(platform::Point vertex, platform::Point centre, float radius, float pinch) {
    const double dx = vertex.x - centre.x, dy = vertex.y - centre.y;
    const double d = std::hypot(dx, dy);
    // Also catches a zero radius, so the division below has a positive divisor.
    if (!(d < radius)) return vertex;
    // The centre itself shows the centre: the power of 0 is infinite for a positive pinch.
    if (d == 0) return centre;
    // At the rim the sine is 1, and so is f for any pinch. At d = R/3 the sine is 0.5, so pinch
    // 0.4 gives f ≈ 1.32 and pinch -0.4 gives f ≈ 0.76.
    const double f = std::pow(std::sin(std::numbers::pi / 2 * d / radius), -static_cast<double>(pinch));
    return {static_cast<float>(centre.x + f * dx), static_cast<float>(centre.y + f * dy)};
}

platform::Point PinchEffect::shownPoint(platform::Point vertex) const {
    return pinchedPoint(vertex, center_, radius_, pinch_);
}

void PinchEffect::setup() {
    PlainEffect::setup();
    pinch_ = 0.4f;
    radius_ = initialRadius_;
}

void PinchEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const PictureRect picture = PictureRect::of(*this);
    // Must come before the grid is drawn, since the callback reads pinch_.
    if (type_ == 1) pinch_ = 0.6f * std::sin(t());
    drawWarpedGrid(*this, picture, [this](platform::Point vertex) { return shownPoint(vertex); });
}

void PinchEffect::rotateBy(float /*rotation*/, float zoom) { radius_ = std::max(0.01f, radius_ + zoom / 2); }
