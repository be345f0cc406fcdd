#pragma once

#include <functional>
#include <memory>

#include "effects/time/PaintControls.h"
#include "effects/time/PaintStrokes.h"
#include "engine/effect/StandardEffect.h"
#include "engine/effect/MultiEffectChild.h"

class RenderTexture;

// The strip colours of the painting groups: red, pink, orange, yellow, dark green, blue, purple,
// white, grey, and the eraser's transparent black.
const std::array<PaintColor, 10>& paintSwatchColors();

// A painting group's thirteen children in strip order: a clear control, the nine colour swatches
// and the eraser, the brush-size control and the painting instance, sharing one set of controls.
template <class Swatch, class Painter>
EffectList paintGroupChildren() {
    auto controls = std::make_shared<PaintControls>();
    EffectList children;
    auto clear = std::make_shared<StandardEffect>();
    children.push_back(clear);
    for (const PaintColor& color : paintSwatchColors()) {
        auto swatch = std::make_shared<Swatch>(color);
        swatch->setPaintControls(controls);
        children.push_back(swatch);
    }
    auto brushControl = std::make_shared<Swatch>(std::nullopt);
    brushControl->setPaintControls(controls);
    children.push_back(brushControl);
    auto painter = std::make_shared<Painter>();
    painter->setPaintControls(controls);
    children.push_back(painter);

    controls->clear = clear;
    controls->red = children[1];
    controls->eraser = children[paintSwatchColors().size()];
    controls->brushControl = brushControl;
    controls->painter = painter;
    controls->setSelectedSwatch(children[1]);
    return children;
}

// The group hooks of the painting groups: the painting instance shown without a strip item and
// alone taking touches; strip taps that set the brush and never switch.
MultiEffectSetupOperation paintGroupSetup();
MultiEffectSelectedOperation paintGroupSelection();

// Brings a paint layer up to date for this draw (GL lock): a freed layer comes back clean, then
// a clean layer asked for and the waiting stroke are drawn, unless the source shows its waiting
// picture (they wait for the first real frame). `paint` draws a stroke into the layer; it runs
// under the strokes' lock. Answers whether the layer has storage to show.
bool updatePaintLayer(RenderTexture& layer, PaintStrokes& strokes, bool waitingPicture,
                      const std::function<void(const PaintStrokes::Stroke&)>& paint);

