/*
 * Converts points between the effect's centred units and the 0 to 1 texture units, and turns the
 * source pixel under a texture point into channels of 0 to 1. The random search stays in texture
 * units, samples through that same reader and converts just the point it accepts.
 */
#include "effects/filters/PictureSample.h"

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"

platform::Point texturePointForEffectPoint(const StandardEffect& effect, platform::Point p) {
    // Divides by the extents, so both must be non-zero by now. With maxX at 2, x = 1 gives (0.5 +
    // 1) * 0.5 = 0.75.
    return {(p.x / effect.maxX() + 1) * 0.5f, (p.y / effect.maxY() + 1) * 0.5f};
}

platform::Point effectPointForTexturePoint(const StandardEffect& effect, platform::Point t) {
    return {(2 * t.x - 1) * effect.maxX(), (2 * t.y - 1) * effect.maxY()};
}

std::optional<PictureColor> pictureColorAt(StandardEffect& effect, platform::Point t) {
    const Vec3 source = mat3MultiplyVec3(effect.textureBaseMatrix(), {t.x, t.y, 1});
    const auto pixel = EffectEnvironment::current()->sourcePixelAt(source[0], source[1]);
    if (!pixel) return std::nullopt;
    constexpr float scale = 1.0f / 255;
    return PictureColor{pixel->red * scale, pixel->green * scale, pixel->blue * scale};
}

std::optional<platform::Point> findColorfulPoint(StandardEffect& effect, int tries) {
    if (!effect.gotSourceData()) return std::nullopt;
    for (int i = 0; i < tries; ++i) {
        const float u = randomFloat(), v = randomFloat();
        const std::optional<PictureColor> colour = pictureColorAt(effect, {u, v});
        // A missing pixel ends the search at once, since further tries would meet the same lack of
        // a copy.
        if (!colour) return std::nullopt;
        if (colour->maxChannel() - colour->minChannel() >= 0.1f) return effectPointForTexturePoint(effect, {u, v});
    }
    return std::nullopt;
}
