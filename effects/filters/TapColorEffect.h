#pragma once

#include <array>
#include <memory>

#include "effects/filters/PendingTap.h"
#include "engine/effect/DirectionsEffect.h"

class Texture;

// A tap on a colourful object gives its hue, and the hues close to it, a new random hue; a double
// tap brings every hue back. The colour is read from the source's CPU copy at the next frame that
// has one. A menu cell taps a random colourful point of its own every 1.25 seconds.
// Touches arrive on the main thread holding the GL lock, as draws do.
class TapColorEffect : public DirectionsEffect {
public:
    static constexpr int hueMapSize = 64;
    // How many map entries on each side of the tapped hue's entry move with it.
    static constexpr int spread = 6;
    // Input hue (entry i covers i/64 to (i+1)/64 of a turn) to output hue, in turns.
    using HueMap = std::array<float, hueMapSize>;

    static HueMap identityHueMap();
    // Moves the entries around `hue` (sextants) to the hue `randomTurn` of a turn further on,
    // keeping their spread.
    static void moveHues(HueMap& map, float hue, float randomTurn);

    void writeTexture();
    void resetHueMap() { hueMap_ = identityHueMap(); }
    void setup() override;
    void createShader() override;
    // Taps a random colourful point, when the source has its CPU copy.
    void autoRun();
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    std::string directions() override;

    const HueMap& hueMap() const { return hueMap_; }
    // A tap that waits for a frame with the CPU copy.
    bool tapped() const { return tap_.pending(); }

private:
    std::shared_ptr<Texture> hueMapTexture_;
    PendingTap tap_;
    HueMap hueMap_ = identityHueMap();
};
