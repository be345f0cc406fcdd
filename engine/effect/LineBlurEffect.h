#pragma once

#include <atomic>
#include <memory>

#include "engine/effect/GaussianBlurEffect.h"

// The band blur of the pipeline's blur stage (blur type 1): sharp along a movable, rotatable
// band, blurred with the distance from it; a white guide shows the band for a second after each
// change. Touches arrive on the main thread under the GL lock.
class LineBlurEffect : public GaussianBlurEffect {
public:
    // The Gaussian of sigma 3 at half size, taken at quarter size: the same blur in picture pixels,
    // with a quarter of the reads.
    double blurRadius() override { return 1.5; }
    float blurReduction() override { return 4; }
    // The instance whose combine program was made last; none before.
    static std::shared_ptr<LineBlurEffect> theBlurEffect();
    void setup() override;
    void createCombineShader() override;
    void loadAttribsForCombineShader() override;
    void tapAtPoint(platform::Point point) override;
    // Turns the band's normal by `angle` and shortens it by e^-zoom (a wider sharp band).
    void rotateBy(float angle, float zoom) override;
    void setTouchTime() override;

    platform::Point blurPoint() const { return {static_cast<float>(blurPointX_), static_cast<float>(blurPointY_)}; }
    platform::Point blurDirection() const { return {static_cast<float>(directionX_), static_cast<float>(directionY_)}; }
    float touchTime() const { return touchTime_; }
    // For tests: forgets the shared instance.
    static void resetForTesting();

private:
    double blurPointX_ = 0, blurPointY_ = 0;
    double directionX_ = 0, directionY_ = 1;
    // Before any touch the guide is already over.
    std::atomic<float> touchTime_{-1};
};
