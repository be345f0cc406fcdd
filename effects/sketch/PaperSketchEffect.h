#pragma once

#include <array>
#include <memory>
#include <string>

#include "effects/sketch/PatternTexture.h"
#include "engine/render/RenderTexture.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// The picture's pencil lines over a photo of paper, the paper stretched over the whole effect:
// upright when the effect is taller than wide, turned a quarter turn when it is wider.
class PaperSketchEffect : public StandardEffect {
public:
    static std::shared_ptr<PaperSketchEffect> withName(const std::string& name);
    static EffectList multiEffectList();
    // The paper's texture coordinates at the quad's corners (lower left, lower right, upper
    // left, upper right) for an effect of that size.
    static std::array<float, 8> paperCoordinates(platform::Size size);

    // Paper and pencil lines in one pass (the lines as StandardEffect::drawSketch draws them).
    void createShader() override;
    void setup() override;
    void draw() override;

    const std::string& name() const { return name_; }

private:
    // The paper as the look shows it, drawn once into a texture of the look's size: read texel for
    // texel it costs far less than the photo, which is larger and read across its rows when turned.
    // False when there is no such texture; the photo is read then.
    bool drawPaperAtSize(unsigned paperUnit);
    void bindPaperAtSize(unsigned paperUnit);

    PatternTexture texture_;
    std::shared_ptr<RenderTexture> paperAtSize_;
    bool paperDrawn_ = false;  // the photo itself, not its stand-in
    std::string name_;
};
