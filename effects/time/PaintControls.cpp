/*
 * Turns taps on strip items into changes of the strokes shared by a painting group. The members
 * own the controls, while the controls refer back to them weakly, so no ownership cycle keeps a
 * group alive.
 */
#include "effects/time/PaintControls.h"

#include "effects/time/PaintPreviewEffect.h"
#include "engine/effect/MultiEffect.h"

float PaintControls::nextBrushSize(float brushSize) {
    const float doubled = 2 * brushSize;
    // Starting at 0.04 the sizes run 0.08, 0.16 and then back to 0.04, because 0.32 is above the
    // limit.
    return doubled > 0.3f ? 0.04f : doubled;
}

std::shared_ptr<Effect> PaintControls::selectedSwatch() const {
    std::lock_guard lock(lock_);
    return selected_.lock();
}

void PaintControls::setSelectedSwatch(const std::shared_ptr<Effect>& swatch) {
    std::lock_guard lock(lock_);
    selected_ = swatch;
}

void PaintControls::itemSelected(Effect& item) {
    if (&item == clear.lock().get()) {
        strokes->requestReset();
        return;
    }
    if (&item == brushControl.lock().get()) {
        strokes->setBrushSize(nextBrushSize(strokes->brushSize()));
        return;
    }
    auto* swatch = dynamic_cast<PaintPreviewEffect*>(&item);
    // Swatches without a colour change nothing.
    if (!swatch || !swatch->swatchColor()) return;
    strokes->setColor(*swatch->swatchColor());
    setSelectedSwatch(std::static_pointer_cast<Effect>(swatch->shared_from_this()));
}

bool PaintControlled::multiEffectSelected(Effect& child, MultiEffect& group) {
    auto* member = dynamic_cast<PaintControlled*>(&child);
    // The clear control is a plain effect without controls, so its tap is resolved through the
    // group's current effect, the painter.
    if (!member || !member->paintControls()) member = dynamic_cast<PaintControlled*>(group.currentEffect().get());
    if (member && member->paintControls()) member->paintControls()->itemSelected(child);
    return false;
}
