#pragma once

#include "engine/effect/StandardEffect.h"

// The base of the interactive effects that show on-screen directions.
class DirectionsEffect : public StandardEffect {
public:
    // Hides the directions of the scene that shows the effect (main thread, as touches arrive).
    virtual void dismissDirections();
};
