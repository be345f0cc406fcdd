/*
 * Draws the picture as one triangle strip whose picture coordinates are evenly spaced while its
 * positions follow a power curve. The exponent comes from power_, which a tap sets, or from the
 * clock in the animated variants. The registered operations supply six variants, four fixed and
 * two animated.
 */
#include "effects/shape/warps/StretchDimensionEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/warps/GridMesh.h"
#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(StretchDimensionEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return StretchDimensionEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAllChildrenGetTouches(false);
                    }));

EffectList StretchDimensionEffect::multiEffectList() {
    return {std::make_shared<StretchDimensionEffect>(0, 1.4f, false), std::make_shared<StretchDimensionEffect>(0, 0.6f, false),
            std::make_shared<StretchDimensionEffect>(1, 1.4f, false), std::make_shared<StretchDimensionEffect>(1, 0.6f, false),
            std::make_shared<StretchDimensionEffect>(0, 1.4f, true),  std::make_shared<StretchDimensionEffect>(1, 1.4f, true)};
}

StretchDimensionEffect::Strip StretchDimensionEffect::strip(int dim, float q, float maxX, float maxY, platform::Point low,
                                                            platform::Point high) {
    Strip vertices;
    for (int i = 0; i <= steps; ++i) {
        const float fraction = static_cast<float>(i) / steps;
        const float w = 2 * fraction - 1;
        // The power is taken of |w| and the sign put back, since a negative base with a fractional
        // exponent gives NaN. The ends -1 and 1 and the middle 0 stay put for positive q; w = 0.5
        // moves to about 0.38 at q = 1.4 and to 0.66 at 0.6.
        const float stretched = std::copysign(std::pow(std::fabs(w), q), w);
        if (dim == 0) {
            const float v = low.y + (high.y - low.y) * fraction;
            vertices.add({-maxX, stretched * maxY}, {low.x, v});
            // The two vertices of a step share one picture row and span the full width, so only
            // the y axis is distorted.
            vertices.add({maxX, stretched * maxY}, {high.x, v});
        } else {
            const float u = low.x + (high.x - low.x) * fraction;
            vertices.add({stretched * maxX, -maxY}, {u, low.y});
            vertices.add({stretched * maxX, maxY}, {u, high.y});
        }
    }
    return vertices;
}

void StretchDimensionEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const PictureRect picture = PictureRect::of(*this);
    const float q = animated_ ? 1 + 0.4f * std::sin(t()) : power_;
    const Strip vertices = strip(dim_, q, maxX(), maxY(), {picture.u0, picture.v0},
                                 {picture.u0 + picture.width, picture.v0 + picture.height});
    vertices.draw(*this, GL_TRIANGLE_STRIP);
}

void StretchDimensionEffect::tapAtPoint(platform::Point point) {
    if (animated_) return;
    // The exponential keeps the exponent above zero: a tap on the centre line gives about 1.82,
    // one at distance 1 about 0.25.
    power_ = std::exp(0.6f - 2 * std::fabs(dim_ == 0 ? point.y : point.x));
}
