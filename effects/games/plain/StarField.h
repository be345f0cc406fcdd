#pragma once

#include <array>

// A backdrop of falling stars: 200 white discs placed anew one after another every 15 ms of a
// cycle, each falling at 0.3 units a second, drawn in clip coordinates with the shared "Star"
// program. No effect shows it at present.
class StarField {
public:
    static constexpr int starCount = 200;

    void drawAtTime(float time);
    // The discs' diameter in pixels (as the driver can draw it).
    void setPointSize(float pixels) { pointSize_ = pixels; }

    struct Star {
        float x = 0, y = 0;
    };
    const std::array<Star, starCount>& stars() const { return stars_; }

private:
    // Places the stars of the slots the cycle has reached since the last call.
    void placeStars(float time);

    std::array<Star, starCount> stars_{};
    int nextSlot_ = 0;
    float cycleStart_ = 0;
    float lastTime_ = 0;
    float pointSize_ = 3;
};
