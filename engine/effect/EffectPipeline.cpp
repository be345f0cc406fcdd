#include <GLES2/gl2.h>

#include <cmath>
#include <functional>

#include "engine/effect/ColourMappedProgram.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GaussianBlurEffect.h"
#include "engine/effect/GlobalMods.h"
#include "engine/effect/GlobalPictureZoom.h"
#include "engine/effect/OnePassLook.h"
#include "engine/effect/PipelineStageEffects.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/effect/StickerDrawing.h"
#include "engine/layers/Background.h"
#include "engine/layers/VignetteFrame.h"
#include "engine/render/RenderTexture.h"

// The layered drawing pipeline: each stage draws the stages inside it into a scratch render
// texture only when it has work, then draws that texture (unit 3) through its own effect; a stage
// without work calls the next one straight into the target.

namespace {

constexpr float vignetteThreshold = 0.2f;

// A scratch texture of the viewport's size, bound and cleared; with a depth buffer when the
// drawing effect tests depth, so that a 3D effect occludes inside every stage.
std::shared_ptr<RenderTexture> beginStage(Effect& effect, bool depth) {
    auto texture = RenderTexture::scratchRenderTextureWithSize(effect.renderTargetSize(), 4, depth);
    if (!texture) return nullptr;
    texture->saveAndBind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    return texture;
}

void bindOnUnit3(RenderTexture& texture) {
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, texture.name());
}

bool drawsIn3D(Effect& effect) { return effect.parentEffect().needsDepth(); }

bool colourStageHasWork(Effect& effect, bool adjustments) {
    const std::shared_ptr<EffectMods>& mods = effect.effectMods();
    const std::shared_ptr<GlobalMods> global = EffectEnvironment::current()->globalMods();
    return adjustments && !effect.realEffect().isKindOfClass("ColorMapEffect") &&
           ((global && global->needsColorMap()) || (mods && mods->needsColorMap()));
}

float vignetteOf(const Effect& effect) {
    const std::shared_ptr<EffectMods>& mods = effect.effectMods();
    return mods ? mods->vignetteValue() : 0.0f;
}

// The innermost stage draws a vignette over the effect.
bool vignetteShows(const Effect& effect) { return std::fabs(vignetteOf(effect)) >= vignetteThreshold; }

// The effect is blended over a background of its own or of the adjustments.
bool blendsOverABackground(Effect& effect) {
    const std::shared_ptr<EffectMods>& mods = effect.effectMods();
    return (mods && mods->background()) || effect.realEffect().defaultBackground();
}

// The innermost stage would draw nothing but the input picture: no background behind it and no
// vignette over it.
bool innermostStageDrawsInputPictureOnly(Effect& effect, bool background) {
    return !background && !vignetteShows(effect) && effect.realEffect().drawsInputPictureOnly();
}

// A one-pass look drawn straight into the target gives the picture of its drawn copy adjusted: no
// background or vignette the colour map would have to see with it, nothing blended under it, no
// depth the copy's depth buffer would hold, and no global turn or flip, which the colour-map
// effect draws with its own quad.
bool colourStageFoldsIntoThePass(Effect& effect, bool background) {
    const std::shared_ptr<GlobalMods> global = EffectEnvironment::current()->globalMods();
    return &effect.realEffect() == &effect && isOnePassLook(effect) && !background && !vignetteShows(effect) &&
           !blendsOverABackground(effect) && !drawsIn3D(effect) && !(global && global->needsColorMap());
}

// The look drawn once with its program's colour-mapped variant over the colour map's table; false,
// with nothing drawn, when there is no variant or no table yet.
bool drawWithTheColourStageFolded(StandardEffect& look, ColorMapEffect& colourMap, const std::function<void()>& draw) {
    const std::shared_ptr<Shader> program = look.shader();
    const std::shared_ptr<Shader> variant = colourMappedProgram(program);
    if (!variant || !colourMap.bindTableOnUnit(colourMappedTableUnit)) return false;
    // Given back even when the draw throws (a grid cell catches it), or the look would keep the
    // variant for its plain draws.
    struct ProgramGivenBack {
        StandardEffect& look;
        std::shared_ptr<Shader> program;
        ~ProgramGivenBack() { look.setShader(program); }
    } givenBack{look, program};
    look.setShader(variant);
    draw();
    return true;
}

} // namespace

