/*
 * Shows the live picture with painted places recoloured from a paint layer. In full screen, draw
 * first lets updatePaintLayer clear the layer or add a waiting stroke, then blends layer and
 * picture over the view. In a menu cell the group's red swatch is drawn instead. The child list
 * and the group hooks come from helpers shared by the painting groups.
 */
#include "effects/time/PaintEffect.h"

#include <GLES2/gl2.h>

#include "effects/time/PaintLayer.h"
#include "effects/time/PaintPreviewEffect.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PaintEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PaintEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, paintGroupSetup())
    .classOperation(multiEffectSelectedOperationName, paintGroupSelection());

namespace {

// c2: the layer (stored upside down); c1: the live picture; painted places take the picture's
// brightness in the paint colour.
const char* const paintFragment = R"glsl(
precision highp float;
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

} // namespace

EffectList PaintEffect::multiEffectList() { return paintGroupChildren<PaintPreviewEffect, PaintEffect>(); }

void PaintEffect::createShader() { setShader(Shader::shaderWithVertexName("Picture", std::nullopt, std::nullopt, paintFragment)); }

void PaintEffect::drawMenuCell() {
    // The swatch draws in place of this effect, so it takes over this cell's sizes and source unit
    // first. The comparison keeps the effect from calling its own draw without end.
    if (auto red = paintControls()->red.lock(); red && red.get() != this) {
        red->setFullSize(fullSize());
        red->setSize(size());
        red->setSourceTextureUnit(sourceTextureUnit());
        red->setFullScreen(false);
        red->draw();
    }
    // Frees the layer, so the next full-screen draw with a real frame finds it flushed and starts
    // without paint.
    if (shotTexture_) shotTexture_->flush();
}

void PaintEffect::draw() {
    if (!shader() || !shotTexture_ || !paintControls()) return;
    loadAttribs();
    if (!fullScreen()) {
        drawMenuCell();
        return;
    }
    // The size is set before the update, which checks whether the layer has storage.
    shotTexture_->setSize(stableSize());
    // Without storage the update answers false and nothing is blended. During the waiting picture
    // it answers true without painting, so existing paint stays visible.
    if (!updatePaintLayer(*shotTexture_, strokes(), EffectEnvironment::current()->fillerFrame(),
                          [this](const PaintStrokes::Stroke& stroke) { paintStroke(stroke, true, stroke.brushSize); }))
        return;
    // Painting a stroke draws in between, so this effect's own attributes are loaded again.
    loadAttribs();
    Shader& program = *shader();
    // Where the layer is opaque, a live grey of 0.5 scales the paint colour by 0.666 x 1.5, about
    // 1, so red shows at full strength; black gives 0 and stays black.
    setUniform(program, "s_picture", 1);
    bindTextureOnUnit(1, shotTexture_->name(), false);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
}
