#include "engine/effect/Effect.h"

// The stages of the layered pipeline in their plainest form: no second effect, background,
// adjustment or blur stage is drawn yet, so every stage comes down to the effect's own draw.

void Effect::processWithEmbed(bool /*embed*/, bool background, bool blur, bool adjustments) {
    processWithBackground(background, blur, adjustments);
}

void Effect::processWithBackground(bool background, bool /*blur*/, bool adjustments) {
    processWithBackground(background, adjustments);
}

void Effect::processWithBackground(bool background, bool /*adjustments*/) { processWithBackground(background); }

void Effect::processWithBackground(bool /*background*/) { draw(); }

void Effect::drawStickers() {}
