#pragma once

#include <array>
#include <memory>

namespace platform {
enum class YCbCrMatrix;
}
class RenderTexture;
class Shader;

// How one camera frame's YCbCr samples become RGB: colour = matrix x (Y - lumaOffset, Cb - 0.5,
// Cr - 0.5), the matrix column-major as GL takes it.
struct YUVConversion {
    std::array<float, 9> matrix;
    float lumaOffset;
};

// BT.709 for a frame that says ITU-R 709, BT.601 otherwise (also without the attachment); video
// range unless the frame is full range.
const YUVConversion& preferredConversion(platform::YCbCrMatrix matrix, bool fullRange);

const YUVConversion& conversionBT601VideoRange();
const YUVConversion& conversionBT709VideoRange();

// The conversion program: attributes "position" and "inputTextureCoordinate", samplers
// "luminanceTexture" and "chrominanceTexture", uniforms "colorConversionMatrix" and "lumaOffset".
std::shared_ptr<Shader> makeYUVShader();

// Draws the luma texture (a one-channel plane, unit 4) and the chroma texture (a luminance-alpha
// plane, unit 5) through `shader` over the whole of `target`, sized width x height first and cleared
// to opaque black; the previous framebuffer and viewport are put back. Needs the GL lock.
void convertYUVToRGB(Shader& shader, RenderTexture& target, unsigned luminanceTexture, unsigned chrominanceTexture,
                     const YUVConversion& conversion, int width, int height);

// The full-screen quad of the conversion: a triangle strip over positions (-1, -1) to (1, 1) with
// texture coordinates (0, 0) to (1, 1), fed to the two attributes given (-1 skips one).
void drawConversionQuad(int positionAttribute, int textureCoordinateAttribute);
