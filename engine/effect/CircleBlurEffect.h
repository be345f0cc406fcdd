#pragma once

#include <atomic>
#include <memory>

#include "engine/effect/GaussianBlurEffect.h"

// The circle blur of the pipeline's blur stage (blur type 2): sharp around a movable circle,
// blurred with the distance from its centre; a white guide for a second after each change.
class CircleBlurEffect : public GaussianBlurEffect {
public:
    // The Gaussian of sigma 3 at half size, taken at quarter size: the same blur in picture pixels,
    // with a quarter of the reads.
    double blurRadius() override { return 1.5; }
    float blurReduction() override { return 4; }
    static std::shared_ptr<CircleBlurEffect> theBlurEffect();
    void setup() override;
    void createCombineShader() override;
    void loadAttribsForCombineShader() override;
    void tapAtPoint(platform::Point point) override;
    // Scales the blur gradient by e^-zoom (a larger sharp circle); the angle does not matter.
    void rotateBy(float angle, float zoom) override;
    void setTouchTime() override;

    platform::Point blurPoint() const { return {static_cast<float>(blurPointX_), static_cast<float>(blurPointY_)}; }
    double blurZoom() const { return blurZoom_; }
    float touchTime() const { return touchTime_; }
    static void resetForTesting();

private:
    double blurPointX_ = 0, blurPointY_ = 0;
    double blurZoom_ = 1;
    std::atomic<float> touchTime_{-1};
};
