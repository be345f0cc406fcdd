/*
 * Turns a frame held as a luma plane and a chroma plane into RGB on the GPU. A caller picks one of
 * four constant matrix and offset pairs by colour standard and range, builds the shader program
 * once, and passes both to convertYUVToRGB for each frame. That call sets the textures and
 * uniforms and leaves the drawing to drawConversionQuad. The shader's names and the strings looked
 * up in convertYUVToRGB must stay the same.
 */
#include "capture/sources/YUVConversion.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/media/capture/PixelBuffer.h"

#include <GLES2/gl2.h>

namespace {

// Video-range luma runs from 16 to 235. Taking off 16/255 and scaling by 1.164, about 255/219,
// maps 16 to 0 and 235 to about 1.
constexpr float videoLumaOffset = 16.0f / 255.0f;

// Columns: the Y column, the Cb column, the Cr column.
const YUVConversion bt601Video{{1.164f, 1.164f, 1.164f, 0.0f, -0.392f, 2.017f, 1.596f, -0.813f, 0.0f},
                               videoLumaOffset};
const YUVConversion bt709Video{{1.164f, 1.164f, 1.164f, 0.0f, -0.213f, 2.112f, 1.793f, -0.533f, 0.0f},
                               videoLumaOffset};
// Full-range samples span 0-255 in all three channels, so neither an offset nor a stretch applies.
const YUVConversion bt601Full{{1.0f, 1.0f, 1.0f, 0.0f, -0.344f, 1.772f, 1.402f, -0.714f, 0.0f}, 0.0f};
const YUVConversion bt709Full{{1.0f, 1.0f, 1.0f, 0.0f, -0.187f, 1.856f, 1.575f, -0.468f, 0.0f}, 0.0f};

const char* const vertexCode = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;

void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)glsl";

// A luminance-alpha texture samples as (L, L, L, A), so .ra picks the first chroma byte as Cb and
// the second as Cr.
const char* const fragmentCode = R"glsl(
varying highp vec2 textureCoordinate;
uniform sampler2D luminanceTexture;
uniform sampler2D chrominanceTexture;
uniform highp mat3 colorConversionMatrix;
uniform highp float lumaOffset;

void main() {
    highp vec3 yuv;
    yuv.x = texture2D(luminanceTexture, textureCoordinate).r - lumaOffset;
    yuv.yz = texture2D(chrominanceTexture, textureCoordinate).ra - vec2(0.5, 0.5);
    gl_FragColor = vec4(colorConversionMatrix * yuv, 1.0);
}
)glsl";

} // namespace

const YUVConversion& conversionBT601VideoRange() { return bt601Video; }
const YUVConversion& conversionBT709VideoRange() { return bt709Video; }

const YUVConversion& preferredConversion(platform::YCbCrMatrix matrix, bool fullRange) {
    const bool bt709 = matrix == platform::YCbCrMatrix::ITU_R_709;
    if (fullRange) return bt709 ? bt709Full : bt601Full;
    return bt709 ? bt709Video : bt601Video;
}

std::shared_ptr<Shader> makeYUVShader() {
    return Shader::shaderWithVertexName(std::string("YUVConversion"), std::string(vertexCode),
                                        std::string("YUVConversion"), std::string(fragmentCode));
}

void drawConversionQuad(int positionAttribute, int textureCoordinateAttribute) {
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat coordinates[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // With no buffer bound, the pointers below are read as client memory; with one bound, GL would
    // take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (positionAttribute >= 0) {
        glVertexAttribPointer(GLuint(positionAttribute), 2, GL_FLOAT, GL_FALSE, 0, positions);
        glEnableVertexAttribArray(GLuint(positionAttribute));
    }
    if (textureCoordinateAttribute >= 0) {
        glVertexAttribPointer(GLuint(textureCoordinateAttribute), 2, GL_FLOAT, GL_FALSE, 0, coordinates);
        glEnableVertexAttribArray(GLuint(textureCoordinateAttribute));
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left enabled, these arrays would still be read by later draws that set up other attributes.
    if (positionAttribute >= 0) glDisableVertexAttribArray(GLuint(positionAttribute));
    if (textureCoordinateAttribute >= 0) glDisableVertexAttribArray(GLuint(textureCoordinateAttribute));
}

void convertYUVToRGB(Shader& shader, RenderTexture& target, unsigned luminanceTexture, unsigned chrominanceTexture,
                     const YUVConversion& conversion, int width, int height) {
    // The glUniform calls below act on the current program, so it has to be made current first.
    shader.useProgram();
    target.setSize({float(width), float(height)});
    target.saveAndBind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, luminanceTexture);
    glUniform1i(shader.uniformWithName("luminanceTexture"), 4);
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, chrominanceTexture);
    glUniform1i(shader.uniformWithName("chrominanceTexture"), 5);
    // OpenGL ES 2 accepts only GL_FALSE for the transpose argument, so the matrix has to be stored
    // column by column.
    glUniformMatrix3fv(shader.uniformWithName("colorConversionMatrix"), 1, GL_FALSE, conversion.matrix.data());
    glUniform1f(shader.uniformWithName("lumaOffset"), conversion.lumaOffset);

    drawConversionQuad(shader.attributeWithName("position"), shader.attributeWithName("inputTextureCoordinate"));
    // Unit 0 is made active again so that later texture binds do not land on unit 5.
    glActiveTexture(GL_TEXTURE0);
    target.restore();
}
