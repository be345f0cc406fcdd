#pragma once

#include <memory>
#include <string>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// A separable maximum filter (ErodeEffect: minimum) in two passes: down the picture into a pooled
// scratch texture, then across it into the target. It reaches max(1, sampleSize - 1) pixels to
// each side; the kernel is unrolled into a program of its own per sample size.
class DilateEffect : public StandardEffect {
public:
    DilateEffect() = default;
    explicit DilateEffect(int sampleSize) : sampleSize_(sampleSize) {}

    // Seven children with sample sizes 4, 5, 6, 7, 1, 2, 3, made with the class asked for.
    static EffectList multiEffectList(const std::string& receiver);

    void createShader() override;
    bool needInterFrames() override { return true; }
    void draw() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    int sampleSize() const { return sampleSize_; }
    void setSampleSize(int sampleSize) { sampleSize_ = sampleSize; }
    bool erode() const { return erode_; }

    // The program texts for a sample size (both sizes below 2 reach one pixel).
    static std::string vertexShaderText();
    static std::string fragmentShaderText(int sampleSize, bool erode);

protected:
    void setErode(bool erode) { erode_ = erode; }

private:
    float clearCol_ = 1;
    int sampleSize_ = 1;
    bool erode_ = false;
};
