#include "engine/layers/EffectBackground.h"

#include "engine/effect/StandardEffect.h"

VANTOR_REGISTER_CLASS(EffectBackground, Background);

namespace {

// What copySizeFrom changes of an effect (and the extents its draw computes from them), put back
// when the scope ends, so that a thumbnail never changes the sizes of the effect on screen.
class LentSizes {
public:
    explicit LentSizes(Effect& effect)
        : effect_(effect), size_(effect.size()), fullSize_(effect.fullSize()), stableSize_(effect.stableSize()),
          scaleFactor_(effect.scaleFactor()), stableScaleFactor_(effect.stableScaleFactor()),
          fullScreen_(effect.fullScreen()), scene_(effect.scene()), standard_(dynamic_cast<StandardEffect*>(&effect)),
          maxX_(standard_ ? standard_->maxX() : 0), maxY_(standard_ ? standard_->maxY() : 0) {}
    ~LentSizes() {
        effect_.setSize(size_);
        effect_.setFullSize(fullSize_);
        effect_.setStableSize(stableSize_);
        effect_.setScaleFactor(scaleFactor_);
        effect_.setStableScaleFactor(stableScaleFactor_);
        effect_.setFullScreen(fullScreen_);
        effect_.setScene(scene_);
        if (standard_) standard_->setExtents(maxX_, maxY_);
    }
    LentSizes(const LentSizes&) = delete;
    LentSizes& operator=(const LentSizes&) = delete;

private:
    Effect& effect_;
    platform::Size size_, fullSize_, stableSize_;
    float scaleFactor_, stableScaleFactor_;
    bool fullScreen_;
    std::weak_ptr<EffectScene> scene_;
    StandardEffect* standard_;
    float maxX_, maxY_;
};

} // namespace

void EffectBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    effectClassName_ = arg;
}

void EffectBackground::setEffectMods(std::shared_ptr<EffectMods> mods) {
    if (effect_) effect_->setEffectMods(std::move(mods));
}

void EffectBackground::draw() {
    if (!effect_) effect_ = Effect::effectByClassName(effectClassName_);
    if (!effect_) return;
    LentSizes lent(*effect_);
    effect_->copySizeFrom(*this);
    effect_->draw();
}
