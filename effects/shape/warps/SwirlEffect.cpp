#include "effects/shape/warps/SwirlEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/warps/TwistEffect.h"
#include "engine/effect/EffectEnvironment.h"

VANTOR_REGISTER_CLASS(SwirlEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return SwirlEffect::multiEffectList(); }))
    .classOperation(notMultiEffectOperationName, std::function<bool()>([] { return true; }));

namespace {

// The outside of an outer swirl reaches out to this radius.
constexpr float outerLimit = 2;

} // namespace

EffectList SwirlEffect::multiEffectList() {
    return {std::make_shared<SwirlEffect>(), std::make_shared<TwistEffect>()};
}

SwirlEffect::RingCounts SwirlEffect::ringCounts(float radius, bool fullScreen, bool phone) {
    if (radius <= 0.2f) return {15, 5};
    RingCounts counts{fullScreen ? 100 : 40, fullScreen ? 40 : 20};
    if (radius > 1 && !phone) counts.rings *= 2;
    return counts;
}

std::pair<RingEdge, RingEdge> SwirlEffect::ringEdges(int k, int n, float radius, float spin, bool outer) {
    const float step = outer ? (outerLimit - radius) / static_cast<float>(n) : radius / static_cast<float>(n);
    const float start = outer ? radius : 0;
    const float r0 = start + static_cast<float>(k) * step;
    const float r1 = start + static_cast<float>(k + 1) * step;
    return {RingEdge{r0, r0, (radius - r0) * spin}, RingEdge{r1, r1, (radius - r1) * spin}};
}

void SwirlEffect::setup() {
    PlainEffect::setup();
    spin_ = 3.6f;
    radius_ = 0.83f;
    center_ = {0, 0};
    outer_ = false;
}

void SwirlEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    followFace();
    drawSwirlWithPictureAround(center_, radius_, spin_);
}

void SwirlEffect::followFace() {
    if (movedManually_) return;
    auto environment = EffectEnvironment::current();
    environment->setNeedFaceDetection(true);
    if (environment->faceFeatures().empty()) return;
    const platform::Rect face = faceRect(false);
    center_ = face.mid();
    radius_ = face.width() / 2;
}

void SwirlEffect::drawSwirlAt(platform::Point centre, float radius, float spin) {
    // A circle at or beyond the outer limit leaves no outside to turn; its rings would run
    // inwards and turn the inside instead.
    if (outer_ && radius >= outerLimit) return;
    const RingCounts counts = ringCounts(radius, fullScreen(), EffectEnvironment::current()->isPhone());
    drawRings(*this, RingSegments(counts.segments), centre, counts.rings,
              [&](int k) { return ringEdges(k, counts.rings, radius, spin, outer_); });
}

void SwirlEffect::drawSwirlWithPictureAround(platform::Point centre, float radius, float spin) {
    if (outer_ && radius >= outerLimit) {
        standardDraw();
        return;
    }
    // Every pixel drawn once: the plain picture only where the rings leave it, through rings
    // whose inner edge is the swirl's own rim, so the two meet without a seam.
    drawSwirlAt(centre, radius, spin);
    const RingCounts counts = ringCounts(radius, fullScreen(), EffectEnvironment::current()->isPhone());
    const RingSegments segments(counts.segments);
    const float rim = ringEdges(counts.rings - 1, counts.rings, radius, spin, outer_).second.drawnRadius;
    drawPlainRing(segments, centre, rim, beyondCorners(centre, counts.segments));
    if (outer_) drawPlainRing(segments, centre, 0, ringEdges(0, counts.rings, radius, spin, outer_).first.drawnRadius);
}

float SwirlEffect::beyondCorners(platform::Point centre, int segments) const {
    const float farthest = std::hypot(std::fabs(centre.x) + maxX(), std::fabs(centre.y) + maxY());
    // A polygon of S sides reaches cos(π / S) of its corners' radius between them.
    return 1.01f * farthest / std::cos(std::numbers::pi_v<float> / static_cast<float>(segments));
}

void SwirlEffect::drawPlainRing(const RingSegments& segments, platform::Point centre, float inner, float outer) {
    drawRings(*this, segments, centre, 1, [&](int) {
        return std::pair{RingEdge{inner, inner, 0}, RingEdge{outer, outer, 0}};
    });
}

void SwirlEffect::tapAtPoint(platform::Point point) {
    center_ = point;
    movedManually_ = true;
}

void SwirlEffect::rotateBy(float rotation, float zoom) {
    spin_ += 5 * rotation;
    radius_ = std::max(0.01f, radius_ + zoom / 2);
}
