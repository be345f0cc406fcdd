#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "engine/effect/StandardEffect.h"

class RenderTexture;

// A running average of the live picture, so that moving things leave a blurred trail. Each draw
// mixes the live picture into the history ((1 - w) x history + w x live) in the first shared
// spare and exchanges the two. A tap, a new or freed history restart the average from the live
// picture; the source's waiting picture leaves it as it is. A pinch lengthens or shortens the
// trail. With a second effect chosen, that effect is drawn over the trail.
//
// Touches arrive on the main thread, draws on the render queue.
class MotionBlurEffect : public StandardEffect {
public:
    static constexpr float initialWeight = 0.135f;
    static constexpr float minimumWeight = 0.04f;
    static constexpr float maximumWeight = 0.25f;

    static std::shared_ptr<Shader> motionBlurShader();

    void setup() override;
    void createShader() override;
    bool needsMotion() override { return true; }
    // Moves the corners of the averaging quad (8 floats, lower left, upper left, lower right,
    // upper right); the plain trail keeps them.
    virtual void adjustPosition(std::array<float, 8>& /*corners*/) {}
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    // Spreading the fingers lowers the live picture's share; a non-finite pinch changes nothing.
    void rotateBy(float rotation, float zoom) override;
    void flushCache() override;
    std::string stateDescription() const override;
    // The effect draws the chosen second effect over its trail itself.
    std::int32_t flags() const override { return StandardEffect::flags() | flagDrawsSecondEffect; }

    float weight() const { return weight_; }
    void setWeight(float weight) { weight_ = weight; }
    const std::shared_ptr<RenderTexture>& blurTexture() const { return blurTexture_; }
    const std::shared_ptr<Shader>& renderShader() const { return renderShader_; }

protected:
    void setRenderShader(std::shared_ptr<Shader> shader) { renderShader_ = std::move(shader); }
    void setMotionDetector(bool detector) { motionDetector_ = detector; }

private:
    // The live picture's share in this draw, after the restart and waiting-picture rules.
    float mixingShare(bool waitingPicture);
    void drawTrail(bool waitingPicture);

    std::shared_ptr<RenderTexture> blurTexture_;
    std::shared_ptr<Shader> renderShader_;
    std::atomic<bool> tapped_{true};
    std::atomic<float> weight_{initialWeight};
    bool motionDetector_ = false;
};
