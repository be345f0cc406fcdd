#include "engine/layers/SourceStickerClass.h"

#include <GLES2/gl2.h>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SourceStickerClass, TextureStickerClass);

namespace {

// The source's mapping for a target of the window's proportions, turned upside down about the
// picture's centre (t becomes 1 - t), as the quad's texture coordinates count t downwards.
Mat3 wholePictureMatrix(float aspectRatio) {
    Mat3 matrix{};
    EffectEnvironment::current()->loadMatrix(matrix, {100 / aspectRatio, 100});
    for (int row = 0; row < 3; ++row) {
        matrix[6 + row] += matrix[3 + row];
        matrix[3 + row] = -matrix[3 + row];
    }
    return matrix;
}

} // namespace

void SourceStickerClass::setupWithArg(const std::string& arg) {
    setup();
    type_ = integerArgument(arg);
}

bool SourceStickerClass::loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y,
                                                float viewWidth, float viewHeight) {
    if (!TextureStickerClass::loadAttribsForPosition(transform, x, y, viewWidth, viewHeight)) return false;
    const Mat3 matrix = wholePictureMatrix(aspectRatio());
    if (const auto program = shader())
        glUniformMatrix3fv(program->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, matrix.data());
    return true;
}

void SourceStickerClass::loadTexture(TextureInterface* /*texture*/) {
    if (const auto program = shader()) glUniform1i(program->uniformWithNameQuiet("s_texture"), 0);
}
