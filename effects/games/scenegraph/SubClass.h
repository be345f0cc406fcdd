#pragma once

#include <memory>

#include "platform/scenegraph/SceneSprite.h"

// The process-wide holder of the bubble shooter's level number: a sprite made once, on first use,
// under a lock. Its angle is kept for the callers that set it; nothing reads it.
class SubClass : public platform::SceneSprite {
public:
    static SubClass& sharedSubClass();

    int m_nlevel = 1;
    float angle = 0;
};
