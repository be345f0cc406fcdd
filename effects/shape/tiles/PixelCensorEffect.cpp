/*
 * Draws the picture twice with one pixelating shader: the full view at one grid, then an ellipse
 * over it at another. The ellipse is a triangle fan whose texture coordinates are worked out from
 * the full view's, so the picture inside it stays in line with the picture around it. Gestures
 * resize and turn the ellipse between draws.
 */
#include "effects/shape/tiles/PixelCensorEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/time/TimeEffectGL.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PixelCensorEffect, StandardEffect);

void PixelCensorEffect::setup() {
    StandardEffect::setup();
    center_ = {0, -0.49f};
    censorSize_ = 0.5f;
    setShader(Shader::pixelateShader());
}

std::array<platform::Point, PixelCensorEffect::rimPoints + 1> PixelCensorEffect::fanPoints() const {
    std::array<platform::Point, rimPoints + 1> points{};
    points[0] = center_;
    // Half axes, the second half the first: size 0.5 makes an ellipse 1 unit long and 0.5 across.
    const float a = censorSize_, b = censorSize_ / 2;
    const float cosA = std::cos(angle_), sinA = std::sin(angle_);
    for (int i = 0; i < rimPoints; ++i) {
        // The last rim point repeats the first and closes the fan.
        const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / (rimPoints - 1);
        const float c = std::cos(theta), s = std::sin(theta);
        // Turned by -angle_, so with y up a positive angle goes clockwise.
        points[static_cast<std::size_t>(i) + 1] = {center_.x + a * c * cosA - b * s * sinA,
                                                   center_.y - a * c * sinA - b * s * cosA};
    }
    return points;
}

void PixelCensorEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    // A program keeps its uniforms between draws, so the ellipse's grid from the last frame has to
    // be replaced here.
    setUniform(*program, "gridX", plainGrid);
    setUniform(*program, "gridY", plainGrid);
    standardDraw();

    // Each fan point shows what the full-view quad shows under it.
    float quad[8];
    getTextureCoords(quad, size().width > 0 ? size().height / size().width : 1, 1);
    const float x = maxX() > 0 ? maxX() : 1, y = maxY() > 0 ? maxY() : 1;
    const auto points = fanPoints();
    float positions[2 * (rimPoints + 1)];
    float tcoords[2 * (rimPoints + 1)];
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The point's place in the view from 0 to 1: the starting centre, y = -0.49 with an extent
        // of 1, gives v = 0.255. Points beyond the view go on past 0 or 1 in the same proportion.
        const float u = (points[i].x / x + 1) / 2, v = (points[i].y / y + 1) / 2;
        positions[2 * i] = points[i].x;
        positions[2 * i + 1] = points[i].y;
        for (int axis = 0; axis < 2; ++axis) {
            // Blends along the bottom edge, then the top, then between them, which holds for a
            // cropped or turned quad too.
            const float bottom = quad[axis] + (quad[2 + axis] - quad[axis]) * u;
            const float top = quad[4 + axis] + (quad[6 + axis] - quad[4 + axis]) * u;
            tcoords[2 * i + static_cast<std::size_t>(axis)] = bottom + (top - bottom) * v;
        }
    }
    setUniform(*program, "gridX", censorGrid);
    setUniform(*program, "gridY", censorGrid);
    drawArrays(GL_TRIANGLE_FAN, positions, tcoords, rimPoints + 1);
}

void PixelCensorEffect::rotateBy(float rotation, float zoom) {
    // Added, not multiplied: a zoom of 0.2 adds 0.1 at any size, within the limits.
    censorSize_ = std::clamp(censorSize_ + 0.5f * zoom, minSize, maxSize);
    angle_ += rotation;
}
