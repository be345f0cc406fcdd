// The effect scene's stickers: the fly-in of a new one, its sticker view, selection and closing.
//
// A sticker's x and y are its centre relative to the centre of the effect rectangle in units of
// half the rectangle's width (x to the right, y up); width and height are in the same unit.
#include "app/scenes/EffectScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/PreviewMenu.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/Numeric.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"

#include <algorithm>

namespace {

constexpr const char* colorChoiceNotification = "enableDisableColorChoice";

// The post carries no sticker, so an observer has to look up the current selection itself.
void postColorChoice() { platform::NotificationCenter::defaultCenter().post(colorChoiceNotification); }

} // namespace

// Picks a random place for the fly-in's end rectangle. The effect rectangle counts y from the top,
// the result from the bottom. With a view 800 high, an effect rectangle at (0, 100) of 400 by 400,
// a sticker of 200 by 200 and both random values 0.5, the result starts at (100, 400), in the
// middle of the flipped span 300 to 700.
platform::Rect EffectScene::initialRectOfStickerForClass(StickerClass& kind) const {
    auto glView = view();
    if (!glView) return {};
    const platform::Rect r = glView->effectRect();
    const float W = r.width(), H = r.height(), V = glView->bounds().height();
    const float aspect = kind.aspectRatio();
    float w = kind.defaultWidth() * W;
    float h = aspect * w;
    // A sticker taller than the rectangle shrinks with its ratio kept: W 400, H 300, default width
    // 0.5 and aspect 2 give 200 by 400, which becomes 150 by 300. The aspect check keeps the
    // division from zero.
    if (h > H && aspect > 0) {
        h = H;
        w = H / aspect;
    }
    const float r1 = randomFloat(), r2 = randomFloat();
    return platform::Rect::make(r.minX() + r1 * (W - w), V - r.minY() - h - r2 * (H - h), w, h);
}

std::shared_ptr<platform::ScrollView> EffectScene::stickerMenu() const {
    return stickerMenu_ ? stickerMenu_->scrollView() : nullptr;
}

// The handles stay hidden until selectSticker shows them. Without a host the view is still made
// and returned, but has no superview.
std::shared_ptr<platform::StickerView> EffectScene::createStickerView() {
    auto stickerView = std::make_shared<platform::StickerView>();
    stickerView->setDelegate(std::static_pointer_cast<platform::StickerViewDelegate>(self_.lock()));
    stickerView->setClipsToBounds(false);
    stickerView->hideEditingHandles();
    if (host_) host_->addSubview(stickerView);
    return stickerView;
}

// A start time of 0 means that no fly-in runs. The class and both rectangles are copied under the
// scene lock, so the drawing itself doesn't hold it.
void EffectScene::drawStickerFlyIn() {
    if (stickerAnimationStartTime_ == 0) return;
    std::shared_ptr<StickerClass> kind;
    platform::Rect start, end;
    {
        std::lock_guard lock(sceneLock_);
        kind = stickerClassBeingAdded_;
        start = stickerStartRect_;
        end = stickerEndRect_;
    }
    // The cap at 1 makes a late frame draw the sticker exactly at its end rectangle instead of
    // past it.
    const float p = std::min((t() - stickerAnimationStartTime_) / stickerFlyInDuration, 1.0f);
    auto glView = view();
    if (kind && glView)
        kind->drawStickerAt(*glView, lerpFloat(start.midX(), end.midX(), p), lerpFloat(start.midY(), end.midY(), p),
                            lerpFloat(start.width(), end.width(), p));
    if (p < 1) return;
    // Cleared before the completion is queued, so that further frames return at the top and don't
    // queue it again.
    stickerAnimationStartTime_ = 0;
    std::weak_ptr<EffectScene> weak = self_;
    // The weak pointer lets the scene go away before the main thread gets to this.
    platform::dispatchAsyncMain([weak] {
        if (auto self = weak.lock()) self->stickerAnimationDone();
    });
}

