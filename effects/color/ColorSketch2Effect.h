#pragma once

#include <cstdint>
#include <vector>

#include "engine/effect/StandardEffect.h"

// Edges of the picture coloured through a hue circle that scrolls and brightens with time.
class ColorSketch2Effect : public StandardEffect {
public:
    static constexpr int mapWidth = 40;

    void createShader() override;
    void writeTexture();
    void loadAttribs() override;

    // The map's RGBA texels at effect time t.
    static std::vector<std::uint8_t> mapTexels(float t);

private:
    unsigned rainbowTexture_ = 0;
};
