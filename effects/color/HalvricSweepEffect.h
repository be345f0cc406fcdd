#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/effect/StandardEffect.h"

// Three narrow colour bands sweeping through the picture's brightness levels over black; the
// colours glide to new random ones every 3 s. A tap stops the sweep at a phase set by the tap's
// height; the end of the drag after it sets the sweep's speed.
class HalvricSweepEffect : public StandardEffect {
public:
    using Color = std::array<float, 3>;
    static constexpr int mapWidth = 32;
    static constexpr int bandCount = 3;
    static constexpr float glideSeconds = 3;

    void changeColors();
    void setup() override;
    void writeTexture();
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    // The map at a phase, with the bands' colours: black but for two texels per band.
    static std::vector<std::uint8_t> sweepTexels(float phase, const std::array<Color, bandCount>& colors);
    float phase() const { return phase_; }
    float phaseVel() const { return phaseVel_; }

private:
    unsigned rainbowTexture_ = 0;
    float lastColorChange_ = 0;
    float phase_ = 0;
    float phaseVel_ = 0.7f;
    std::array<Color, bandCount> newColors_{};
    std::array<Color, bandCount> oldColors_{};
    bool dragging_ = false;
};
