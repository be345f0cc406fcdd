/*
 * Varies the approaching panels by giving each one its own texture number and a shape code, either
 * the variant's or one drawn in setup.
 */
#include "effects/shape/panels/ApproachingPanels2Effect.h"

#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(ApproachingPanels2Effect, ApproachingPanelsEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        return ApproachingPanels2Effect::multiEffectList();
                    }));

EffectList ApproachingPanels2Effect::multiEffectList() {
    EffectList list{std::make_shared<ApproachingPanels2Effect>(ShapeCode::random)};
    for (int code : ShapeCode::variants) list.push_back(std::make_shared<ApproachingPanels2Effect>(code));
    return list;
}

// Shape codes are drawn even when type_ is fixed, and running setup again draws new ones.
void ApproachingPanels2Effect::setup() {
    ApproachingPanelsEffect::setup();
    for (int j = 0; j < panelCount; ++j) {
        textures_[static_cast<std::size_t>(j)] = j;
        shapes_[static_cast<std::size_t>(j)] = randomNext();
    }
}

// A fixed type_ overrides the stored codes for all panels.
int ApproachingPanels2Effect::shapeFor(int panel) const {
    return type_ == ShapeCode::random ? shapes_[static_cast<std::size_t>(panel)] : type_;
}
