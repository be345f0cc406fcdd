/*
 * Shows a live effect as a sticker by rendering it into a pooled texture just before the base
 * class draws that texture. Each drawing method follows the same path: choose a pixel size,
 * prepare the texture, let the base class draw, release the texture. The texture is held only
 * between preparing and releasing, so a path that prepares one must also release it. The effect is
 * shared, so its sizes are lent for the rendering alone.
 */
#include "engine/layers/EffectStickerClass.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/Effect.h"
#include "engine/effect/LentEffectSizes.h"
#include "engine/render/EAGLView.h"
#include "engine/render/GLError.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(EffectStickerClass, TextureStickerClass);

namespace {

// A miniature `width` wide in the picture's proportions, brought down (never up) to fit `box`:
// a miniature has no use for more pixels than the view it is shown in.
platform::Size miniatureSize(float width, float aspectRatio, platform::Size box) {
    platform::Size size{width / aspectRatio, width};
    const float scale = std::min({1.0f, box.width / size.width, box.height / size.height});
    // Rounded to whole pixels; a side below half a pixel becomes 0, which prepareTextureForSize
    // refuses.
    return {std::round(size.width * scale), std::round(size.height * scale)};
}

// A box this large never limits the miniature, so the scale stays 1.
constexpr float unboundedSide = 1e9f;

} // namespace

void EffectStickerClass::setupWithArg(const std::string& arg) {
    setup();
    effectClass_ = arg;
}

std::shared_ptr<RenderTexture> EffectStickerClass::prepareTextureForSize(platform::Size size, float scaleFactor) {
    if (!effect_) effect_ = Effect::effectByClassName(effectClass_);
    if (!effect_) return nullptr;
    // The negated comparisons also reject NaN, which a plain "less than 1" test would let through;
    // infinity is caught by isfinite.
    if (!(size.width >= 1) || !(size.height >= 1) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return nullptr;
    checkGLError("prepareTextureForSize (EffectStickerClass 0)");
    auto target = RenderTexture::scratchRenderTextureWithSize(size, 4);
    if (!target) return nullptr;
    target->saveAndBind();
    // A pooled texture may still hold an earlier picture, so it is cleared to full transparency
    // before the effect draws.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        // The inner block ends the loan right after the drawing, before the previous render target
        // comes back.
        LentEffectSizes lent(*effect_);
        effect_->setSize(size);
        effect_->setStableSize(size);
        effect_->setFullSize(size);
        effect_->setScaleFactor(scaleFactor);
        effect_->draw();
    }
    target->restore();
    // From here the base class draws this texture, until releaseTexture takes it away again.
    setTexture(target);
    checkGLError("prepareTextureForSize (EffectStickerClass)");
    return target;
}

void EffectStickerClass::releaseTexture(const std::shared_ptr<RenderTexture>& texture) {
    // Forgotten before it returns to the pool, so that this sticker no longer refers to a texture
    // another user may draw into.
    setTexture(nullptr);
    RenderTexture::releaseScratchRenderTexture(texture);
}

void EffectStickerClass::drawSticker(const Sticker& sticker, Effect& effect) {
    const platform::Size shown = effect.size();
    // The parameter is the effect the sticker is drawn onto and supplies size and scale factor;
    // the member effect_ is the one shown inside the miniature.
    auto texture = prepareTextureForSize(miniatureSize(shown.width, aspectRatio(), shown), effect.scaleFactor());
    if (!texture) return;
    TextureStickerClass::drawSticker(sticker, effect);
    releaseTexture(texture);
    checkGLError("drawSticker");
}

void EffectStickerClass::drawIconInView(const EAGLView& view, float width, float height, float t) {
    const float scale = view.contentScaleFactor();
    // The view's sides are multiplied into pixels first, so 50 wide at scale 2 counts as 100, and
    // the effect then draws with a scale factor of 1.
    auto texture = prepareTextureForSize(miniatureSize(scale * width, aspectRatio(), {scale * width, scale * height}), 1);
    if (!texture) return;
    TextureStickerClass::drawIconInView(view, width, height, t);
    releaseTexture(texture);
    checkGLError("drawIconInView");
}

void EffectStickerClass::drawStickerAt(const EAGLView& view, float x, float y, float width) {
    // The miniature is sized from a fixed 100, whatever width it is drawn at.
    auto texture = prepareTextureForSize(miniatureSize(100, aspectRatio(), {unboundedSide, unboundedSide}), 1);
    if (!texture) return;
    TextureStickerClass::drawStickerAt(view, x, y, width);
    releaseTexture(texture);
}

bool EffectStickerClass::loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y,
                                                float viewWidth, float viewHeight) {
    if (!TextureStickerClass::loadAttribsForPosition(transform, x, y, viewWidth, viewHeight)) return false;
    // t becomes 1 - t: the quad's texture coordinates suit pictures kept top row first, and a
    // render texture keeps its bottom row first.
    const Mat3 upsideDown = {1, 0, 0, 0, -1, 0, 0, 1, 1};
    // A glUniform call acts on the program in use, so this follows the base call. The matrix is
    // stored by columns, and its last column adds the 1: a t of 0.25 reads at 0.75.
    if (const auto program = shader())
        glUniformMatrix3fv(program->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, upsideDown.data());
    return true;
}
