#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class Effect;
class EffectScene;
class StandardEffect;

// An effect lent to another drawer for one draw at other sizes: the sizes, the scale factors, the
// full-screen flag and scene (all that copySizeFrom changes) and the extents its draw computes from
// them are given back when the scope ends. A shared effect may
// be the one on screen as well, and touches mapped before its next draw must see its own extents.
class LentEffectSizes {
public:
    explicit LentEffectSizes(Effect& effect);
    ~LentEffectSizes();
    LentEffectSizes(const LentEffectSizes&) = delete;
    LentEffectSizes& operator=(const LentEffectSizes&) = delete;

private:
    Effect& effect_;
    platform::Size size_, fullSize_, stableSize_;
    float scaleFactor_, stableScaleFactor_;
    bool fullScreen_;
    std::weak_ptr<EffectScene> scene_;
    StandardEffect* standard_;
    float maxX_ = 0, maxY_ = 0;
};
