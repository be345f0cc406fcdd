/*
 * Turns the overlay window into a mosaic by swapping the program and supplying its grid size,
 * while the placing and drawing stay those of the base class.
 */
#include "engine/layers/PixelateStickerClass.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PixelateStickerClass, OverlayStickerClass);

namespace {

// Used for both directions, so blocks take the picture's proportions: 40 x 30 pixels in a 1200 x
// 900 picture.
constexpr float blocksAcross = 30;

} // namespace

std::shared_ptr<Shader> PixelateStickerClass::shader() { return Shader::pixelateShader(); }

bool PixelateStickerClass::loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y,
                                                  float viewWidth, float viewHeight) {
    // The base call goes first, as the uniforms below are written to the program in use.
    if (!OverlayStickerClass::loadAttribsForPosition(transform, x, y, viewWidth, viewHeight)) return false;
    if (const auto program = shader()) {
        glUniform1f(program->uniformWithNameQuiet("gridX"), blocksAcross);
        glUniform1f(program->uniformWithNameQuiet("gridY"), blocksAcross);
    }
    return true;
}