// Turns the finished fly-in into a real sticker. Moving the class out under the lock leaves the
// member null, so a second call stops at the check below.
void EffectScene::stickerAnimationDone() {
    std::shared_ptr<StickerClass> kind;
    platform::Rect end;
    {
        std::lock_guard lock(sceneLock_);
        kind = std::move(stickerClassBeingAdded_);
        end = stickerEndRect_;
    }
    auto glView = view();
    if (!kind || !glView || !effectMods_) return;
    MainViewControllerInterface::logUIAction("sticker " + kind->description());
    auto sticker = std::make_shared<Sticker>();
    sticker->setStickerView(createStickerView());
    sticker->setStickerClass(kind);
    const platform::Rect r = glView->effectRect();
    const float m = r.width() / 2, V = glView->bounds().height();
    if (m <= 0) return;
    const float aspect = kind->aspectRatio();
    // The end rectangle counts y from the bottom, hence V - midY. With V 800 and an effect
    // rectangle at (0, 100) of 400 by 400, m is 200, and an end centre of (300, 600) gives x = 100
    // / 200 = 0.5 and y = -(800 - 600 - 100 - 200) / 200 = 0.5.
    sticker->setX((end.midX() - r.minX() - m) / m);
    sticker->setY(-(V - end.midY() - r.minY() - r.height() / 2) / m);
    sticker->setWidth(end.width() / m);
    sticker->setHeight(aspect * sticker->width());
    sticker->setTransform(platform::AffineTransform::identity());
    sticker->setAspectRatio(aspect);
    kind->initSticker(*sticker);
    selectSticker(sticker);
    {
        std::lock_guard lock(effectMods_->stickersLock());
        // The newest sticker goes last, the same place that stickerViewDidBeginEditing gives to a
        // sticker whose view it brings to the front.
        effectMods_->stickers().push_back(sticker);
    }
    effectMods_->nextSequence();
    // The values above were measured against effectRect, but the view is placed in
    // stickerLayoutRect, so its frame has to be worked out anew from them.
    positionViewForSticker(*sticker);
    if (stickerMenu_) stickerMenu_->bringScrollviewToFront();
}

// Deselecting first hides the old sticker's handles, and makes a null sticker a plain deselect.
// Switching from one sticker to another therefore posts the colour notification twice.
void EffectScene::selectSticker(const std::shared_ptr<Sticker>& sticker) {
    deselectSticker();
    if (!sticker) return;
    if (auto stickerView = std::dynamic_pointer_cast<platform::StickerView>(sticker->stickerView()))
        stickerView->showEditingHandles();
    selectedSticker_ = sticker;
    // Deselecting leaves this pointer set, so it can outlast the selection; closing the sticker or
    // removing its kind clears it.
    colorChangeSticker_ = sticker;
    postColorChoice();
}

void EffectScene::deselectSticker() {
    if (!selectedSticker_) return;
    if (auto stickerView = std::dynamic_pointer_cast<platform::StickerView>(selectedSticker_->stickerView()))
        stickerView->hideEditingHandles();
    selectedSticker_.reset();
    postColorChoice();
}

// Both directions of the conversion, positionViewForSticker and stickerViewDidChange, must use
// this same rectangle, or a sticker would shift with each edit.
platform::Rect EffectScene::stickerLayoutRect() const {
    auto glView = view();
    return glView ? glView->centeredEffectRectWithCorrectAspect(false) : platform::Rect{};
}

// The inverse of stickerViewDidChange. In a layout rectangle at (0, 100) of 400 by 600, f is 200,
// and a sticker at (0.5, 0.5) gets its centre at (300, 300); y is subtracted because the view
// counts it downwards.
void EffectScene::positionViewForSticker(Sticker& sticker) {
    auto stickerView = std::dynamic_pointer_cast<platform::StickerView>(sticker.stickerView());
    if (!stickerView) return;
    const platform::Rect r = stickerLayoutRect();
    const float f = r.width() / 2;
    stickerView->setCenter({r.minX() + f + sticker.x() * f, r.minY() + r.height() / 2 - sticker.y() * f});
    // For a kind with a fixed ratio the height follows from the width, and the sticker's own
    // height is not read.
    auto kind = sticker.stickerClass();
    const float height =
        kind && kind->fixedAspectRatio() ? sticker.aspectRatio() * f * sticker.width() : f * sticker.height();
    stickerView->setContentBounds(platform::Rect::make(0, 0, f * sticker.width(), height));
    stickerView->setTransform(sticker.transform());
}

void EffectScene::positionStickerViews() {
    if (!effectMods_) return;
    std::lock_guard lock(effectMods_->stickersLock());
    // A zero ratio would give a kind with a fixed ratio a height of 0, so such stickers are passed
    // over.
    for (const auto& sticker : effectMods_->stickers())
        if (sticker && sticker->aspectRatio() != 0) positionViewForSticker(*sticker);
}

// Compares views by address. It takes the stickers lock itself, so the callers here look the
// sticker up before they lock the list; the returned pointer keeps the sticker alive after the
// lock is gone.
std::shared_ptr<Sticker> EffectScene::stickerOfView(const platform::View& stickerView) const {
    if (!effectMods_) return nullptr;
    std::lock_guard lock(effectMods_->stickersLock());
    for (const auto& sticker : effectMods_->stickers())
        if (sticker && sticker->stickerView().get() == &stickerView) return sticker;
    return nullptr;
}

