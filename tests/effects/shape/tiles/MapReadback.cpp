/*
 * Reads a map texture back from the GPU as decoded coordinates and measures how far two such
 * coordinates lie apart, so that tests can compare maps texel by texel.
 */
#include "tests/effects/shape/tiles/MapReadback.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/shape/tiles/DisplacementEncoding.h"
#include "engine/render/RenderTexture.h"

std::vector<platform::Point> readMap(RenderTexture& map) {
    const int w = static_cast<int>(map.size().width), h = static_cast<int>(map.size().height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    // The binding is remembered and put back after the read, so later draws still reach their
    // target.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fb());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    std::vector<platform::Point> points;
    points.reserve(rgba.size() / 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        points.push_back(displacement::decodeCoordinate({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}));
    return points;
}

float wrappedUnits(float a, float b) {
    // Takes the shorter way round: 0.999 and 0.001 are about 1021 units apart directly, but 2
    // across the seam.
    const float d = std::fabs((a - std::floor(a)) - (b - std::floor(b))) * 1023;
    return std::min(d, 1023 - d);
}
