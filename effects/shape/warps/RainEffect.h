#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// Raindrops on water: each drop is one ring, half a sine wide, spreading from where it fell.
// Drops fall by themselves every 0.586 s until a finger touches; from then each finger down drops
// one, until the scene returns to the menu. Four of the five slots are used, each reused in turn
// (a new drop takes the oldest ring's slot).
class RainEffect : public StandardEffect {
public:
    static constexpr int slotCount = 5;
    static constexpr int slotsInUse = 4;
    // How long a slot's ring lasts before it may be dropped again.
    static constexpr float ringLife = 2.34375f;
    // A slot that has never dropped: far in the past.
    static constexpr float neverStarted = -1000;

    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    bool needInterFrames() override { return true; }
    bool wantMultiTouch() override { return true; }
    void touch(const platform::Touch& touch, platform::Point point) override;
    void returnToMenu() override { raining_ = true; }
    std::string stateDescription() const override;

    // Starts an automatic drop when the slots' times allow one.
    void rain();
    // The ring's phase of a slot at the effect's time, as the shader gets it.
    float phaseOf(int slot) const;

    platform::Point center(int slot) const { return {center_[2 * slot], center_[2 * slot + 1]}; }
    float start(int slot) const { return start_[slot]; }
    int currentWave() const { return currentWave_; }
    bool raining() const { return raining_; }

private:
    void dropAt(platform::Point point);

    std::array<float, 2 * slotCount> center_{};
    std::array<float, slotCount> start_{};
    int currentWave_ = 0;
    int waveCount_ = slotsInUse;
    bool raining_ = true;
};