void EffectScene::stickerViewDidChange(platform::StickerView& stickerView) {
    // Changes reported by a view other than the selected sticker's are ignored.
    if (!selectedSticker_ || selectedSticker_->stickerView().get() != &stickerView) return;
    Sticker& sticker = *selectedSticker_;
    const platform::Rect r = stickerLayoutRect();
    const float f = r.width() / 2;
    if (f <= 0) return;
    const platform::Point centre = stickerView.center();
    sticker.setX((centre.x - r.minX() - f) / f);
    sticker.setY(-(centre.y - r.minY() - r.height() / 2) / f);
    const platform::Size content = stickerView.contentBounds().size;
    const float fw = content.width / f, fh = content.height / f;
    auto kind = sticker.stickerClass();
    const float aspect = sticker.aspectRatio();
    // A fixed ratio takes the largest width that fits both sides: with aspect 0.5, fw 1 and fh 0.4
    // the width is min(1, 0.8) = 0.8 and the height 0.4.
    if (kind && kind->fixedAspectRatio() && aspect > 0) {
        sticker.setWidth(std::min(fw, fh / aspect));
        sticker.setHeight(aspect * sticker.width());
    } else {
        sticker.setWidth(fw);
        sticker.setHeight(fh);
    }
    sticker.setTransform(stickerView.transform());
}

// The controller hears of the touch even when the sticker is already selected; only the selecting
// and reordering below are skipped then.
void EffectScene::stickerViewDidBeginEditing(platform::StickerView& stickerView) {
    MainViewControllerInterface::current()->stickerSelected();
    if (selectedSticker_ && selectedSticker_->stickerView().get() == &stickerView) return;
    deselectSticker();
    auto sticker = stickerOfView(stickerView);
    if (!sticker || !effectMods_) return;
    selectSticker(sticker);
    {
        std::lock_guard lock(effectMods_->stickersLock());
        auto& list = effectMods_->stickers();
        // Moving the sticker to the end of the list goes with bringing its view to the front
        // below, so the two orders stay in step. The local pointer keeps the sticker alive between
        // the erase and the push.
        list.erase(std::remove(list.begin(), list.end(), sticker), list.end());
        list.push_back(sticker);
    }
    effectMods_->nextSequence();
    if (auto parent = stickerView.superview()) parent->bringSubviewToFront(stickerView);
    // Has to follow the reordering of the views, so that the strip ends up above the sticker just
    // raised.
    if (stickerMenu_) stickerMenu_->bringScrollviewToFront();
}

// Drops the selection whichever sticker it was, then finds the closed one by its view.
void EffectScene::stickerViewDidClose(platform::StickerView& stickerView) {
    deselectSticker();
    auto sticker = stickerOfView(stickerView);
    if (!sticker || !effectMods_) return;
    if (colorChangeSticker_ == sticker) colorChangeSticker_.reset();
    {
        std::lock_guard lock(effectMods_->stickersLock());
        auto& list = effectMods_->stickers();
        list.erase(std::remove(list.begin(), list.end(), sticker), list.end());
    }
    effectMods_->nextSequence();
}

// Kinds are compared by address. The selection and the colour target go first, so neither still
// points to a sticker that has left the list. Null entries are erased too, and the sequence
// advances even when nothing matched.
void EffectScene::removeStickersOfKind(const StickerClass& kind) {
    if (!effectMods_) return;
    if (selectedSticker_ && selectedSticker_->stickerClass().get() == &kind) deselectSticker();
    if (colorChangeSticker_ && colorChangeSticker_->stickerClass().get() == &kind) colorChangeSticker_.reset();
    {
        std::lock_guard lock(effectMods_->stickersLock());
        auto& list = effectMods_->stickers();
        // The views are detached before the erase, while the list still leads to them.
        for (const auto& sticker : list)
            if (sticker && sticker->stickerClass().get() == &kind)
                if (auto stickerView = sticker->stickerView()) stickerView->removeFromSuperview();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::shared_ptr<Sticker>& s) { return !s || s->stickerClass().get() == &kind; }),
                   list.end());
    }
    effectMods_->nextSequence();
}

// Every view goes before the list empties: a view left behind would call in for a sticker that is gone.
void EffectScene::removeStickerViews() {
    deselectSticker();
    colorChangeSticker_.reset();
    if (!effectMods_) return;
    std::lock_guard lock(effectMods_->stickersLock());
    for (const auto& sticker : effectMods_->stickers())
        if (sticker)
            if (auto stickerView = sticker->stickerView()) stickerView->removeFromSuperview();
}
