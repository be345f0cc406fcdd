/*
 * Stores the adjustments of an effect, reports whether they give the drawing stages any work, and
 * copies, saves and restores them. Setters for colour, tone, speed, fade and zoom go through
 * stamp(), which renews the sequence that matches() compares; the vignette, blur, background,
 * second effect and stickers are stored without renewing it. Backgrounds, blur effects and
 * stickers are reached through hooks(), and a missing hook skips that part of the work.
 * Backgrounds and the second effect are held weakly, so they can vanish while still chosen.
 */
#include "engine/effect/EffectMods.h"

#include <algorithm>
#include <cmath>

#include "engine/effect/Effect.h"
#include "engine/render/Numeric.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

VANTOR_REGISTER_ROOT_CLASS(EffectMods);

namespace {

// Saved state is a file the user can edit: keep every value within what the stages can draw.
float unitRange(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }
// The finite test comes first because std::clamp passes NaN through. So -1.4 becomes -1, while NaN
// and both infinities become 0.
float signedUnitRange(float value) { return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

} // namespace

// The table has no lock of its own, so a hook must not be installed while another thread may be
// using one.
EffectMods::Hooks& EffectMods::hooks() {
    static Hooks hooks;
    return hooks;
}

EffectMods::EffectMods() { reset(); }

EffectMods::~EffectMods() = default;

std::shared_ptr<EffectMods> EffectMods::theEffectMods() {
    static const auto mods = std::make_shared<EffectMods>();
    return mods;
}

// The value is stored before the stamp, so a render pass that sees the new stamp also reads the
// new value. Setting an unchanged value renews the stamp as well.
void EffectMods::stamp(std::atomic<float>& field, float value) {
    field = value;
    nextSequence();
}

void EffectMods::nextSequence() { sequence_ = randomNext(); }

void EffectMods::reset() {
    setZoom(neutral);
    setShadow(neutral);
    setHighlight(neutral);
    setExposure(neutral);
    setHue(neutral);
    setTemperature(neutral);
    setSpeedAdjust(neutral);
    setSaturation(neutral);
    setContrast(neutral);
    setBrightness(neutral);
    setVignetteValue(0);
    setFade(1);
    // Type 0 has no blur effect, so this restarts no guide.
    setBlurType(0);
    setBackground(nullptr);
    setSecondEffect(nullptr);
    setBlurValue(neutral);
    {
        std::lock_guard lock(stickersLock_);
        stickers_.clear();
    }
    // Needed for the stickers and references cleared above, whose setters leave the stamp alone.
    sequence_ = randomNext();
}

bool EffectMods::needsColorMap() const {
    // An exact comparison works because 0.5 has an exact float form and reset() stores that very
    // value. Speed, fade, vignette and zoom are left out, as they do not call for the colour map.
    for (float value : {brightness(), contrast(), saturation(), temperature(), hue(), exposure(), highlight(),
                        shadow()})
        if (value != neutral) return true;
    return false;
}

bool EffectMods::hasMods() const {
    // The lock-guarded sticker list is looked at last, only when nothing else has answered.
    // Vignette, fade and speed do not count here: with a vignette of 0.8 and all else at its reset
    // value the result is false.
    if (needsColorMap() || blurType() != 0 || background() || secondEffect() || zoom() != neutral) return true;
    std::lock_guard lock(stickersLock_);
    return !stickers_.empty();
}

void EffectMods::setBlurType(std::int32_t type) {
    // Stored first, because blurEffect() reads the type back to find the effect whose guide
    // restarts.
    blurType_ = type;
    auto effect = blurEffect();
    if (effect && hooks().restartBlurGuide) hooks().restartBlurGuide(*effect);
}

std::shared_ptr<Effect> EffectMods::blurEffect() const {
    const int type = blurType();
    if ((type != 1 && type != 2) || !hooks().blurEffectForType) return nullptr;
    return hooks().blurEffectForType(type);
}

std::shared_ptr<Background> EffectMods::background() const {
    std::shared_ptr<Background> chosen;
    {
        // The lock covers only the weak pointer's promotion, so the hook below runs without it and
        // may call back into these accessors.
        std::lock_guard lock(referencesLock_);
        chosen = background_.lock();
    }
    // A drawer may still hold a deleted entry; it is nobody's choice any more.
    if (chosen && hooks().backgroundRemoved && hooks().backgroundRemoved(*chosen)) return nullptr;
    return chosen;
}

void EffectMods::setBackground(const std::shared_ptr<Background>& background) {
    std::lock_guard lock(referencesLock_);
    background_ = background;
}

std::shared_ptr<Effect> EffectMods::secondEffect() const {
    std::lock_guard lock(referencesLock_);
    // Gives nullptr once the effect's owners have released it, since this object does not keep it
    // alive.
    return secondEffect_.lock();
}

void EffectMods::setSecondEffect(const std::shared_ptr<Effect>& effect) {
    std::lock_guard lock(referencesLock_);
    secondEffect_ = effect;
}

void EffectMods::setStickers(StickerList stickers) {
    std::lock_guard lock(stickersLock_);
    stickers_ = std::move(stickers);
}

namespace {

// Stickers are edited in place (moved, scaled, recoloured), so a copy gets stickers of its own:
// written out and read back through the sticker hooks. Without them no sticker kind exists and
// the list is taken as it is.
EffectMods::StickerList copiedStickers(const EffectMods::StickerList& stickers) {
    const auto& hooks = EffectMods::hooks();
    // In this case the new list still points at the same sticker objects.
    if (stickers.empty() || !hooks.encodeStickers || !hooks.decodeStickers) return stickers;
    platform::KeyedArchiver archive;
    hooks.encodeStickers(stickers, archive, "stickers");
    auto reader = platform::KeyedUnarchiver::fromString(archive.toString());
    // If the written archive cannot be read back, the copy gets no stickers rather than sharing
    // the original's.
    return reader ? hooks.decodeStickers(*reader, "stickers") : EffectMods::StickerList{};
}

} // namespace

std::shared_ptr<EffectMods> EffectMods::copy() const {
    auto copy = std::make_shared<EffectMods>();
    copy->setBrightness(brightness());
    copy->setContrast(contrast());
    copy->setSaturation(saturation());
    copy->setExposure(exposure());
    copy->setHighlight(highlight());
    copy->setShadow(shadow());
    copy->setSpeedAdjust(speedAdjust());
    copy->setVignetteValue(vignetteValue());
    copy->setFade(fade());
    copy->setTemperature(temperature());
    copy->setHue(hue());
    copy->setBlurType(blurType());
    copy->setBlurValue(blurValue());
    copy->setBackground(background());
    copy->setZoom(zoom());
    // Has to follow the last stamping setter, setZoom: each of those gives the copy a fresh random
    // stamp. With an original at 41, the copy ends at 41 and matches() holds; a stamping setter
    // placed after this line would break that.
    copy->setSequence(sequence());
    copy->setSecondEffect(secondEffect());
    // Held until the return, so the list cannot change while it is written out. setStickers()
    // below takes the copy's own lock, not this one.
    std::lock_guard lock(stickersLock_);
    copy->setStickers(copiedStickers(stickers_));
    return copy;
}

// The sequence is not written, so restored adjustments carry a new stamp and do not count as a
// match of the saved ones.
void EffectMods::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeFloat(brightness(), "brightness");
    coder.encodeFloat(contrast(), "contrast");
    coder.encodeFloat(saturation(), "saturation");
    coder.encodeFloat(exposure(), "exposure");
    coder.encodeFloat(highlight(), "highlight");
    coder.encodeFloat(shadow(), "shadow");
    coder.encodeFloat(speedAdjust(), "speedAdjust");
    coder.encodeFloat(vignetteValue(), "vignetteValue");
    coder.encodeFloat(fade(), "fade");
    coder.encodeFloat(temperature(), "temperature");
    coder.encodeFloat(hue(), "hue");
    coder.encodeInt32(blurType(), "blurType");
    coder.encodeFloat(blurValue(), "blurValue");
    coder.encodeFloat(zoom(), "zoom");
    {
        std::lock_guard lock(stickersLock_);
        if (hooks().encodeStickers)
            hooks().encodeStickers(stickers_, coder, "stickers");
        else
            coder.encodeObjectArray({}, "stickers");
    }
    // background() filters out removed entries, so the key of a deleted background is not saved.
    if (auto chosen = background(); chosen && hooks().backgroundRestoreKey)
        coder.encodeString(hooks().backgroundRestoreKey(*chosen), "backgroundRK");
    if (auto second = secondEffect()) coder.encodeString(second->restoreKey(), "secondEffect");
}

