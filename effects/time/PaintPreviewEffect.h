#pragma once

#include <memory>
#include <optional>

#include "effects/time/PaintControls.h"
#include "engine/effect/StandardEffect.h"

// A colour swatch, the eraser or the brush-size control of a painting group's strip: the picture
// with a disc of four times the brush size in the swatch's colour (the eraser: a grey picture
// with a disc in full colour; the brush-size control: the painting colour at the next size). The
// swatch chosen last pulses yellow while the painting instance is full screen.
class PaintPreviewEffect : public StandardEffect, public PaintControlled {
public:
    static constexpr float discScale = 4;

    PaintPreviewEffect() = default;
    // A swatch of `color`; without one, the brush-size control.
    explicit PaintPreviewEffect(std::optional<PaintColor> color) : color_(color) {}

    void createShader() override;
    void draw() override;

    const std::optional<PaintColor>& swatchColor() const { return color_; }
    bool isEraser() const { return color_ && (*color_)[3] == 0; }
    // The brush size and colour the last draw showed.
    float brushSize() const { return brushSize_; }

private:
    void drawDisc(const PaintColor& color, const float itemTcoords[8]);
    void drawPulse();

    std::optional<PaintColor> color_;
    float brushSize_ = PaintStrokes::initialBrushSize;
};
