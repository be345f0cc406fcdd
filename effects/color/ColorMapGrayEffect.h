#pragma once

#include <memory>
#include <string>

#include "engine/effect/ColorMapEffect.h"

// A look that recolours by brightness alone, through a one-row grey map of 40 texels.
class ColorMapGrayEffect : public ColorMapEffect {
public:
    static std::shared_ptr<ColorMapGrayEffect> withArg(const std::string& file);
    void createShader() override;
};
