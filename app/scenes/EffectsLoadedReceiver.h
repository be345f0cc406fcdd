#pragma once

#include <memory>
#include <vector>

class Effect;

// Receives the effects that the loading scene built, once, on the main thread (the main view
// controller).
class EffectsLoadedReceiver {
public:
    virtual ~EffectsLoadedReceiver() = default;
    virtual void effectsLoaded(std::vector<std::shared_ptr<Effect>> effects) = 0;
};
