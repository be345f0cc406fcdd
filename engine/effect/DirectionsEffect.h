#pragma once

#include "engine/effect/StandardEffect.h"

// The base of the interactive effects that show on-screen directions.
class DirectionsEffect : public StandardEffect {
public:
    // Hides the directions; the subclasses that show some override it.
    virtual void dismissDirections() {}
};
