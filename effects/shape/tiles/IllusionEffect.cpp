/*
 * Draws the picture normally, then blends a ring of slowly turning wedges over it, each showing a
 * shifted copy that fades in from the centre. wedges computes the whole geometry from its
 * arguments alone; draw advances the rotation and supplies the alphas as an extra vertex
 * attribute.
 */
#include "effects/shape/tiles/IllusionEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(IllusionEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return IllusionEffect::multiEffectList(); }));

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
}

EffectList IllusionEffect::multiEffectList() {
    return {std::make_shared<IllusionEffect>(20, 0), std::make_shared<IllusionEffect>(20, 1),
            std::make_shared<IllusionEffect>(20, 2), std::make_shared<IllusionEffect>(10, 0),
            std::make_shared<IllusionEffect>(8, 0)};
}

void IllusionEffect::createShader() {
    StandardEffect::createShader();
    alphaShader_ = Shader::shaderWithName("MosaicZoomPlain");
}

void IllusionEffect::setup() {
    StandardEffect::setup();
    center_ = {0, 0};
}

// Returns three vertices per wedge, with two floats each for position and texture coordinate and
// one alpha. Type 1 makes the rim's alpha swell and fade with time, type 2 blanks every fourth
// wedge in turn, and other types keep it at 1.
IllusionEffect::Wedges IllusionEffect::wedges(platform::Point center, float rotation, int count, int type, float t,
                                              float maxX, float maxY) {
    Wedges result;
    // Guards the divisions by count, maxX and maxY; draw then sees empty arrays and skips the
    // wedges.
    if (count <= 0 || maxX <= 0 || maxY <= 0) return result;
    // Steps through 0 to 3, a sixth of a time unit each. At t = 0.5 it is 3, which blanks wedges
    // 3, 7, 11 and so on.
    const int blanked = static_cast<int>(std::fmod(6 * t, 4.0f));
    const float breathing = type == 1 ? std::fabs(std::sin(t)) : 1;
    // The view's full diagonal, twice the distance from its middle to a corner. Around the middle,
    // the straight outer edges thus stay outside the view even with eight wedges, where they come
    // in to 0.92 of the radius.
    const float radius = std::hypot(2 * maxX, 2 * maxY);
    for (int i = 0; i < count; ++i) {
        const float theta0 = twoPi * static_cast<float>(i) / static_cast<float>(count) - rotation;
        const float theta1 = twoPi * static_cast<float>(i + 1) / static_cast<float>(count) - rotation;
        const float rim = type == 2 ? (i % 4 == blanked ? 0.0f : 1.0f) : breathing;
        const platform::Point corners[3] = {
            center,
            {center.x + radius * std::cos(theta0), center.y + radius * std::sin(theta0)},
            {center.x + radius * std::cos(theta1), center.y + radius * std::sin(theta1)}};
        for (int v = 0; v < 3; ++v) {
            const platform::Point p = corners[v];
            result.positions.insert(result.positions.end(), {p.x, p.y});
            // The picture keeps its normal scale but is centred one unit from the centre along the
            // wedge's first edge. All three vertices use theta0, so the copy is shifted without
            // distortion.
            result.tcoords.insert(result.tcoords.end(), {(p.x - center.x - std::cos(theta0)) * 0.5f / maxX + 0.5f,
                                                         (p.y - center.y - std::sin(theta0)) * 0.5f / maxY + 0.5f});
            // With alpha 0 at the centre the plain picture shows there, and the copy gains
            // strength outwards.
            result.alphas.push_back(v == 0 ? 0.0f : rim);
        }
    }
    return result;
}

void IllusionEffect::draw() {
    StandardEffect::draw();
    if (!alphaShader_) return;
    loadAttribsForShader(*alphaShader_);
    // A tenth of a radian per time unit, wrapped at a full turn so that the angle stays small.
    rotation_ = std::fmod(rotation_ + 0.1f * dt(), twoPi);
    const Wedges w = wedges(center_, rotation_, count_, type_, t(), maxX(), maxY());
    if (w.alphas.empty()) return;
    const GLint alpha = alphaShader_->attributeWithNameQuiet("alpha");
    // The location is negative when the program has no such attribute; the array is then neither
    // enabled nor disabled.
    if (alpha >= 0) {
        EffectEnvironment::current()->enableVertexAttribArray(alpha);
        // GL keeps only the pointer and reads the alphas during the draw, so w must live until
        // drawArrays returns.
        glVertexAttribPointer(static_cast<GLuint>(alpha), 1, GL_FLOAT, GL_FALSE, 0, w.alphas.data());
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawArrays(GL_TRIANGLES, w.positions.data(), w.tcoords.data(), static_cast<int>(w.alphas.size()));
    // Left enabled, the array would still point into w after its memory is released.
    if (alpha >= 0) glDisableVertexAttribArray(static_cast<GLuint>(alpha));
    glDisable(GL_BLEND);
}
