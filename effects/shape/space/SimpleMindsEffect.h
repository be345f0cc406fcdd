#pragma once

#include <array>
#include <vector>

#include "engine/effect/StandardEffect.h"

// Twelve soft-framed pictures parading diagonally out of the depth, one place a second; the
// farthest fades in. The parade is a function of time: only the picture indices are kept.
class SimpleMindsEffect : public StandardEffect {
public:
    static constexpr int pictureCount = 12;

    struct Card {
        float x, y, z;
        int image;   // index into the picture list
        float alpha; // the colour matrix's alpha scale
    };

    void createShader() override;
    void loadMvpMatrix() override;
    void draw() override;
    bool needInterFrames() override { return true; }

    // The cards at effect time t, far to near.
    static std::vector<Card> parade(float t, float maxX, const std::array<int, pictureCount>& images);
    const std::array<int, pictureCount>& images() const { return images_; }

private:
    std::array<int, pictureCount> images_{};
};
