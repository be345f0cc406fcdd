/*
 * Computes where ten shapes and the copies trailing them lie on a path chosen by the settings.
 * shapePosition turns a shape number and a copy number into an angle and a time, and pathPoint
 * turns those into a point, so a position depends on its arguments alone and no state is kept. The
 * registered operations supply the child variants of a group and its starting settings.
 */
#include "effects/shape/panels/DocCircleEffect.h"

#include <cmath>
#include <numbers>

#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(DocCircleEffect, ShapeTrailEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return DocCircleEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAttributes(DocCircleEffect::groupSettings());
                    }));

EffectList DocCircleEffect::multiEffectList() {
    EffectList list;
    // One child per path number, 0 to 7, so a path added to pathPoint also needs pathCount raised
    // to be listed here.
    for (int type = 0; type < pathCount; ++type) list.push_back(trailChild<DocCircleEffect>("type", {{"type", type}}, std::nullopt));
    list.push_back(trailChild<DocCircleEffect>("shape", {}, TrailChoices{0, 1, 2, 3, 4, 5}));
    list.push_back(trailChild<DocCircleEffect>("rotating", {}, TrailSettings::choices("rotating")));
    list.push_back(trailChild<DocCircleEffect>("delay", {}, TrailSettings::choices("delay")));
    return list;
}

EffectAttributes DocCircleEffect::groupSettings() {
    return {{"delay", "short"},
            {"rotating", "yes"},
            {"shape", 0},
            {"type", 0}};
}

platform::Point DocCircleEffect::shapePosition(int j, int k, float t, const TrailSettings& settings,
                                               const TrailCopies& copies) const {
    // Neighbouring shapes stand a tenth of a turn apart: shape 3 starts at 108 degrees.
    float a = static_cast<float>(j) * 2 * std::numbers::pi_v<float> / 10;
    float tau = t;
    // With sine, copies share the time and fan out in angle: copy 2 swings up to 0.6 radians
    // either way, and all copies meet when sin(t) is 0. Otherwise copy k repeats the path k * lag
    // / 5 seconds late.
    if (copies.sine) a += static_cast<float>(k) * 0.3f * std::sin(t);
    else tau = t - static_cast<float>(k) * copies.lag / 5;
    return pathPoint(settings.type, j, a, tau);
}

platform::Point DocCircleEffect::pathPoint(int type, int j, float a, float tau) {
    using std::cos;
    using std::sin;
    const float r = 0.8f, fj = static_cast<float>(j);
    // Paths 3 to 5 space the shapes by their number and ignore the angle, so the sine swing of the
    // copies does not show on them.
    switch (type) {
    case 1: return {r * cos(a) * sin(1.348f * tau), r * sin(a) * sin(tau)};
    case 2: return {r * cos(a - tau), r * sin(a + tau)};
    case 3: return {r * sin((0.2f * fj + 0.4f * tau) * 2.731f + 2.4f * tau), r * sin(0.2f * fj + 2.4f * tau)};
    case 4: return {r * sin(0.1f * fj + 2.4f * tau), r * sin((0.1f * fj + 0.4f * tau) * 2.731f + 2.4f * tau)};
    case 5:
        // The absolute value folds the lower half of the swing upwards, which makes the bounce: y
        // runs from -1 to 0.6.
        return {r * sin((0.1f * fj + 0.4f * tau) * 2.731f + 2.4f * tau), 2 * std::fabs(r * sin(0.1f * fj + 2.4f * tau)) - 1};
    case 6: return {r * sin(2 * tau + a), r * sin(0.2f * a + 2 * tau)};
    case 7: return {r * sin(0.2f * a + 2 * tau), r * sin(2 * tau + a)};
    // Type 0 and numbers outside the listed cases run round the plain circle.
    default: return {r * cos(a + tau), r * sin(a + tau)};
    }
}
