#pragma once

#include <memory>
#include <optional>

#include "effects/shape/tiles/DisplacementEffect.h"
#include "effects/shape/tiles/MapPair.h"

class Shader;

// The picture frays into noise: its full-view map starts as the identity and after each frame
// every texel takes the value of itself or one of its eight neighbours, chosen by the shared
// random texture at a new random offset each step. A tap restores a 0.4 square around the finger,
// a double tap the whole picture. Menu cells advance one frame in 21.
class NoisePickEffect : public DisplacementEffect {
public:
    static constexpr float clearHalfSide = 0.2f;
    static constexpr int menuFramesPerStep = 21;

    void loadDisplacementTexture() override;
    void flushCache() override;
    void createShader() override;
    bool needsPreload() override;
    void preload() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    // Where the square around an effect point lies in the map's units: turned in a landscape view.
    static platform::Point mapPointOf(platform::Point point, float maxX, float maxY);

    const std::optional<MapPair>& maps() const { return maps_; }
    int steps() const { return steps_; }

private:
    void clearSquare();
    void step();

    std::optional<MapPair> maps_;
    std::shared_ptr<Shader> noiseShader_;
    bool reset_ = true;
    bool clearArea_ = false;
    platform::Point touched_{0, 0};
    int counter_ = 10;
    int steps_ = 0;
};
