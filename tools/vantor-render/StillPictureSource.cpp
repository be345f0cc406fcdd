/*
 * Uploads one picture as a texture and serves it as an already loaded source, with its size and
 * average brightness set once in the constructor and a matrix that crops it to the view.
 */
#include "StillPictureSource.h"

#include <GLES2/gl2.h>
#include <EGL/egl.h>

#include <vector>

#include "platform/gl/RGBATexture.h"
#include "platform/media/Image.h"

StillPictureSource::StillPictureSource(const platform::Image& image) : width_(image.width), height_(image.height) {
    // GL's first row is the bottom one.
    const std::vector<std::uint8_t> rows = platform::rowsReversed(image.pixels, static_cast<std::size_t>(width_) * 4);
    texture_ = platform::makeRGBATexture(width_, height_, rows.data());
    setSourceSize(width_, height_);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
    const std::size_t pixels = image.pixels.size() / 4;
    // The mean of R, G and B without alpha, scaled to 0 to 1: a white pixel sums to 765 and gives
    // 1.
    setAverage(pixels ? static_cast<float>(sum) / (3.0f * 255.0f * static_cast<float>(pixels)) : 0.0f);
    setLoaded(true);
}

StillPictureSource::~StillPictureSource() {
    // Without a current context there is nothing the GL call could act on.
    if (texture_ != 0 && eglGetCurrentContext() != EGL_NO_CONTEXT) glDeleteTextures(1, &texture_);
}

void StillPictureSource::loadMatrix(std::array<float, 9>& m, platform::Size size) {
    m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (size.width <= 0 || size.height <= 0 || width_ <= 0 || height_ <= 0) return;
    const float f = size.width / size.height;
    const float g = static_cast<float>(width_) / static_cast<float>(height_);
    // A 200 by 100 view over a square picture has f = 2 and g = 1: m[4] becomes 0.5 and m[7] 0.25,
    // which shows the middle half of the height.
    if (f > g)
        m[4] = g / f;
    else
        m[0] = f / g;
    m[6] = (1 - m[0] - m[3]) / 2;
    m[7] = (1 - m[4] - m[1]) / 2;
}

void StillPictureSource::bindTexture() const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
}
