/*
 * Holds what the painting groups share: the swatch colours, the hooks that set up a group and
 * handle its strip taps, and the update of a paint layer before it is shown. The update turns a
 * freed layer into a reset request, then carries out resets before strokes, so new paint lands on
 * a clean layer.
 */
#include "effects/time/PaintLayer.h"

#include "effects/time/TimeEffectGL.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"

// The order matters: paintGroupChildren takes the red swatch from the first entry and the eraser
// from the last, each one place further along the strip because the clear control comes first.
const std::array<PaintColor, 10>& paintSwatchColors() {
    static const std::array<PaintColor, 10> colors = {{{1, 0, 0, 1},
                                                        {1, 0.4117647f, 0.7058824f, 1},
                                                        {1, 0.5f, 0, 1},
                                                        {1, 1, 0, 1},
                                                        {0, 0.5f, 0, 1},
                                                        {0, 0, 1, 1},
                                                        {0.5f, 0, 1, 1},
                                                        {1, 1, 1, 1},
                                                        {0.5f, 0.5f, 0.5f, 1},
                                                        {0, 0, 0, 0}}};
    return colors;
}

MultiEffectSetupOperation paintGroupSetup() {
    return [](const std::string&, MultiEffect& group) {
        // Relies on paintGroupChildren adding the painter last; an empty group is left as it is.
        const std::shared_ptr<Effect> painter = group.effects().empty() ? nullptr : group.effects().back();
        if (!painter) return;
        group.setCurrentEffect(painter);
        group.setEffect(*painter, true);
        group.setAllChildrenGetTouches(false);
    };
}

MultiEffectSelectedOperation paintGroupSelection() {
    return [](const std::string&, Effect& child, int, MultiEffect& group) {
        return PaintControlled::multiEffectSelected(child, group);
    };
}

bool updatePaintLayer(RenderTexture& layer, PaintStrokes& strokes, bool waitingPicture,
                      const std::function<void(const PaintStrokes::Stroke&)>& paint) {
    // During the waiting picture the flag stays set, so the reset is requested at the first real
    // frame instead.
    if (layer.flushed() && !waitingPicture) {
        layer.setFlushed(false);
        strokes.requestReset();
    }
    if (layer.fb() == 0) return false;
    if (waitingPicture) return true;
    // Taken only once storage exists and a real frame is there; an earlier return leaves the
    // request pending.
    if (strokes.takeReset()) {
        layer.saveAndBind();
        clearColour({0, 0, 0, 0});
        layer.restore();
        layer.setPreserve(false);
    }
    std::lock_guard lock(strokes.lock());
    // At most one stroke is painted per call, after the clear above, so the reset cannot wipe it.
    if (const auto stroke = strokes.takeStroke()) paint(*stroke);
    return true;
}
