/*
 * Keeps a paint layer beside the blur and lets it decide, per pixel, between the blurred and the
 * sharp picture. Each draw() first brings the layer up to date from the pending strokes and then
 * runs the Gaussian blur, whose combine program reads the layer. The combine shader and its
 * attributes are overridden here to make that third texture available.
 */
#include "effects/time/BlurPaintEffect.h"

#include <cmath>

#include "effects/time/BlurPaintPreviewEffect.h"
#include "effects/time/PaintEffect.h"
#include "effects/time/PaintLayer.h"
#include "effects/time/SharpAndBlurredProgram.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"

VANTOR_REGISTER_CLASS(BlurPaintEffect, GaussianBlurEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return BlurPaintEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, paintGroupSetup())
    .classOperation(multiEffectSelectedOperationName, paintGroupSelection());

namespace {

constexpr unsigned layerUnit = 2;

} // namespace

EffectList BlurPaintEffect::multiEffectList() {
    return paintGroupChildren<BlurPaintPreviewEffect, BlurPaintEffect>();
}

// The layer is read at the blurred copy's coordinates: painted places show the sharp picture.
void BlurPaintEffect::createCombineShader() {
    // Only the layer's red channel counts: 0 gives the blurred colour, 1 the sharp one, and 0.25
    // three quarters blurred.
    setCombineShader(sharpAndBlurredProgram("uniform sampler2D s_picture;",
                                            "vec4 layer = texture2D(s_picture, blurTcoordVarying);\n"
                                            "    gl_FragColor = mix(blurred, sharp, layer.r);"));
}

void BlurPaintEffect::loadAttribsForCombineShader() {
    GaussianBlurEffect::loadAttribsForCombineShader();
    if (!combineShader() || !shotTexture_) return;
    // The sampler uniform holds the unit's number, so it must match the unit bound on the next
    // line.
    setUniform(*combineShader(), "s_picture", static_cast<int>(layerUnit));
    bindTextureOnUnit(layerUnit, shotTexture_->name(), true);
}

void BlurPaintEffect::updateLayer() {
    const bool waitingPicture = EffectEnvironment::current()->fillerFrame();
    shotTexture_->setSize(stableSize());
    // A menu cell shows a sharp disc in the middle, renewed every second.
    if (!fullScreen() && std::floor(t()) != std::floor(timer_)) {
        // Comparing whole seconds renews the disc once per second: a step from 3.98 to 4.01
        // triggers it, and then nothing happens until t() reaches 5. A jump back to an earlier
        // second triggers it too.
        timer_ = t();
        strokes().tap({0, 0});
        strokes().requestReset();
    }
    updatePaintLayer(*shotTexture_, strokes(), waitingPicture,
                     [this](const PaintStrokes::Stroke& stroke) {
                         // A menu cell ignores the stroke's own brush size in favour of the fixed
                         // disc radius.
                         paintStroke(stroke, false, fullScreen() ? stroke.brushSize : menuDiscRadius);
                     });
}

void BlurPaintEffect::draw() {
    if (!shader() || !shotTexture_ || !paintControls()) return;
    loadAttribs();
    // The layer has to be complete before the blur draws, since the combine pass samples it in
    // this same frame.
    updateLayer();
    GaussianBlurEffect::draw();
}
