#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {

// A sprite showing one line of text in a box (design units), white unless coloured. The text is
// rasterised k times finer than the box and the label scaled by 1/k, so it is drawn at its design
// size; k comes from a hook that the host installs (1 without one). Setting a different string
// rasterises again. A label without a box takes the size of its text.
class SceneTextLabel : public SceneSprite {
public:
    using ScaleHook = std::function<float()>;

    SceneTextLabel(std::string text, Size dimensions, SceneTextAlignment hAlignment,
                   SceneVerticalTextAlignment vAlignment, int lineBreakMode, std::string fontName, float fontSize);
    static std::shared_ptr<SceneTextLabel> make(std::string text, Size dimensions, SceneTextAlignment hAlignment,
                                                std::string fontName, float fontSize);
    static std::shared_ptr<SceneTextLabel> make(std::string text, std::string fontName, float fontSize)
    {
        return make(std::move(text), {}, SceneTextAlignment::Left, std::move(fontName), fontSize);
    }

    // The factor k for the labels rasterised from now on; nullptr restores 1.
    static void setScaleHook(ScaleHook hook);
    static float currentScale();

    const std::string& string() const { return text_; }
    void setString(std::string_view text);
    Size dimensions() const { return dimensions_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    // The factor the current texture was rasterised with.
    float rasterScale() const { return rasterScale_; }

    // Rasterises the string into a new texture.
    void updateTexture();

protected:
    std::shared_ptr<SceneShaderProgram> shaderProgram() const override;

private:
    std::string text_;
    Size dimensions_;
    SceneTextAlignment hAlignment_;
    SceneVerticalTextAlignment vAlignment_;
    int lineBreakMode_;
    std::string fontName_;
    float fontSize_;
    float rasterScale_ = 1;
};

} // namespace platform