bool EffectMods::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Starts from the reset values, so whatever the archive lacks among the optional keys keeps
    // them, and nothing of the previous state survives.
    reset();
    auto readOptional = [&](const char* key, auto setter) {
        // An absent key leaves the 0.5 set by reset(); a stored 1.7 is brought down to 1.
        if (coder.containsValueForKey(key)) (this->*setter)(unitRange(coder.decodeFloat(key)));
    };
    setBrightness(unitRange(coder.decodeFloat("brightness")));
    setContrast(unitRange(coder.decodeFloat("contrast")));
    setSaturation(unitRange(coder.decodeFloat("saturation")));
    readOptional("exposure", &EffectMods::setExposure);
    readOptional("highlight", &EffectMods::setHighlight);
    readOptional("shadow", &EffectMods::setShadow);
    readOptional("zoom", &EffectMods::setZoom);
    setSpeedAdjust(unitRange(coder.decodeFloat("speedAdjust")));
    // The vignette is signed, so it needs the wider range: unitRange would turn -0.6 into 0.
    setVignetteValue(signedUnitRange(coder.decodeFloat("vignetteValue")));
    setFade(unitRange(coder.decodeFloat("fade")));
    setTemperature(unitRange(coder.decodeFloat("temperature")));
    setHue(unitRange(coder.decodeFloat("hue")));
    // Limits the type to none, line or circle: a stored 7 becomes 2 and -3 becomes 0.
    setBlurType(std::clamp(coder.decodeInt32("blurType"), 0, 2));
    setBlurValue(unitRange(coder.decodeFloat("blurValue")));
    if (coder.containsValueForKey("backgroundRK") && hooks().backgroundByRestoreKey)
        setBackground(hooks().backgroundByRestoreKey(coder.decodeString("backgroundRK")));
    // Only a weak reference is kept, so the effect found by its key has to be owned elsewhere to
    // remain chosen.
    if (coder.containsValueForKey("secondEffect"))
        setSecondEffect(Effect::effectByRestoreKey(coder.decodeString("secondEffect")));
    setStickers(hooks().decodeStickers ? hooks().decodeStickers(coder, "stickers") : StickerList{});
    return true;
}
