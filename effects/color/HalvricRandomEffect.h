#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/effect/StandardEffect.h"

// Brightness through a map of ten colours that glide to new random colours every 3 s.
class HalvricRandomEffect : public StandardEffect {
public:
    using Color = std::array<float, 3>;
    static constexpr int colorCount = 10;
    static constexpr float glideSeconds = 3;

    void changeColors();
    void setup() override;
    void writeTexture();
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;

    // The map's RGBA texels at glide fraction c.
    std::vector<std::uint8_t> mapTexels(float c) const;
    float lastColorChange() const { return lastColorChange_; }

private:
    unsigned rainbowTexture_ = 0;
    float lastColorChange_ = 0;
    std::array<Color, colorCount> newColors_{};
    std::array<Color, colorCount> oldColors_{};
};
