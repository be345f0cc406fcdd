#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class Texture;

// False colour by brightness: the picture's grey level (plus a phase offset, wrapped) looks up a
// 32 x 1 colour map baked on the CPU from colour stops, blended segment by segment with a power
// on the blend fraction. In cyclic mode the last stop blends back into the first. The map is
// written once, and again after the texture cache has released it.
class ThermalEffect : public StandardEffect {
public:
    using Color = std::array<float, 3>;
    static constexpr int mapWidth = 32;

    ThermalEffect();
    // Stops for `count` segments (count + 1 stops, or count for a cyclic map).
    void initWithColors(std::vector<Color> stops, int count);
    // A map from a seed: the same seed always gives the same map.
    static std::shared_ptr<ThermalEffect> withRandomColorsWithSeed(std::int32_t seed);
    static std::shared_ptr<ThermalEffect> redThermalEffect();
    // The children of the receiver's group (ThermalEffect or HalvricRainbowEffect), chooser first.
    static EffectList multiEffectList(const std::string& receiver);
    // The map's RGBA texels.
    static std::vector<std::uint8_t> bakeMap(const std::vector<Color>& stops, int count, float power, bool cyclic);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }
    bool zoomable() override { return true; }
    void writeTexture();

    int colorCount() const { return colorCount_; }
    const std::vector<Color>& colors() const { return colors_; }
    float power() const { return power_; }
    bool halvric() const { return halvric_; }
    float phase() const { return phase_; }
    std::int32_t seed() const { return seed_; }
    const std::shared_ptr<Texture>& rainbowTexture() const { return rainbowTexture_; }

protected:
    void setHalvric(bool halvric) { halvric_ = halvric; }
    void setPhase(float phase) { phase_ = phase; }

private:
    int colorCount_ = 0;
    float phase_ = 0;
    std::shared_ptr<Texture> rainbowTexture_;
    std::vector<Color> colors_;
    bool halvric_ = false;
    float power_ = 1;
    std::int32_t seed_ = 0;
};
