/*
 * Turns touches into strokes and strokes into pixels of a paint layer, for two kinds of base
 * effect. Touch handlers only record into the strokes of the current paint controls; paintStroke()
 * later renders a taken stroke into shotTexture_, which setup() must have obtained first. The
 * controls must be in place before any touch, since strokes() dereferences them unchecked.
 */
#include "effects/time/PaintingEffect.h"

#include <GLES2/gl2.h>

#include "effects/time/BrushGeometry.h"
#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/GaussianBlurEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

template <class Base>
PaintingEffect<Base>::PaintingEffect() {
    setPaintControls(std::make_shared<PaintControls>());
}

template <class Base>
void PaintingEffect<Base>::setup() {
    Base::setup();
    shotTexture_ = RenderTexture::cachedRenderTexture();
}

template <class Base>
void PaintingEffect<Base>::tapAtPoint(platform::Point point) {
    strokes().tap(point);
    EffectSceneServices::current()->disableTopButtons(*this);
}

template <class Base>
void PaintingEffect<Base>::dragToPoint(platform::Point point) {
    strokes().drag(point);
}

template <class Base>
std::string PaintingEffect<Base>::directions() {
    return platform::localized("Tap to paint on the image.  Use the bottom menu to switch colors.");
}

template <class Base>
void PaintingEffect<Base>::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

template <class Base>
void PaintingEffect<Base>::paintStroke(const PaintStrokes::Stroke& stroke, bool upsideDown, float endRadius) {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    // Checked before the layer is bound, so an early return leaves the render target as it was.
    if (!plain || !shotTexture_) return;
    auto placed = [upsideDown](platform::Point p) { return upsideDown ? platform::Point{p.x, -p.y} : p; };
    shotTexture_->saveAndBind();
    this->loadAttribsForShader(*plain);
    setConstantAttribute(*plain, "color", stroke.color);
    const platform::Point from = placed(stroke.from), to = placed(stroke.to);
    // Without a band the start disc is left out too, and the end disc alone marks the touch.
    if (const auto band = segmentStrip(from, to, stroke.brushSize)) {
        this->drawArrays(GL_TRIANGLE_STRIP, band->data(), nullptr, 4);
        // Only a fresh stroke needs a start disc: a continuing segment begins where the previous
        // one ended, and that end already has its disc.
        if (stroke.startsAtTap) {
            const auto start = discFan(from, endRadius);
            this->drawArrays(GL_TRIANGLE_FAN, start.data(), nullptr, discFanVertices);
        }
    }
    const auto end = discFan(to, endRadius);
    this->drawArrays(GL_TRIANGLE_FAN, end.data(), nullptr, discFanVertices);
    shotTexture_->restore();
    // The texture cache keeps the layer through its flushes while it holds paint.
    shotTexture_->setPreserve(true);
}

template <class Base>
std::string PaintingEffect<Base>::stateDescription() const {
    const PaintColor color = strokes().color();
    return stateLine({{"brush", strokes().brushSize()}, {"red", color[0]}, {"green", color[1]}, {"blue", color[2]},
                      {"alpha", color[3]}});
}

// The member bodies live in this source file, so each base in use needs its explicit instantiation
// here; another base would fail to link without one.
template class PaintingEffect<StandardEffect>;
template class PaintingEffect<GaussianBlurEffect>;
