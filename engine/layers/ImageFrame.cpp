/*
 * Draws a bundled picture as a stretchable frame blended over the view. Setup makes the texture,
 * createShader picks the program, and a single draw serves the three classes: the subclasses
 * replace just the fragment shader, which decides what becomes transparent. Each draw has
 * bandStrip cut the picture into a triangle strip, and draws nothing while the program or the
 * texture is not ready.
 */
#include "engine/layers/ImageFrame.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(ImageFrame, Frame);
VANTOR_REGISTER_CLASS(RedKeyFrame, ImageFrame);
VANTOR_REGISTER_CLASS(ThresholdImageFrame, ImageFrame);

namespace {

// Red has to exceed both green and blue by more than 0.1, so (0.5, 0.3, 0.3) vanishes while (0.5,
// 0.45, 0.3) stays. Zero alpha leaves the background untouched under the blending set in draw.
const char* const redKeyFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, fract(tcoordVarying));
    gl_FragColor = c.r > c.g + 0.1 && c.r > c.b + 0.1 ? vec4(0.0) : c;
}
)glsl";

// The channels must add up to more than 2.95 out of 3: (1, 1, 0.96) vanishes, while 0.98 in each
// channel gives 2.94 and stays.
const char* const thresholdFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, fract(tcoordVarying));
    gl_FragColor = c.r + c.g + c.b > 2.95 ? vec4(0.0) : c;
}
)glsl";

// "wood.png" becomes "wood-thumb.jpg"; a name without a dot just gets the suffix.
std::string thumbnailName(const std::string& file) {
    const auto dot = file.rfind('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + "-thumb.jpg";
}

} // namespace

void ImageFrame::setupWithArg(const std::string& file) {
    Frame::setup();
    texture_ = ThumbnailTexture::textureWithThumbnailFile(thumbnailName(file), file);
}

void ImageFrame::createShader() { setShader(Shader::swapColorsShader()); }

void RedKeyFrame::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, std::string(redKeyFragment)));
}

void ThresholdImageFrame::createShader() {
    setShader(
        Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, std::string(thresholdFragment)));
}

// Six vertex pairs, at even fifths of the picture, bound the five bands. For c = 0.5 they stand at
// -1, -0.8, -0.6, 0.6, 0.8 and 1 times x, so the four outer bands are 0.2 wide and the middle one
// takes the remaining 1.2. From c = 1 up the same spacing runs along y, with 1 / c in place of c;
// at c = 1 the bands are equal.
void ImageFrame::bandStrip(float c, float x, float y, float positions[24], float tcoords[24]) {
    for (int k = 0; k <= 5; ++k) {
        const float f = 2.0f * static_cast<float>(k) / 5 - 1;
        const float g = 1 - std::fabs(f);
        const float s = static_cast<float>(k) / 5;
        float* p = positions + 4 * k;
        float* t = tcoords + 4 * k;
        if (c < 1) {
            const float px = f < 0 ? (g * c - 1) * x : (1 - g * c) * x;
            p[0] = px, p[1] = -y, p[2] = px, p[3] = y;
            t[0] = s, t[1] = 0, t[2] = s, t[3] = 1;
        } else {
            const float edge = 1 - (1 - std::fabs(f)) / c;
            const float py = f < 0 ? -edge * y : edge * y;
            p[0] = -x, p[1] = py, p[2] = x, p[3] = py;
            t[0] = 0, t[1] = s, t[2] = 1, t[3] = s;
        }
    }
}

void ImageFrame::draw() {
    const auto& program = shader();
    if (!program || !texture_) return;
    // A full-screen frame asks for the full picture; the thumbnail stands in meanwhile.
    texture_->setFullScreen(fullScreen());
    // The request above comes before this test, so it is also made on frames that draw nothing.
    if (!texture_->loaded() || texture_->name() == 0) return;
    loadAttribs();
    glUniform1i(program->uniformWithNameQuiet("s_texture"), 1);
    // The subclasses' fragment shaders declare no colorMatrix, so they skip the ink step and keep
    // the picture's own colours.
    if (const GLint matrix = program->uniformWithNameQuiet("colorMatrix"); matrix >= 0) {
        // Black ink whose opacity is one minus the picture's brightness.
        const float ink[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.333f, -0.333f, -0.333f, 1};
        glUniformMatrix4fv(matrix, 1, GL_FALSE, ink);
    }
    // Both ratios fall back to 1, which avoids a division by zero before the sizes are known.
    const float ratio = size().width > 0 ? size().height / size().width : 1;
    const float pictureRatio = texture_->aspectRatio() > 0 ? texture_->aspectRatio() : 1;
    float positions[24], tcoords[24];
    bandStrip(ratio / pictureRatio, maxX(), maxY(), positions, tcoords);
    // Unit 1 matches the sampler value set above and leaves the binding of unit 0 alone.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textureEffectMatrix() = mat3Identity();
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(program->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    setPositions(positions, 2);
    setTcoords(tcoords);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 12);
    glDisable(GL_BLEND);
}
