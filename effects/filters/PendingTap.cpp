/*
 * Holds at most one tap between the touch and the draw that reads its colour; a newer tap replaces
 * it.
 */
#include "effects/filters/PendingTap.h"

#include "effects/filters/PictureSample.h"
#include "engine/effect/StandardEffect.h"

void PendingTap::autoRun(StandardEffect& effect) {
    if (const std::optional<platform::Point> point = findColorfulPoint(effect)) tap(*point);
}

void PendingTap::autoRunWhenDue(StandardEffect& effect) {
    if (effect.t() - lastAutoRun_ <= autoRunSeconds || effect.fullScreen()) return;
    lastAutoRun_ = effect.t();
    autoRun(effect);
}

std::optional<PictureColor> PendingTap::takeColor(StandardEffect& effect) {
    if (!pending_ || !effect.gotSourceData()) return std::nullopt;
    // Cleared before the lookup, so the tap is used up even if no colour comes back.
    pending_ = false;
    return pictureColorAt(effect, texturePointForEffectPoint(effect, point_));
}
