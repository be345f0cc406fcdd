#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

class Shader;

// The base of the looks that combine the picture with a cheap blurred copy of it: a quarter-size
// copy blurred by a 5-tap binomial kernel in two passes. The copy lives in a pair of render
// textures shared by every instance of the family and is computed at most once per source frame,
// so the menu grid and the preview strip drawing several variants blur once. Here the render
// program sharpens: 4 x (sharp - 0.8 x blurred).
//
// The pair follows the size and picture of the first instance drawn in a frame. Everything runs
// on the render queue under the GL lock, which also guards the pair.
class UnsharpMaskEffect : public StandardEffect {
public:
    void setup() override;
    // The blur program, then the render program.
    void createShader() override;
    virtual void createRenderShader();
    void draw() override;

    const std::shared_ptr<Shader>& renderShader() const { return renderShader_; }

    // For tests: forgets the pair and the frame it was computed for.
    static void resetSharedBlurForTesting();

protected:
    void setRenderShader(std::shared_ptr<Shader> shader) { renderShader_ = std::move(shader); }

private:
    void computeSharedBlur();

    std::shared_ptr<Shader> renderShader_;
};
