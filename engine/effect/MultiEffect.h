#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PreviewMenuDelegate.h"
#include "engine/effect/StandardEffect.h"

class MultiChooserEffect;
class PreviewItem;
class PreviewMenuInterface;

// A group of variants of one effect class, shown as one effect: it owns the children its class
// lists (MultiEffectChild), shows one of them (the current child) and hands drawing, time,
// touches, restoration and favourites to it. The other children are drawn live in the effect
// scene's preview strip, of which the group is the delegate; a tap there switches children.
//
// Drawing and strip drawing run on the render queue, taps on the main thread; the current child,
// the transition's target and the strip offset are shared between them under the group's lock.
class MultiEffect : public StandardEffect, public PreviewMenuDelegate {
public:
    // Builds the children from the class's "multiEffectList".
    void setupWithArg(const std::string& className) override;
    void countEffects() override;
    // The real effect's number label (the group itself carries none).
    void drawLabel() override;
    // While the chooser shows: never a second effect, no camera still; otherwise the group's own.
    std::int32_t flags() const override;
    void setAttributes(const EffectAttributes& attributes);
    void setAttributes(const EffectAttributes& attributes, Effect& effect);
    std::string description() const override;
    // Fills the strip; false when the strip is to be hidden (the chooser's grid shows instead).
    bool setupMultiMenu(PreviewMenuInterface& menu);
    std::string directions() override;
    void positionUIInRect(const platform::Rect& rect, bool hidden) override;
    bool UIdisabled() const;
    void preload() override;
    bool needsPreload() override;
    bool embeddable() override;
    void loadAttribs() override;
    // The current child's program.
    std::shared_ptr<Shader> currentShader() const;
    bool needsMotion() override;
    platform::Point mapPoint(platform::Point point) override;
    // Adds the current child (not the group) to the second-effect list when it is embeddable.
    void addEmbeddable();
    void draw() override;
    void processWithEmbed(bool embed, bool background, bool blur, bool adjustments) override;
    void advanceTime(float dt, std::int64_t frame) override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;
    // The two-axis spread reaches the shown child only, whatever the touch routing.
    void zoomByX(float x, float y) override;
    void dragDoneWithDx(float dx, float dy) override;
    // Raw touches follow the shown child, whatever the touch routing: a finger comes down and
    // moves on the child it sees. A lifted finger reaches every child, so one that was switched
    // away from while held lets go of it too.
    bool wantMultiTouch() override;
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override;
    void touchDone(const platform::Touch& touch) override;
    void flushCache() override;
    void returnToMenu() override;
    bool needInterFrames() override;
    bool supportsHighResolution(bool high) override;
    void setEffect(const Effect& effect, bool hidden);
    Effect& realEffect() override;
    void setCurrentEffect(std::shared_ptr<Effect> effect);
    void encodeRestorableState(platform::KeyedArchiver& state) const override;
    void restoreState(const platform::KeyedUnarchiver& state) override;
    std::shared_ptr<Favorite> makeFavorite() override;
    void loadFromFavorite(const Favorite& favorite) override;
    bool matchesFavorite(const Favorite& favorite) override;
    std::shared_ptr<Effect> effectForFavorite(const Favorite& favorite) override;

    // PreviewMenuDelegate
    void drawItem(PreviewItem& item, platform::Size size, PreviewMenuInterface& menu) override;
    void itemSelected(PreviewItem& item, PreviewMenuInterface& menu) override;
    void completedTransitionTo(PreviewItem& item) override;
    void itemsHiddenForMenu(PreviewMenuInterface& /*menu*/) override {}

    // The child's position in the list, -1 when it is not in it.
    int indexOfEffect(const Effect* effect) const;

    // Accessors.
    const EffectList& effects() const { return effects_; }
    const std::vector<std::shared_ptr<PreviewItem>>& items() const { return items_; }
    const std::string& effectClass() const { return effectClass_; }
    std::shared_ptr<Effect> currentEffect() const;
    std::shared_ptr<Effect> nextEffect() const;
    std::shared_ptr<Effect> mainEffect() const { return mainEffect_; }
    void setMainEffect(std::shared_ptr<Effect> effect) { mainEffect_ = std::move(effect); }
    std::shared_ptr<Effect> sketchEffect() const { return sketchEffect_; }
    void setSketchEffect(std::shared_ptr<Effect> effect) { sketchEffect_ = std::move(effect); }
    const std::shared_ptr<MultiChooserEffect>& chooser() const { return chooser_; }
    std::int32_t leftSideCount() const { return leftSideCount_; }
    void setLeftSideCount(std::int32_t count) { leftSideCount_ = count; }
    std::int32_t currentCount() const { return currentCount_; }
    unsigned drawTextureUnit() const { return drawTextureUnit_; }
    bool allChildrenGetTouches() const { return allChildrenGetTouches_; }
    void setAllChildrenGetTouches(bool all) { allChildrenGetTouches_ = all; }
    bool hideWhenTapped() const { return hideWhenTapped_; }
    void setHideWhenTapped(bool hide) { hideWhenTapped_ = hide; }
    bool stableFullSize() const { return stableFullSize_; }
    void setStableFullSize(bool stable) { stableFullSize_ = stable; }
    platform::Point menuOffset() const;

private:
    // Stores the child without telling the scene.
    void setCurrentEffectQuietly(std::shared_ptr<Effect> effect);
    void copyDrawingStateTo(Effect& child);
    EffectList touchTargets() const;
    std::shared_ptr<Effect> childAt(int index) const;

    EffectList effects_;
    std::vector<std::shared_ptr<PreviewItem>> items_;
    std::string effectClass_;
    mutable std::mutex lock_;  // currentEffect_, nextEffect_, menuOffset_
    std::shared_ptr<Effect> currentEffect_;
    std::shared_ptr<Effect> nextEffect_;
    platform::Point menuOffset_;
    std::shared_ptr<Effect> mainEffect_;
    std::shared_ptr<Effect> sketchEffect_;
    std::shared_ptr<MultiChooserEffect> chooser_;
    std::atomic<std::int32_t> leftSideCount_{0};
    std::atomic<std::int32_t> currentCount_{0};
    std::atomic<unsigned> drawTextureUnit_{0};
    bool UIdisabled_ = false;
    std::atomic<bool> allChildrenGetTouches_{false};
    bool hideWhenTapped_ = false;
    bool stableFullSize_ = false;
};
