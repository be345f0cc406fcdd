#pragma once

#include <string>

#include "effects/shape/objects/ReflectiveModelEffect.h"

// The second set of reflective models. Made by name only; never in the menu.
class ReflectiveModel2Effect : public ReflectiveModelEffect {
public:
    using ReflectiveModelEffect::ReflectiveModelEffect;
    static EffectList multiEffectList(const std::string& receiver);
};
