/*
 * Rasterises a string into a texture and shows it through the sprite base class. updateTexture
 * does the work: it picks a box, renders it k times larger, hands the result to the sprite's
 * setters and scales the node by 1/k. The hook that supplies k is shared by all labels and guarded
 * by a mutex.
 */
#include "platform/scenegraph/SceneTextLabel.h"

#include <cmath>
#include <mutex>

#include "platform/media/TextRasterizer.h"
#include "platform/scenegraph/SceneShaderProgram.h"

namespace platform {
namespace {

std::mutex hookMutex;
SceneTextLabel::ScaleHook scaleHook;

} // namespace

// Only stores the values. A label built this way has no texture, and so draws nothing, until
// updateTexture or setString runs; make calls it itself.
SceneTextLabel::SceneTextLabel(std::string text, Size dimensions, SceneTextAlignment hAlignment,
                               SceneVerticalTextAlignment vAlignment, int lineBreakMode, std::string fontName,
                               float fontSize)
    : text_(std::move(text)), dimensions_(dimensions), hAlignment_(hAlignment), vAlignment_(vAlignment),
      lineBreakMode_(lineBreakMode), fontName_(std::move(fontName)), fontSize_(fontSize)
{
}

std::shared_ptr<SceneTextLabel> SceneTextLabel::make(std::string text, Size dimensions, SceneTextAlignment hAlignment,
                                                     std::string fontName, float fontSize)
{
    auto label = std::make_shared<SceneTextLabel>(std::move(text), dimensions, hAlignment,
                                                  SceneVerticalTextAlignment::Top, 0, std::move(fontName), fontSize);
    label->updateTexture();
    return label;
}

void SceneTextLabel::setScaleHook(ScaleHook hook)
{
    std::lock_guard lock(hookMutex);
    scaleHook = std::move(hook);
}

float SceneTextLabel::currentScale()
{
    ScaleHook hook;
    {
        std::lock_guard lock(hookMutex);
        // Copied so that the hook runs outside the lock; a hook calling setScaleHook would
        // otherwise deadlock.
        hook = scaleHook;
    }
    const float k = hook ? hook() : 1.0f;
    // Zero, negative, NaN and infinite factors fall back to 1, which keeps the divisions by k
    // valid.
    return k > 0 && std::isfinite(k) ? k : 1.0f;
}

void SceneTextLabel::setString(std::string_view text)
{
    // The same text is skipped even if the scale has changed since; updateTexture applies a new
    // scale.
    if (text == text_ && texture())
        return;
    text_ = std::string(text);
    updateTexture();
}

void SceneTextLabel::updateTexture()
{
    const float k = currentScale();
    Size box = dimensions_;
    // One zero side is enough to have both sides measured.
    if (box.width == 0 || box.height == 0) {
        const Size measured = TextRasterizer::shared().measure(text_, fontName_, fontSize_ * k);
        box = {std::ceil(measured.width), std::ceil(measured.height)};
        if (box.width <= 0 || box.height <= 0) {
            setTexture(nullptr);
            setTextureRect(Rect{}, false, Size{});
            return;
        }
        // Back to design units, because the call below multiplies by k again.
        box = {box.width / k, box.height / k};
    }
    // With a 100 x 20 box, font size 12 and k = 2, the text is drawn at size 24 into 200 x 40 and
    // shown at scale 0.5.
    auto texture = SceneTexture::withString(text_, {box.width * k, box.height * k}, hAlignment_, vAlignment_,
                                            lineBreakMode_, fontName_, fontSize_ * k);
    // On failure the label keeps its previous picture and scale.
    if (!texture)
        return;
    const Size content = texture->contentSize();
    setTexture(std::move(texture));
    setTextureRect(Rect{{0, 0}, content}, false, content);
    rasterScale_ = k;
    setScale(1 / k);
}

std::shared_ptr<SceneShaderProgram> SceneTextLabel::shaderProgram() const { return SceneShaderProgram::labelProgram(); }

} // namespace platform
