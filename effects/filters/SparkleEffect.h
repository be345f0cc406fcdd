#pragma once

#include <array>
#include <memory>

#include "engine/effect/StandardEffect.h"

class Shader;

// White four-pointed stars that flash up on the brightest spots of the picture, found from the
// source's CPU copy: at most one new star every 0.125 s, each living 0.5 s, four at a time. A tap
// keeps new stars near the finger until the user goes back to the menu; a pinch scales them.
// Without the CPU copy the picture shows as it is.
class SparkleEffect : public StandardEffect {
public:
    static constexpr int slotCount = 4;
    static constexpr float interval = 0.125f;
    static constexpr float lifetime = 0.5f;
    static constexpr int candidates = 200;
    static constexpr float minScale = 0.01f, maxScale = 400;

    struct Sparkle {
        // In effect units.
        platform::Point pt;
        // Long gone: no star shows before the first one is placed.
        float start = -2 * lifetime;
    };

    void createShader() override;
    void returnToMenu() override { tapping_ = false; }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float /*dx*/, float /*dy*/) override {}
    void rotateBy(float rotation, float zoom) override;
    bool needInterFrames() override { return true; }

    const std::array<Sparkle, slotCount>& sparkles() const { return sparkles_; }
    bool tapping() const { return tapping_; }
    float scale() const { return scale_; }

private:
    // Gives each slot whose star has gone out a new place, one slot per interval.
    void renewSlots();
    // The best of the random candidates around `focus` (texture units), in effect units.
    platform::Point brightestCandidate(platform::Point focus);
    void drawStar(const Sparkle& sparkle);

    std::shared_ptr<Shader> plainShader_;
    std::array<Sparkle, slotCount> sparkles_{};
    float lastSparkle_ = 0;
    bool tapping_ = false;
    platform::Point tapPoint_;
    float scale_ = 1;
};
