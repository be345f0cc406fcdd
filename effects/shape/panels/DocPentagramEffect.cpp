/*
 * Moves five shapes along the chords of a pentagram and works out each position, trailing copies
 * included, from the time alone. The one piece of shared state is a weak reference to the plain
 * child: multiEffectList records it, and multiEffectSetup later uses it to choose what the group
 * shows. The list must therefore be built before the setup for that choice to take effect.
 */
#include "effects/shape/panels/DocPentagramEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(DocPentagramEffect, ShapeTrailEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return DocPentagramEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        DocPentagramEffect::multiEffectSetup(group);
                    }));

namespace {
constexpr float pi = std::numbers::pi_v<float>;
constexpr float pathRadius = 0.8f;
// The plain child of the latest list, which a new group shows first.
std::weak_ptr<DocPentagramEffect>& defaultChild() {
    // Weak, so that remembering the child does not keep it alive once its group has gone.
    static std::weak_ptr<DocPentagramEffect> child;
    return child;
}
} // namespace

EffectList DocPentagramEffect::multiEffectList() {
    // The plain child stands last in the list, so the setup has to select it explicitly.
    auto plain = trailChild<DocPentagramEffect>(std::nullopt, {}, std::nullopt);
    defaultChild() = plain;
    return {trailChild<DocPentagramEffect>("shape", {}, TrailChoices{0, 1, 2, 3, 4, 5}),
            trailChild<DocPentagramEffect>("rotating", {}, TrailSettings::choices("rotating")),
            trailChild<DocPentagramEffect>("pause", {}, TrailSettings::choices("pause")),
            trailChild<DocPentagramEffect>("delay", {}, TrailSettings::choices("delay")), plain};
}

EffectAttributes DocPentagramEffect::groupSettings() {
    return {{"delay", "short"},
            {"pause", "yes"},
            {"rotating", "yes"},
            {"shape", 0}};
}

void DocPentagramEffect::multiEffectSetup(MultiEffect& group) {
    // The child may have expired or belong to a list made for another group; the group's current
    // effect is then left as it is.
    if (auto plain = defaultChild().lock(); plain && group.indexOfEffect(plain.get()) >= 0) group.setCurrentEffect(plain);
    group.setAttributes(groupSettings());
}

platform::Point DocPentagramEffect::shapePosition(int j, int k, float t, const TrailSettings& settings,
                                                  const TrailCopies& copies) const {
    // Shape 0 starts at the top, at 90 degrees, and the others follow 72 degrees apart.
    float a = static_cast<float>(j) * 2 * pi / 5 + pi / 2;
    float time = t;
    if (copies.sine) a += static_cast<float>(k) * 0.3f * std::sin(t);
    else time = t - static_cast<float>(k) * copies.lag;
    // With a pause the cycle lasts two seconds: one of travel and one of rest.
    const float period = settings.pause ? 2.0f : 1.0f;
    // The remainder taken positive: a copy before the start is on its way like any other.
    float f = std::fmod(time, period);
    // For example, time -0.25 with period 1 gives 0.75, three quarters of the way along.
    if (f < 0) f += period;
    // Holds the shape at its goal during the rest: 1.5 seconds into a paused cycle f is 1.
    f = std::min(f, 1.0f);
    // The goal is 144 degrees on, two corners away. Shape 0 ends where shape 2 began, so the five
    // places at f = 1 are those at f = 0 and the wrap leaves no gap in the figure.
    const float b = a + 4 * pi / 5;
    return {pathRadius * ((1 - f) * std::cos(a) + f * std::cos(b)), pathRadius * ((1 - f) * std::sin(a) + f * std::sin(b))};
}
