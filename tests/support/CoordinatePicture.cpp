/*
 * Builds the coordinate texture on the CPU, uploads it once, and turns a pixel read back from a
 * draw into a picture coordinate between 0 and 1.
 */
#include "tests/support/CoordinatePicture.h"

#include <cstdint>
#include <vector>

CoordinatePicture::CoordinatePicture() {
    std::vector<std::uint8_t> texels;
    texels.reserve(std::size_t(size) * size * 4);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            texels.insert(texels.end(), {std::uint8_t(column), std::uint8_t(row), 255, 255});
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter wants mipmaps. This texture has level 0 alone, so without this
    // line it would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

CoordinatePicture::~CoordinatePicture() { glDeleteTextures(1, &texture_); }

void CoordinatePicture::bind(unsigned unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

std::optional<platform::Point> pictureCoordinateAt(const Rgba& pixel) {
    if (pixel.b != 255) return std::nullopt;
    constexpr float texels = CoordinatePicture::size;
    // The half texel moves from the texel's edge to its middle: red 0 gives 0.5 / 256 ≈ 0.002, red
    // 255 gives 255.5 / 256 ≈ 0.998.
    return platform::Point{(static_cast<float>(pixel.r) + 0.5f) / texels, (static_cast<float>(pixel.g) + 0.5f) / texels};
}
