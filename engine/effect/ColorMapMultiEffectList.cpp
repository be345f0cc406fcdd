/*
 * Asks the receiver's class for its looks by operation name and puts a new chooser in front; a
 * class without the operation yields the chooser alone.
 */
#include "engine/effect/ColorMapMultiEffectList.h"

#include "engine/effect/MultiChooserEffect.h"
#include "platform/foundation/ClassRegistry.h"

EffectList colorMapEffectMultiEffectList(const std::string& receiver) {
    EffectList list;
    if (const auto* looks =
            platform::ClassRegistry::shared().classOperation<MapEffectListOperation>(receiver, mapEffectListOperationName))
        list = (*looks)(receiver);
    list.insert(list.begin(), std::make_shared<MultiChooserEffect>());
    return list;
}
