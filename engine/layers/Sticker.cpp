/*
 * Saves a placed sticker to a keyed archive, restores it, and plugs stickers into effect code that
 * reaches them through hooks. Static initialisation here installs those hooks, and list encoding,
 * list decoding and drawing then go through them. Restoring reads and checks the numbers in locals
 * first and only then takes the sticker's lock to store them, so a refused archive leaves the
 * fields untouched.
 */
#include "engine/layers/Sticker.h"

#include <cmath>

#include "engine/effect/EffectMods.h"
#include "engine/effect/StickerDrawing.h"
#include "engine/layers/StickerClass.h"
#include "platform/foundation/GeometryText.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

VANTOR_REGISTER_ROOT_CLASS(Sticker);

namespace {

constexpr const char* colorKeys[] = {"color[0]", "color[1]", "color[2]"};

// The constant exists so that its initialiser runs the lambda during static initialisation.
const bool hooksInstalled = [] {
    EffectMods::hooks().encodeStickers = [](const EffectMods::StickerList& stickers, platform::KeyedArchiver& coder,
                                            const char* key) { coder.encodeObjectArrayOf(stickers, key); };
    EffectMods::hooks().decodeStickers = [](const platform::KeyedUnarchiver& coder, const char* key) {
        return coder.decodeObjectArrayAs<Sticker>(key);
    };
    // A sticker whose kind has gone (a deleted user picture) is skipped.
    stickerDrawer() = [](const std::shared_ptr<Sticker>& sticker, Effect& effect) {
        if (auto kind = sticker->stickerClass()) kind->drawSticker(*sticker, effect);
    };
    return true;
}();

} // namespace

void Sticker::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // The fields are read directly under one lock: the accessors take the same non-recursive
    // mutex, and one hold keeps the archived values from a single moment.
    std::lock_guard lock(lock_);
    coder.encodeFloat(x_, "x");
    coder.encodeFloat(y_, "y");
    coder.encodeFloat(width_, "width");
    coder.encodeFloat(height_, "height");
    coder.encodeFloat(aspectRatio_, "aspectRatio");
    coder.encodeString(platform::stringFromAffineTransform(transform_), "transform");
    coder.encodeString(stickerClass_ ? stickerClass_->restoreKey() : std::string(), "stickerClass");
    for (std::size_t i = 0; i < color_.size(); ++i) coder.encodeFloat(color_[i], colorKeys[i]);
}

bool Sticker::initWithCoder(platform::KeyedUnarchiver& coder) {
    const float x = coder.decodeFloat("x"), y = coder.decodeFloat("y");
    const float width = coder.decodeFloat("width"), height = coder.decodeFloat("height");
    const float aspectRatio = coder.decodeFloat("aspectRatio");
    RGB color{};
    for (std::size_t i = 0; i < color.size(); ++i) color[i] = coder.decodeFloat(colorKeys[i]);
    for (float value : {x, y, width, height, aspectRatio, color[0], color[1], color[2]})
        if (!std::isfinite(value)) return false;
    if (!(width > 0) || !(height > 0)) return false;
    const std::string key = coder.decodeString("stickerClass");
    // Looked up before the lock is taken, since the lookup may build the whole registry. An
    // unknown key gives no kind, yet the sticker still decodes.
    auto kind = key.empty() ? nullptr : StickerClass::stickerClassByRestoreKey(key);
    std::lock_guard lock(lock_);
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    aspectRatio_ = aspectRatio;
    transform_ = platform::affineTransformFromString(coder.decodeString("transform"));
    stickerClass_ = std::move(kind);
    color_ = color;
    return true;
}

void Sticker::setColor(const platform::Color& color, int /*index*/) { setColor(RGB{color.r, color.g, color.b}); }

platform::Color Sticker::getColorForIndex(int /*index*/) const {
    // One locked read, so the three channels belong to the same colour.
    const RGB c = color();
    return platform::Color::rgba(c[0], c[1], c[2], 1);
}
