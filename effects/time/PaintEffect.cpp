#include "effects/time/PaintEffect.h"

#include <GLES2/gl2.h>

#include "effects/time/BrushGeometry.h"
#include "effects/time/PaintLayer.h"
#include "effects/time/PaintPreviewEffect.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(PaintEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PaintEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName,
                    MultiEffectSetupOperation([](const std::string&, MultiEffect& group) { PaintEffect::multiEffectSetup(group); }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int, MultiEffect& group) {
                        return PaintControlled::multiEffectSelected(child, group);
                    }));

namespace {

// c2: the layer (stored upside down); c1: the live picture; painted places take the picture's
// brightness in the paint colour.
const char* const paintFragment = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_picture;
varying highp vec2 tcoordCameraVarying;
varying highp vec2 tcoordPictureVarying;

void main() {
    vec4 c2 = texture2D(s_picture, vec2(tcoordPictureVarying.x, 1.0 - tcoordPictureVarying.y));
    vec4 c1 = texture2D(s_texture, tcoordCameraVarying);
    vec3 c3 = c2.rgb * 0.666 * (c1.r + c1.g + c1.b);
    gl_FragColor = vec4(mix(c1.rgb, c3, c2.a), c1.a);
}
)glsl";

platform::Point mirrored(platform::Point p) { return {p.x, -p.y}; }

} // namespace

EffectList PaintEffect::multiEffectList() { return paintGroupChildren<PaintPreviewEffect, PaintEffect>(); }

// The painting instance is shown but has no strip item; only it takes touches.
void PaintEffect::multiEffectSetup(MultiEffect& group) {
    const std::shared_ptr<Effect> painter = group.effects().empty() ? nullptr : group.effects().back();
    if (!painter) return;
    group.setCurrentEffect(painter);
    group.setEffect(*painter, true);
    group.setAllChildrenGetTouches(false);
}

void PaintEffect::createShader() { setShader(Shader::shaderWithVertexName("Picture", std::nullopt, std::nullopt, paintFragment)); }

// Alone (outside a group) the instance paints with controls of its own.
PaintEffect::PaintEffect() { setPaintControls(std::make_shared<PaintControls>()); }

void PaintEffect::setup() {
    StandardEffect::setup();
    shotTexture_ = RenderTexture::cachedRenderTexture();
}

std::string PaintEffect::directions() {
    return platform::localized("Tap to paint on the image.  Use the bottom menu to switch colors.");
}

void PaintEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

void PaintEffect::tapAtPoint(platform::Point point) {
    strokes().tap(point);
    EffectSceneServices::current()->disableTopButtons(*this);
}

void PaintEffect::dragToPoint(platform::Point point) { strokes().drag(point); }

void PaintEffect::drawMenuCell() {
    if (auto red = paintControls()->red.lock(); red && red.get() != this) {
        red->setFullSize(fullSize());
        red->setSize(size());
        red->setSourceTextureUnit(sourceTextureUnit());
        red->setFullScreen(false);
        red->draw();
    }
    if (shotTexture_) shotTexture_->flush();
}

// Strokes replace the covered pixels (no blending), so the eraser's transparent black removes paint.
void PaintEffect::paint(const PaintStrokes::Stroke& stroke) {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    shotTexture_->saveAndBind();
    loadAttribsForShader(*plain);
    setConstantAttribute(*plain, "color", stroke.color);
    const platform::Point from = mirrored(stroke.from), to = mirrored(stroke.to);
    if (const auto band = segmentStrip(from, to, stroke.brushSize))
        drawArrays(GL_TRIANGLE_STRIP, band->data(), nullptr, 4);
    const auto end = discFan(to, stroke.brushSize);
    drawArrays(GL_TRIANGLE_FAN, end.data(), nullptr, discFanVertices);
    shotTexture_->restore();
    // The texture cache keeps the layer through its flushes while it holds paint.
    shotTexture_->setPreserve(true);
}

void PaintEffect::draw() {
    if (!shader() || !shotTexture_ || !paintControls()) return;
    loadAttribs();
    if (!fullScreen()) {
        drawMenuCell();
        return;
    }
    shotTexture_->setSize(stableSize());
    if (!updatePaintLayer(*shotTexture_, strokes(), EffectEnvironment::current()->fillerFrame(),
                          [this](const PaintStrokes::Stroke& stroke) { paint(stroke); }))
        return;
    loadAttribs();
    Shader& program = *shader();
    setUniform(program, "s_picture", 1);
    bindTextureOnUnit(1, shotTexture_->name(), false);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
}
