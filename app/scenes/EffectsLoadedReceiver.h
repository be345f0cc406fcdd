#pragma once

#include <memory>
#include <vector>

class Effect;

// Receives the effects that the loading scene built, once, on the main thread (the main view
// controller), and after each loading step how far loading has come.
class EffectsLoadedReceiver {
public:
    virtual ~EffectsLoadedReceiver() = default;
    virtual void effectsLoaded(std::vector<std::shared_ptr<Effect>> effects) = 0;
    // `done` of the `entries` of the effect list have been gone through (built or skipped).
    virtual void effectsLoadingProgress(int /*done*/, int /*entries*/) {}
};
