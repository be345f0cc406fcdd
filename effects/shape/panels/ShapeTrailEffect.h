#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "effects/shape/panels/PanelSceneEffect.h"
#include "effects/shape/panels/TrailSettings.h"
#include "engine/effect/MultiEffectChild.h"

// Small shapes, each showing the whole live picture in a square window, move along closed paths,
// each dragging a trail of delayed copies that recede into the depth. The picture is a function
// of the effect time and the settings alone. The variant group keeps the settings of its
// children in step; an option child cycles one setting of the shown child.
class ShapeTrailEffect : public PanelSceneEffect, public MultiEffectChild {
public:
    static constexpr float shapeRadius = 0.2f;

    void draw() override;
    bool needInterFrames() override { return true; }
    std::shared_ptr<Background> defaultBackground() override { return space3DBackground(); }

    std::optional<std::string> attributeName() const override;
    void setAttributeName(std::optional<std::string> name);
    std::optional<TrailChoices> attributeChoices() const override;
    void setAttributeChoices(std::optional<TrailChoices> choices);
    EffectAttributes attributes() const override;
    void setAttributes(const EffectAttributes& attributes) override;
    TrailSettings settings() const { return TrailSettings::from(attributes()); }

    // How many shapes move along the path.
    virtual int shapeCount() const = 0;
    // Shape j of copy k at effect time t.
    virtual platform::Point shapePosition(int j, int k, float t, const TrailSettings& settings,
                                          const TrailCopies& copies) const = 0;

private:
    void drawShape(int shape, platform::Point at, float rot, const float quad[8], float z);

    mutable std::mutex lock_;
    std::optional<std::string> attributeName_;
    std::optional<TrailChoices> attributeChoices_;
    EffectAttributes attributes_;
    ShapeRenderer renderer_{3};
};

// A new child of a trail group: an option child when `choices` are given, else one with its own
// settings under `name` (or a plain child without a name).
template <class Trail>
std::shared_ptr<Trail> trailChild(std::optional<std::string> name, EffectAttributes attributes,
                                  std::optional<TrailChoices> choices) {
    auto child = std::make_shared<Trail>();
    child->setAttributeName(std::move(name));
    child->setAttributes(attributes);
    child->setAttributeChoices(std::move(choices));
    return child;
}
