/*
 * Only supplies a list of variants; the children are plain TunnelEffect objects that differ in
 * their number of sides, four first.
 */
#include "effects/shape/warps/Tunnel2Effect.h"

VANTOR_REGISTER_CLASS(Tunnel2Effect, TunnelEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return Tunnel2Effect::multiEffectList(); }));

EffectList Tunnel2Effect::multiEffectList() {
    EffectList list;
    for (int sides : {4, 3, 5, 6}) list.push_back(std::make_shared<TunnelEffect>(sides));
    return list;
}
