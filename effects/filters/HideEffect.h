#pragma once

#include <memory>

#include "effects/filters/PictureColor.h"
#include "engine/effect/StandardEffect.h"

class Shader;

// A disc that makes whatever is inside it vanish: it is filled with the ring around it stretched
// inwards, and the seam is hidden under the colour of the disc's surroundings, read from the
// source's CPU copy. A tap moves the disc. Without the CPU copy the picture shows as it is.
class HideEffect : public StandardEffect {
public:
    static constexpr float defaultRadius = 0.353f;
    static constexpr platform::Point defaultCenter{0.036f, 0.14f};
    static constexpr int rimSamples = 16;
    static constexpr int fillTriangles = 40;

    void createShader() override;
    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }

    float radius() const { return radius_; }
    platform::Point center() const { return center_; }
    // The mean colour of the disc's surroundings that the last draw found (or kept).
    PictureColor rimColor() const { return rimColor_; }

private:
    // The mean of the rim samples that lie on the picture; the last one when none does.
    void measureRimColor();
    void drawFill();
    void drawSeam();

    float radius_ = defaultRadius;
    platform::Point center_ = defaultCenter;
    std::shared_ptr<Shader> plainShader_;
    PictureColor rimColor_;
};
