/*
 * Chooses the shape code for each flying panel, either one code for all or a stored code per
 * panel. The base class does the moving and drawing; it calls newShapeFor when it places a panel
 * and shapeFor when it draws one.
 */
#include "effects/shape/panels/FlyingPanels2Effect.h"

#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(FlyingPanels2Effect, FlyingPanelsEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return FlyingPanels2Effect::multiEffectList(); }));

EffectList FlyingPanels2Effect::multiEffectList() {
    // The mixed variant comes first, followed by one child per fixed code.
    EffectList list{std::make_shared<FlyingPanels2Effect>(ShapeCode::random)};
    for (int code : ShapeCode::variants) list.push_back(std::make_shared<FlyingPanels2Effect>(code));
    return list;
}

int FlyingPanels2Effect::shapeFor(int panel) const {
    return type_ == ShapeCode::random ? shapes_[static_cast<std::size_t>(panel)] : type_;
}

// Drawn for fixed variants too, where shapeFor ignores the stored code.
void FlyingPanels2Effect::newShapeFor(int panel) { shapes_[static_cast<std::size_t>(panel)] = randomNext(); }
