#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

class RenderTexture;

// The picture's edges in a colour that runs once round the hues every second, fed back into a
// slowly shrinking copy of themselves at 0.9 of their strength and added to what the target holds
// (the background).
class RainbowBlurEffect : public StandardEffect {
public:
    static constexpr float feedback = 0.9f;
    static constexpr float inset = 0.05f;

    void setup() override;
    void createShader() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void loadAttribs() override;
    void draw() override;
    void flushCache() override;

    const std::shared_ptr<RenderTexture>& blurTexture() const { return blurTexture_; }

private:
    void drawEdgesWithFeedback();

    std::shared_ptr<RenderTexture> blurTexture_;
    std::shared_ptr<Shader> renderShader_;
    std::shared_ptr<Shader> plainShader_;
};
