/*
 * Hides what lies under a disc by drawing three layers. The base class draws the whole picture,
 * drawFill covers the disc with triangles textured from its outer ring, and drawSeam blends a soft
 * spot of the measured colour on top. The layers share center_ and radius_, and rimColor_ passes
 * from the measurement to the seam. The seam comes last because it switches to another program.
 */
#include "effects/filters/HideEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <numbers>

#include "effects/filters/PictureSample.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(HideEffect, StandardEffect);

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

platform::Point onCircle(platform::Point centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// The far edges (1) belong to the other side: the CPU copy is read wrapped.
bool onPicture(platform::Point t) { return t.x >= 0 && t.x < 1 && t.y >= 0 && t.y < 1; }

} // namespace

void HideEffect::createShader() {
    StandardEffect::createShader();
    plainShader_ = Shader::plainColorShader();
}

void HideEffect::setup() {
    StandardEffect::setup();
    radius_ = defaultRadius;
    center_ = defaultCenter;
}

void HideEffect::draw() {
    StandardEffect::draw();
    if (!shader() || !gotSourceData()) return;
    // Without a shader or CPU copy the draw has already stopped at the plain picture. From here
    // the colour must be measured before drawSeam uses it, while drawFill selects no program
    // itself and relies on the one in use.
    measureRimColor();
    drawFill();
    drawSeam();
}

void HideEffect::measureRimColor() {
    const platform::Point centre = texturePointForEffectPoint(*this, center_);
    PictureColor sum;
    int count = 0;
    for (int k = 0; k < rimSamples; ++k) {
        // The circle is laid out in texture coordinates: the default radius gives 0.4 * 0.353 =
        // 0.141, with a sample every 22.5 degrees.
        const platform::Point t = onCircle(centre, 0.4f * radius_, static_cast<float>(k) * twoPi / rimSamples);
        // A point off the picture would be read from its other side.
        if (!onPicture(t)) continue;
        const std::optional<PictureColor> colour = pictureColorAt(*this, t);
        if (!colour) continue;
        sum.red += colour->red;
        sum.green += colour->green;
        sum.blue += colour->blue;
        ++count;
    }
    // With no usable sample the previous colour stays, which also avoids dividing by zero.
    if (count == 0) return;
    const float n = static_cast<float>(count);
    rimColor_ = {sum.red / n, sum.green / n, sum.blue / n};
}

// Each triangle covers 9 degrees and carries its own centre vertex, because the centre's texture
// point changes with the angle; a shared fan centre could hold only one. From rim to centre the
// texture radius shrinks only from radius_ to half of it, which stretches the outer ring over the
// whole disc.
void HideEffect::drawFill() {
    std::array<float, fillTriangles * 3 * 2> positions{}, tcoords{};
    std::size_t at = 0;
    auto add = [&](platform::Point position, platform::Point picture) {
        const platform::Point t = texturePointForEffectPoint(*this, picture);
        positions[at] = position.x;
        positions[at + 1] = position.y;
        tcoords[at] = t.x;
        tcoords[at + 1] = t.y;
        at += 2;
    };
    for (int j = 0; j < fillTriangles; ++j) {
        const float a0 = static_cast<float>(j) * twoPi / fillTriangles;
        const float a1 = static_cast<float>(j + 1) * twoPi / fillTriangles;
        // The centre shows the picture halfway out, so the middle of the disc is never seen.
        add(center_, onCircle(center_, 0.5f * radius_, a0));
        const platform::Point rim0 = onCircle(center_, radius_, a0), rim1 = onCircle(center_, radius_, a1);
        // Rim vertices show the picture at their own place, so the fill joins the surrounding
        // picture without a jump.
        add(rim0, rim0);
        add(rim1, rim1);
    }
    setPositions(positions.data(), 2);
    setTcoords(tcoords.data());
    glDrawArrays(GL_TRIANGLES, 0, fillTriangles * 3);
}

void HideEffect::drawSeam() {
    if (!plainShader_) return;
    // The 19 points make 18 steps of 20 degrees; the last repeats the first to close the fan.
    // Vertex 0 is the centre, hence the i + 1 offsets below.
    constexpr int rimPoints = 19;
    std::array<float, (rimPoints + 1) * 2> positions{};
    std::array<float, (rimPoints + 1) * 4> colours{};
    positions[0] = center_.x;
    positions[1] = center_.y;
    for (int i = 0; i < rimPoints; ++i) {
        const platform::Point p = onCircle(center_, radius_, static_cast<float>(i) * twoPi / (rimPoints - 1));
        positions[static_cast<std::size_t>(2 * (i + 1))] = p.x;
        positions[static_cast<std::size_t>(2 * (i + 1) + 1)] = p.y;
    }
    for (int i = 0; i <= rimPoints; ++i) {
        float* c = colours.data() + 4 * i;
        c[0] = rimColor_.red;
        c[1] = rimColor_.green;
        c[2] = rimColor_.blue;
        // Opaque at the centre and transparent at the rim, so the colour fades out towards the
        // disc's edge.
        c[3] = i == 0 ? 1 : 0;
    }
    plainShader_->useProgram();
    glUniformMatrix4fv(plainShader_->uniformWithNameQuiet("matrix"), 1, GL_FALSE, mvpMatrix().data());
    const GLint position = plainShader_->attributeWithNameQuiet("position");
    const GLint colour = plainShader_->attributeWithNameQuiet("color");
    if (position < 0 || colour < 0) return;
    auto environment = EffectEnvironment::current();
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    environment->enableVertexAttribArray(position);
    glVertexAttribPointer(static_cast<GLuint>(colour), 4, GL_FLOAT, GL_FALSE, 0, colours.data());
    environment->enableVertexAttribArray(colour);
    // Blending is on for this fan only. The early return above comes before it, so no path leaves
    // it enabled.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_FAN, 0, rimPoints + 1);
    glDisable(GL_BLEND);
}
