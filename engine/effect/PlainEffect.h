#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

// The base of the geometric warps. Its embedded effect is never set by the system.
class PlainEffect : public StandardEffect {
public:
    const std::shared_ptr<StandardEffect>& embeddedEffect() const { return embeddedEffect_; }

private:
    std::shared_ptr<StandardEffect> embeddedEffect_;
};