void Effect::processWithEmbed(bool embed, bool background, bool blur, bool adjustments) {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    const std::shared_ptr<Effect> second = mods ? mods->secondEffect() : nullptr;
    if ((flags() & flagDrawsSecondEffect) != 0 || !second || second.get() == this || !embed) {
        processWithBackground(background, blur, adjustments);
        if (embed) drawStickers();
        return;
    }
    auto texture = beginStage(*this, drawsIn3D(*this) || drawsIn3D(*second));
    if (!texture) return;
    const platform::Size pixels = texture->size();
    second->setFullSize(fullSize_);
    second->setSize(pixels);
    second->setStableSize(pixels);
    second->setStableScaleFactor(1);
    second->setScaleFactor(1);
    second->setFullScreen(true);
    second->setTapCount(0);
    second->setSourceTextureUnit(sourceTextureUnit_);
    second->draw();
    texture->restore();
    bindOnUnit3(*texture);
    const unsigned savedUnit = sourceTextureUnit_;
    sourceTextureUnit_ = 3;
    processWithBackground(background, blur, adjustments);
    sourceTextureUnit_ = savedUnit;
    RenderTexture::releaseScratchRenderTexture(texture);
    drawStickers();
}

void Effect::processWithBackground(bool background, bool blur, bool adjustments) {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    const int type = mods ? mods->blurType() : 0;
    // Without a blur effect of the type the picture is drawn sharp rather than not at all.
    const std::shared_ptr<GaussianBlurEffect> blurEffect = blur && type != 0 ? blurStageEffect(type) : nullptr;
    if (!blurEffect) {
        processWithBackground(background, adjustments);
        return;
    }
    blurEffect->copySizeFrom(*this);
    blurEffect->setEffectMods(mods);
    // The inner stages would only copy the input picture as it is (the blur draws no zoom of its
    // own): the blur reads it in place of the copy, a whole pass less.
    if (!colourStageHasWork(*this, adjustments) && innermostStageDrawsInputPictureOnly(*this, background) &&
        GlobalPictureZoom::zoom() == 1) {
        blurEffect->setSourceTextureUnit(sourceTextureUnit_);
        blurEffect->draw();
        return;
    }
    auto texture = beginStage(*this, drawsIn3D(*this));
    if (!texture) return;
    processWithBackground(background, adjustments);
    texture->restore();
    bindOnUnit3(*texture);
    blurEffect->setSourceTextureUnit(3);
    blurEffect->draw();
    RenderTexture::releaseScratchRenderTexture(texture);
}

void Effect::processWithBackground(bool background, bool adjustments) {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    if (colourStageHasWork(*this, adjustments)) {
        auto colourMap = colourStageEffect();
        colourMap->setEffectMods(mods);
        colourMap->copySizeFrom(*this);
        if (auto* look = dynamic_cast<StandardEffect*>(this); look && colourStageFoldsIntoThePass(*this, background)) {
            realEffect().setEffectMods(mods);
            if (drawWithTheColourStageFolded(*look, *colourMap, [&] { processWithBackground(background); })) return;
        }
        std::shared_ptr<RenderTexture> texture;
        const bool onePass = adjustsInputPictureInOnePass(background);
        colourMap->setZoomsPicture(onePass);
        if (onePass) {
            colourMap->setSourceTextureUnit(sourceTextureUnit_);
        } else {
            texture = beginStage(*this, drawsIn3D(*this));
            if (!texture) return;
            processWithBackground(background);
            texture->restore();
            bindOnUnit3(*texture);
            colourMap->setSourceTextureUnit(3);
        }
        colourMap->processWithBackground(false, true);
        if (texture) RenderTexture::releaseScratchRenderTexture(texture);
        return;
    }
    realEffect().setEffectMods(mods);
    const bool blend = blendsOverABackground(*this);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    processWithBackground(background);
    glDisable(GL_BLEND);
}

// The inner stage would draw nothing but the input picture, which the colour-map effect reads as
// well as a drawn copy of it: no background behind it and no vignette, which the colour-map
// effect would draw a second time over the adjusted copy.
bool Effect::adjustsInputPictureInOnePass(bool background) {
    return innermostStageDrawsInputPictureOnly(*this, background);
}

std::shared_ptr<Background> Effect::backgroundBehind() {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    std::shared_ptr<Background> behind = mods ? mods->background() : nullptr;
    if (!behind) behind = defaultBackground();
    if (!behind) behind = Background::blackBackground();
    return behind;
}

bool Effect::onlyBlackBehind() {
    const std::shared_ptr<Background> behind = backgroundBehind();
    return !behind || behind == Background::blackBackground();
}

void Effect::processWithBackground(bool background) {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    if (background) {
        if (const std::shared_ptr<Background> behind = backgroundBehind()) {
            behind->setBackgroundMenu(false);
            behind->setSize(size_);
            behind->setEffectMods(mods);
            behind->advanceTime(dt_, timeFrame_);
            behind->draw();
        }
    }
    draw();
    if (vignetteShows(*this)) {
        auto frame = adjustmentsVignette();
        frame->setVignette(vignetteOf(*this));
        frame->copySizeFrom(*this);
        frame->draw();
    }
}

void Effect::drawStickers() {
    const std::shared_ptr<EffectMods> mods = effectMods_;
    const StickerDrawer& drawer = stickerDrawer();
    if (!mods || !drawer) return;
    std::lock_guard lock(mods->stickersLock());
    for (const auto& sticker : mods->stickers())
        if (sticker) drawer(sticker, *this);
}
