/*
 * Gives the poster effect a second set of layouts and matrices. The base class reaches its data
 * through panelTable(), which the subclass points at its own table, so drawing, dragging and
 * tapping are inherited unchanged.
 */
#include "effects/shape/slices/ArtyPanels2Effect.h"

#include "effects/color/SingleColorEffect.h"
#include "effects/shape/slices/ArtyPanelsLayouts.h"
#include "effects/shape/slices/PanelTable.h"

VANTOR_REGISTER_CLASS(ArtyPanels2Effect, ArtyPanelsEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return ArtyPanels2Effect::multiEffectList(); }));

namespace {

std::vector<ColorMatrix> duotones() {
    std::vector<ColorMatrix> matrices;
    for (const auto& color : artyPanels2Colors()) matrices.push_back(SingleColorEffect::loadColorForMatrix(color, {1, 1, 1}));
    // The identity goes last, at 10 after the ten colours, so that colour i keeps matrix number i,
    // as the layouts expect.
    matrices.push_back(identityColorMatrix());
    return matrices;
}

} // namespace

PanelTable& ArtyPanels2Effect::table() {
    // Built on the first call, then shared by every instance.
    static PanelTable shared(artyPanels2Layouts, duotones());
    return shared;
}

EffectList ArtyPanels2Effect::multiEffectList() {
    EffectList list;
    for (int i = 0; i < table().layoutCount(); ++i) list.push_back(std::make_shared<ArtyPanels2Effect>(i));
    return list;
}
