#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// The picture through one of eight colour schemes with its Sobel edges blended on top, in the
// scheme's line colour or the picture's own. A group of attribute children: eight that switch the
// scheme ("colorScheme") and one that steps the line strength ("pick", 0 to 5).
class ColorSketchEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr int schemeCount = 8;
    static constexpr int pickCount = 6;

    struct Scheme {
        ColorMatrix base;
        std::array<float, 3> line;
        bool linesTakeThePicture;
    };
    struct Pick {
        float base;
        float mult;
    };

    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    // A scheme or pick outside its range wraps.
    static Scheme schemeFor(int scheme);
    static Pick pickValues(int pick);

    void createShader() override;
    bool needsPreload() override;
    void preload() override;
    void loadAttribs() override;
    void draw() override;

    std::optional<std::string> attributeName() const override { return attributeName_; }
    void setAttributeName(std::optional<std::string> name) { attributeName_ = std::move(name); }
    std::optional<AttributeChoices> attributeChoices() const override { return attributeChoices_; }
    void setAttributeChoices(std::optional<AttributeChoices> choices) { attributeChoices_ = std::move(choices); }
    EffectAttributes attributes() const override { return attributes_; }
    void setAttributes(const EffectAttributes& attributes) override { attributes_ = attributes; }

    int scheme() const { return scheme_; }
    // The program that draws the picture and its lines in one pass.
    const std::shared_ptr<Shader>& sketchShader() const { return sketchShader_; }

private:
    int attribute(const char* name) const;
    void drawWithEdges();

    std::optional<std::string> attributeName_;
    std::optional<AttributeChoices> attributeChoices_;
    EffectAttributes attributes_;
    std::shared_ptr<Shader> sketchShader_;
    int scheme_ = 0;
};
