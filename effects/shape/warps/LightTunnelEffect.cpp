/*
 * Surrounds a disc with rings of streaked picture. draw() runs StandardEffect::draw(), lets
 * animate() overwrite the parameters that the modes drive, and then has drawRings() ask
 * ringEdges() for the radii and turns of each ring. multiEffectList() builds the variants from a
 * table of spin, tradmult and modes.
 */
#include "effects/shape/warps/LightTunnelEffect.h"

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(LightTunnelEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return LightTunnelEffect::multiEffectList(); }));

namespace {

// A thumbnail narrower than this (in points) gets half the rings and segments.
constexpr float narrowThumbnail = 60;

struct Variant {
    float spin = 0;
    float tradmult = 0;
    LightTunnelEffect::Modes modes;
};

std::shared_ptr<Effect> makeVariant(const Variant& variant) {
    auto effect = std::make_shared<LightTunnelEffect>();
    effect->setSpin(variant.spin);
    effect->setTradmult(variant.tradmult);
    effect->setModes(variant.modes);
    return effect;
}

} // namespace

LightTunnelEffect::LightTunnelEffect() = default;

EffectList LightTunnelEffect::multiEffectList() {
    using M = Modes;
    const Variant variants[] = {
        {},
        {1, 0, {}},
        {0, 0.1f, {}},
        {0, -0.2f, {}},
        {0, 0, M{.animateTradmult = true}},
        {0, 0, M{.animateSpin = true}},
        {0, -0.4f, M{.animateSpin = true}},
        {0, 0, M{.wavySpin = true}},
        {0, 0.4f, M{.wavySpin = true}},
        {1, 0, M{.quantizeSpin = true}},
        {1, 0.4f, M{.quantizeSpin = true}},
        {0, 0, M{.wavySpin = true, .animateRadius = true}},
    };
    EffectList list;
    for (const Variant& variant : variants) list.push_back(makeVariant(variant));
    return list;
}

// The turn is zero at the rim, so the streaks join the disc without a jump. With wavySpin it
// swings with the distance and spin_ has no effect.
float LightTunnelEffect::turnAt(float r) const {
    const float d = r - radius_;
    return modes_.wavySpin ? d * 0.2f * std::sin(8 * d) : d * spin_;
}

std::pair<RingEdge, RingEdge> LightTunnelEffect::ringEdges(int k, int n, float diagonal) const {
    const float nf = static_cast<float>(n);
    const float rin = radius_ + diagonal * static_cast<float>(k) / nf;
    const float rout = radius_ + diagonal * static_cast<float>(k + 1) / nf;
    // Only the distance beyond the rim is scaled: with radius_ 0.6 and tradmult_ 0.1, an edge
    // drawn at 1.6 shows the picture at 0.7.
    const float tin = radius_ + (rin - radius_) * tradmult_;
    const float tout = radius_ + (rout - radius_) * tradmult_;
    const float turnIn = turnAt(rin);
    // Equal turns at both edges rotate a quantized ring as a whole, so the twist goes in steps
    // from ring to ring.
    return {RingEdge{rin, tin, turnIn}, RingEdge{rout, tout, modes_.quantizeSpin ? turnIn : turnAt(rout)}};
}

void LightTunnelEffect::animate() {
    const float time = t();
    if (modes_.animateSpin) spin_ = 3 * std::sin(time);
    if (modes_.animateRadius) radius_ = 0.7f + 0.6f * std::sin(time);
    if (modes_.animateTradmult) tradmult_ = std::sin(time);
}

void LightTunnelEffect::draw() {
    StandardEffect::draw();
    if (!shader()) return;
    int segments = fullScreen() ? 100 : 40;
    int rings = fullScreen() ? 40 : 20;
    if (size().width < narrowThumbnail) {
        segments /= 2;
        rings /= 2;
    }
    // No two points of the area are further apart than its diagonal, so rings reaching that far
    // past the rim cover the corners from a centre anywhere inside.
    const float diagonal = std::hypot(2 * maxX(), 2 * maxY());
    animate();
    drawRings(*this, RingSegments(segments), center_, rings, [&](int k) { return ringEdges(k, rings, diagonal); });
}

void LightTunnelEffect::rotateBy(float rotation, float zoom) {
    spin_ += 1.5f * rotation;
    radius_ = std::max(0.01f, radius_ + zoom / 2);
}
