/*
 * Paints a stored picture over the live one in a single pass, through a fragment shader that
 * samples both. The shader is made in createShader() and the picture fetched in setup(); draw()
 * needs both and draws nothing until the picture has loaded.
 */
#include "effects/shape/faces/ClownEffect.h"

#include <GLES2/gl2.h>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"

VANTOR_REGISTER_CLASS(ClownEffect, StandardEffect);

namespace {

// The factor is about twice the mean brightness: a mid grey of 0.5 gives 0.666 * 1.5, nearly 1,
// and leaves the paint's colour as it is, while darker areas dim it.
constexpr const char* clownFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_picture;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordPictureVarying;

void main() {
    vec4 o = texture2D(s_picture, vec2(tcoordPictureVarying.x, 1.0 - tcoordPictureVarying.y));
    vec4 c = texture2D(s_texture, tcoordCameraVarying);
    gl_FragColor = vec4(mix(c.rgb, o.rgb * 0.666 * (c.r + c.g + c.b), o.a), c.a);
}
)glsl";

} // namespace

void ClownEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Picture", std::nullopt, "ClownPaint", std::string(clownFragment)));
}

void ClownEffect::setup() {
    StandardEffect::setup();
    texture_ = TextureFile::cachedTextureFile("clown.png");
}

void ClownEffect::draw() {
    if (!shader() || !texture_ || !texture_->loaded()) return;
    loadAttribs();
    glUniform1i(shader()->uniformWithNameQuiet("s_picture"), 1);
    bindPictureTexture(1, texture_->name());
    const float x = maxX(), y = maxY();
    const float corners[8] = {-x, -y, x, -y, -x, y, x, y};
    const float tcoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
}
