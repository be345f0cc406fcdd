#pragma once

#include <memory>
#include <mutex>

#include "effects/time/PaintStrokes.h"

class Effect;
class MultiEffect;

// The children of one painting group that the others need: the clear control, the first (red)
// swatch, the eraser, the brush-size control, the painting instance with its strokes, and the
// swatch chosen last. Made with the group's list; swatches read it while the strip draws them
// (render queue) and strip taps change it (main thread).
class PaintControls {
public:
    // The brush-size control's step: doubling, back to 0.04 above 0.3.
    static float nextBrushSize(float brushSize);

    // What a tap on a strip item does to the painting instance; the group never switches.
    void itemSelected(Effect& item);

    std::shared_ptr<Effect> selectedSwatch() const;
    void setSelectedSwatch(const std::shared_ptr<Effect>& swatch);

    std::shared_ptr<PaintStrokes> strokes = std::make_shared<PaintStrokes>();
    std::weak_ptr<Effect> painter, clear, red, eraser, brushControl;

private:
    mutable std::mutex lock_;  // selected_
    std::weak_ptr<Effect> selected_;
};

// A member of a painting group.
class PaintControlled {
public:
    virtual ~PaintControlled() = default;
    const std::shared_ptr<PaintControls>& paintControls() const { return paintControls_; }
    void setPaintControls(std::shared_ptr<PaintControls> controls) { paintControls_ = std::move(controls); }

    // The group hook: the tapped child's controls (the painting instance's for the clear control).
    static bool multiEffectSelected(Effect& child, MultiEffect& group);

private:
    std::shared_ptr<PaintControls> paintControls_;
};
