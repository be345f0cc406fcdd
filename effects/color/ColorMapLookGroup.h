#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/ColorMapMultiEffectList.h"

// The common part of the colour-look group classes: a look of the group class itself on one
// lookup-table picture of the bundle.
template <class Group>
class ColorMapLookGroup : public ColorMapEffect {
public:
    static std::shared_ptr<Group> withFile(const std::string& file) {
        auto look = std::make_shared<Group>();
        look->setTextureArg(file);
        return look;
    }

protected:
    // File looks in strip order, then the seeded looks listed under `seedKey` (0: none).
    static EffectList looks(std::initializer_list<const char*> files, int seedKey = 0) {
        EffectList list;
        for (const char* file : files) list.push_back(withFile(file));
        if (seedKey < 0) addSeeds(seedKey, list);
        return list;
    }
};
