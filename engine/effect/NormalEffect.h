#pragma once

#include "engine/effect/StandardEffect.h"

// The plain picture, which the user may zoom and pan. It never gets a number label.
class NormalEffect : public StandardEffect {
public:
    bool zoomable() override { return true; }
    bool drawsInputPictureOnly() override { return true; }
    void countEffects() override {}
};
