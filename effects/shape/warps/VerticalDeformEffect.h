#pragma once

#include <array>

#include "effects/shape/warps/FingerSlots.h"
#include "engine/effect/StandardEffect.h"

// A one-dimensional rubber sheet: ten horizontal lines across the view, the outer two fixed, that
// fingers pull up and down and that spring back undamped, never passing their neighbours.
// Untouched it pulls a random line every 2 s. Built but not among the listed effects.
class VerticalDeformEffect : public StandardEffect {
public:
    static constexpr int lines = 10;
    static constexpr float maxStep = 0.5f;

    struct Lines {
        std::array<float, lines> pos{};
        std::array<float, lines> vel{};
        std::array<int, lines> selected{};

        void reset();
        bool anyHeld() const;
        // Every free interior line takes its neighbours' mean height and stops.
        void relax();
        // One undamped step of dt seconds; releases every line.
        void simulate(float dt);
        // The free interior line nearest to height y; -1 when all are held.
        int nearestFreeInteriorLine(float y) const;
    };

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    bool wantMultiTouch() override { return true; }
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override;
    void touchDone(const platform::Touch& touch) override;
    void returnToMenu() override;

    void update();
    const Lines& sheet() const { return lines_; }

private:
    void autoPull();
    void stopAutoPull();

    Lines lines_;
    FingerSlots<int> fingers_;
    bool autoRun_ = true;
    int autoSelectY_ = -1;
    float autoMoveStart_ = 0;
    float autoMoveStop_ = 0;
};
