#pragma once

#include <cstdint>

#include "engine/layers/Background.h"
#include "engine/layers/BackgroundDrawing.h"

// The live picture dimmed: grey at 0.15 x (r + g + b) for type 0, in colour at a quarter of its
// brightness otherwise; always opaque.
class SwapColorsBackground : public Background {
public:
    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void draw() override;

    std::int32_t type() const { return type_; }
    static ColorMatrix4 colorMatrixForType(std::int32_t type);

private:
    std::int32_t type_ = 0;
};
