#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"

class Background;
class Effect;
class Sticker;

// The user's adjustments of the current effect: colour, tone, speed and zoom values, the vignette,
// the blur stage, a chosen background, a layered second effect and the placed stickers. Every
// change that matters to a cache renews `sequence`, a random stamp that consumers compare instead
// of the values; a copy keeps the stamp, so it matches its original until either changes.
//
// Values are set on the main thread and read by render passes, so each is atomic; the references
// are guarded by a lock. The sticker list has its own recursive lock (stickersLock), held by
// whoever walks or edits the list. Values read from archives are clamped to their ranges.
class EffectMods : public platform::Object, public platform::Coding {
public:
    using StickerList = std::vector<std::shared_ptr<Sticker>>;

    // What the adjustments need of the classes that know backgrounds, blur effects and stickers,
    // installed by those classes (backgrounds install their restore keys); until then the lookups
    // find nothing and the stickers are neither written nor read.
    struct Hooks {
        std::function<std::string(const Background&)> backgroundRestoreKey;
        std::function<std::shared_ptr<Background>(const std::string&)> backgroundByRestoreKey;
        // Whether a background has been taken out of its registry (a deleted user picture).
        std::function<bool(const Background&)> backgroundRemoved;
        // The shared blur effect of a blur type (1 line, 2 circle), or none.
        std::function<std::shared_ptr<Effect>(int)> blurEffectForType;
        // Restarts the guide of a blur effect (its touch time).
        std::function<void(Effect&)> restartBlurGuide;
        std::function<void(const StickerList&, platform::KeyedArchiver&, const char* key)> encodeStickers;
        std::function<StickerList(const platform::KeyedUnarchiver&, const char* key)> decodeStickers;
    };
    static Hooks& hooks();

    static constexpr float neutral = 0.5f;

    EffectMods();
    ~EffectMods() override;

    // The instance of the effect scene, made on first use.
    static std::shared_ptr<EffectMods> theEffectMods();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<EffectMods> copy() const;
    bool matches(const EffectMods& other) const { return other.sequence() == sequence(); }

    void setBrightness(float value) { stamp(brightness_, value); }
    void setExposure(float value) { stamp(exposure_, value); }
    void setContrast(float value) { stamp(contrast_, value); }
    void setSaturation(float value) { stamp(saturation_, value); }
    void setSpeedAdjust(float value) { stamp(speedAdjust_, value); }
    void setFade(float value) { stamp(fade_, value); }
    void setTemperature(float value) { stamp(temperature_, value); }
    void setHue(float value) { stamp(hue_, value); }
    void setHighlight(float value) { stamp(highlight_, value); }
    void setShadow(float value) { stamp(shadow_, value); }
    void setZoom(float value) { stamp(zoom_, value); }

    void reset();
    void nextSequence();
    bool hasMods() const;
    bool needsColorMap() const;
    // Stores the type and restarts the guide of that type's blur effect.
    void setBlurType(std::int32_t type);
    std::shared_ptr<Effect> blurEffect() const;

    std::int32_t sequence() const { return sequence_; }
    void setSequence(std::int32_t sequence) { sequence_ = sequence; }
    float brightness() const { return brightness_; }
    float contrast() const { return contrast_; }
    float saturation() const { return saturation_; }
    float speedAdjust() const { return speedAdjust_; }
    float exposure() const { return exposure_; }
    float highlight() const { return highlight_; }
    float shadow() const { return shadow_; }
    float vignetteValue() const { return vignetteValue_; }
    void setVignetteValue(float value) { vignetteValue_ = value; }
    float zoom() const { return zoom_; }
    std::int32_t blurType() const { return blurType_; }
    float fade() const { return fade_; }
    float temperature() const { return temperature_; }
    float hue() const { return hue_; }
    float blurValue() const { return blurValue_; }
    void setBlurValue(float value) { blurValue_ = value; }
    std::shared_ptr<Background> background() const;
    void setBackground(const std::shared_ptr<Background>& background);
    std::shared_ptr<Effect> secondEffect() const;
    void setSecondEffect(const std::shared_ptr<Effect>& effect);

    // Hold stickersLock while reading or changing the list.
    std::recursive_mutex& stickersLock() const { return stickersLock_; }
    StickerList& stickers() { return stickers_; }
    const StickerList& stickers() const { return stickers_; }
    void setStickers(StickerList stickers);

private:
    void stamp(std::atomic<float>& field, float value);

    std::atomic<std::int32_t> sequence_{0};
    std::atomic<float> brightness_{neutral};
    std::atomic<float> contrast_{neutral};
    std::atomic<float> saturation_{neutral};
    std::atomic<float> speedAdjust_{neutral};
    std::atomic<float> exposure_{neutral};
    std::atomic<float> highlight_{neutral};
    std::atomic<float> shadow_{neutral};
    std::atomic<float> vignetteValue_{0};
    std::atomic<float> zoom_{neutral};
    std::atomic<std::int32_t> blurType_{0};
    std::atomic<float> fade_{1};
    std::atomic<float> temperature_{neutral};
    std::atomic<float> hue_{neutral};
    std::atomic<float> blurValue_{neutral};
    mutable std::mutex referencesLock_;
    std::weak_ptr<Background> background_;
    std::weak_ptr<Effect> secondEffect_;
    mutable std::recursive_mutex stickersLock_;
    StickerList stickers_;
};
