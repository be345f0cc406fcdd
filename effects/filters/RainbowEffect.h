#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class Shader;

// The picture's brightness tinted by a colour gradient laid out as rays, a spiral, rings, squares
// or bands, drifting over time. Its group shows one hidden instance; the strip's two children step
// the gradient ("texture") and the layout ("shader") on. A tap or drag sets the drift's phase from
// the finger's x, a flick keeps it moving.
class RainbowEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr int layoutCount = 6;
    static constexpr int gradientCount = 3;
    // The bundle pictures of the gradients, in the order of the "texture" attribute.
    static const std::array<const char*, gradientCount>& gradientNames();

    static EffectList multiEffectList();
    // A child of the group that steps one attribute through its choices.
    static std::shared_ptr<RainbowEffect> withAttribute(std::string name, AttributeChoices choices);
    // Makes a fresh instance the group's shown, hidden main child, with the first gradient and layout.
    static void multiEffectSetupWithParent(MultiEffect& parent);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    // MultiEffectChild
    std::optional<std::string> attributeName() const override { return attributeName_; }
    std::optional<AttributeChoices> attributeChoices() const override { return attributeChoices_; }
    EffectAttributes attributes() const override { return attributes_; }
    void setAttributes(const EffectAttributes& attributes) override { attributes_ = attributes; }

    float phase() const { return phase_; }
    float phaseVel() const { return phaseVel_; }
    // The attribute's value as an index below `count` (0 when missing or out of range).
    int attributeIndex(const char* name, int count) const;

private:
    unsigned rainbowTexture_ = 0;
    float phaseVel_ = 0;
    float phase_ = 0;
    std::optional<std::string> attributeName_;
    std::optional<AttributeChoices> attributeChoices_;
    std::array<std::shared_ptr<Shader>, layoutCount> shaders_;
    std::array<unsigned, gradientCount> textures_{};
    EffectAttributes attributes_;
};
