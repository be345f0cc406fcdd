#pragma once

#include <array>

#include "effects/shape/faces/GlassesLensEffect.h"

// The lens styles drawn by shaders alone, or over the picture behind the lens.

// A plain colour where the lens mask is set (dark or blue glasses).
class ColorGlassesLensEffect : public GlassesLensEffect {
public:
    explicit ColorGlassesLensEffect(std::array<float, 4> color) : color_(color) {}
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;
    const std::array<float, 4>& color() const { return color_; }

protected:
    std::array<float, 4> color_;
};

// Red-blue 3D glasses: the first lens blue, the second red.
class ThreeDGlassesLensEffect : public ColorGlassesLensEffect {
public:
    ThreeDGlassesLensEffect() : ColorGlassesLensEffect({0, 0, 1, 0.5f}) {}
    void loadAttribsForLens(const Lens& lens) override;
};

// Flickering static: the shared noise texture at a new offset for each lens every frame.
class StaticGlassesLensEffect : public GlassesLensEffect {
public:
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;
};

// The picture behind the lens seen through a window scaleX x scaleY times the lens's size.
class MagnifyGlassesLensEffect : public GlassesLensEffect {
public:
    MagnifyGlassesLensEffect(float scaleX, float scaleY) : scaleX_(scaleX), scaleY_(scaleY) {}
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;

private:
    float scaleX_, scaleY_;
};

// Red and white rings moving outwards.
class CirclesGlassesLensEffect : public GlassesLensEffect {
public:
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;
};

// Two mirror-image turning black and white spirals.
class SpiralGlassesLensEffect : public GlassesLensEffect {
public:
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;
};

// A red glow fading from the lens centre; kept for trying out, in no style list.
class BallGlassesLensEffect : public GlassesLensEffect {
public:
    void setup() override;
    void loadAttribsForLens(const Lens& lens) override;
};
