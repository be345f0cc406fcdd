#include "effects/time/BlurPaintEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/time/BlurPaintPreviewEffect.h"
#include "effects/time/BrushGeometry.h"
#include "effects/time/PaintEffect.h"
#include "effects/time/PaintLayer.h"
#include "effects/time/SharpAndBlurredProgram.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(BlurPaintEffect, GaussianBlurEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return BlurPaintEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName,
                    MultiEffectSetupOperation([](const std::string&, MultiEffect& group) { PaintEffect::multiEffectSetup(group); }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int, MultiEffect& group) {
                        return PaintControlled::multiEffectSelected(child, group);
                    }));

namespace {

constexpr unsigned layerUnit = 2;

} // namespace

EffectList BlurPaintEffect::multiEffectList() {
    return paintGroupChildren<BlurPaintPreviewEffect, BlurPaintEffect>();
}

BlurPaintEffect::BlurPaintEffect() { setPaintControls(std::make_shared<PaintControls>()); }

// The layer is read at the blurred copy's coordinates: painted places show the sharp picture.
void BlurPaintEffect::createCombineShader() {
    setCombineShader(sharpAndBlurredProgram("uniform sampler2D s_picture;",
                                            "vec4 layer = texture2D(s_picture, blurTcoordVarying);\n"
                                            "    gl_FragColor = mix(blurred, sharp, layer.r);"));
}

void BlurPaintEffect::loadAttribsForCombineShader() {
    GaussianBlurEffect::loadAttribsForCombineShader();
    if (!combineShader() || !shotTexture_) return;
    setUniform(*combineShader(), "s_picture", static_cast<int>(layerUnit));
    bindTextureOnUnit(layerUnit, shotTexture_->name(), true);
}

void BlurPaintEffect::setup() {
    GaussianBlurEffect::setup();
    shotTexture_ = RenderTexture::cachedRenderTexture();
}

std::string BlurPaintEffect::directions() {
    return platform::localized("Tap to paint on the image.  Use the bottom menu to switch colors.");
}

void BlurPaintEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

void BlurPaintEffect::tapAtPoint(platform::Point point) {
    strokes().tap(point);
    EffectSceneServices::current()->disableTopButtons(*this);
}

void BlurPaintEffect::dragToPoint(platform::Point point) { strokes().drag(point); }

void BlurPaintEffect::paint(const PaintStrokes::Stroke& stroke) {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    shotTexture_->saveAndBind();
    loadAttribsForShader(*plain);
    setConstantAttribute(*plain, "color", stroke.color);
    if (const auto band = segmentStrip(stroke.from, stroke.to, stroke.brushSize))
        drawArrays(GL_TRIANGLE_STRIP, band->data(), nullptr, 4);
    const auto end = discFan(stroke.to, fullScreen() ? stroke.brushSize : menuDiscRadius);
    drawArrays(GL_TRIANGLE_FAN, end.data(), nullptr, discFanVertices);
    shotTexture_->restore();
    shotTexture_->setPreserve(true);
}

void BlurPaintEffect::updateLayer() {
    const bool waitingPicture = EffectEnvironment::current()->fillerFrame();
    shotTexture_->setSize(stableSize());
    // A menu cell shows a sharp disc in the middle, renewed every second.
    if (!fullScreen() && std::floor(t()) != std::floor(timer_)) {
        timer_ = t();
        strokes().tap({0, 0});
        strokes().requestReset();
    }
    updatePaintLayer(*shotTexture_, strokes(), waitingPicture,
                     [this](const PaintStrokes::Stroke& stroke) { paint(stroke); });
}

void BlurPaintEffect::draw() {
    if (!shader() || !shotTexture_ || !paintControls()) return;
    loadAttribs();
    updateLayer();
    GaussianBlurEffect::draw();
}
