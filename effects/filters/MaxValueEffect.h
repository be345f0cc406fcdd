#pragma once

#include "engine/effect/StandardEffect.h"

// Each pixel brightened until its largest channel is full; black stays black.
class MaxValueEffect : public StandardEffect {
public:
    void createShader() override;
};
