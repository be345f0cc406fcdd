/*
 * Offers the hatch screen as two ready dither effects, colour first and then black and white, both
 * reading crosshatch.png and drawing through the code inherited from DitherEffect.
 */
#include "effects/sketch/CrosshatchEffect.h"

VANTOR_REGISTER_CLASS(CrosshatchEffect, DitherEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return CrosshatchEffect::multiEffectList(); }));

EffectList CrosshatchEffect::multiEffectList() {
    EffectList list;
    for (bool color : {true, false}) {
        auto effect = std::make_shared<CrosshatchEffect>();
        effect->setColor(color);
        effect->setDitherFileName("crosshatch.png");
        list.push_back(effect);
    }
    return list;
}
