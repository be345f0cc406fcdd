#pragma once

#include <memory>
#include <string>

#include "engine/effect/StandardEffect.h"

class Shader;

// Blurs the picture on the GPU: draws it into a reduced scratch texture, blurs that with a
// horizontal and a vertical pass of a generated separable Gaussian, and draws the combine
// program, which mixes the sharp picture with the blurred copy. The combine program is the
// subclasses' hook; without one the blurred copy is drawn alone.
class GaussianBlurEffect : public StandardEffect {
public:
    // Sigma in reduced pixels.
    virtual double blurRadius() { return 6; }
    void createShader() override;
    virtual void createCombineShader() {}
    // The factor the picture is reduced by before blurring.
    virtual float blurReduction() { return 4; }
    void draw() override;
    virtual void loadAttribsForCombineShader();
    // Restarts the guide of the kinds that show one.
    virtual void setTouchTime() {}

    static std::string vertexShaderForOptimizedBlurOfRadius(unsigned radius, double sigma);
    static std::string fragmentShaderForOptimizedBlurOfRadius(unsigned radius, double sigma);

    const std::shared_ptr<Shader>& combineShader() const { return combineShader_; }
    void setCombineShader(std::shared_ptr<Shader> shader) { combineShader_ = std::move(shader); }

private:
    std::shared_ptr<Shader> combineShader_;
};
