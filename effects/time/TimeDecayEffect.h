#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class RenderTexture;

// The picture fed back into itself, slightly enlarged and wobbling, once every "frameDelay"
// seconds, with the live picture drawn on top as a shape. Attributes: "shape" (0 to 6; any other
// value draws no shape), "speed1" (the wobble: 0, 1, 3) and "frameDelay" (0.01 to 0.25 s).
// Menu cells and strip items capture at most ten times a second, except the item that previews
// the delay itself.
//
// Attributes are set on the main thread (the strip) and read by draws on the render queue.
class TimeDecayEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr float menuDelay = 0.1f;

    // Nine children: the seven shapes, then the "speed1" and "frameDelay" steppers.
    static EffectList multiEffectList();
    // The group's starting attributes: shape 0, speed 1, delay 0.01 s.
    static EffectAttributes initialAttributes();

    void setup() override;
    void draw() override;
    void doShape();
    void flushCache() override;
    std::string stateDescription() const override;

    std::optional<std::string> attributeName() const override;
    std::optional<AttributeChoices> attributeChoices() const override;
    EffectAttributes attributes() const override;
    void setAttributes(const EffectAttributes& attributes) override;
    void setAttributeName(std::optional<std::string> name);
    void setAttributeChoices(std::optional<AttributeChoices> choices);

    // The effect time of the last capture.
    float timer() const { return timer_; }
    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }

private:
    double attribute(const std::string& key, double fallback) const;
    // The time between two captures for this draw.
    float captureDelay() const;
    void capture(RenderTexture& spare);

    std::shared_ptr<RenderTexture> renderTexture_;
    float timer_ = 0;
    mutable std::mutex lock_;  // the three below
    EffectAttributes attributes_;
    std::optional<std::string> attributeName_;
    std::optional<AttributeChoices> attributeChoices_;
};
