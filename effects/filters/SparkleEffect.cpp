/*
 * Draws the picture, then lays white star shapes over it at spots picked for their brightness.
 * Each draw first lets renewSlots restart a star that has gone out, with brightestCandidate
 * scoring random points of the CPU copy, and then draws the stars still within their lifetime.
 * Touches leave state for later draws: a tap moves the search near the finger and a pinch changes
 * the stars' scale.
 */
#include "effects/filters/SparkleEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/filters/PictureSample.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SparkleEffect, StandardEffect);

namespace {

// The last rim point repeats the first one's angle to close the fan, leaving 128 steps; as 128
// divides by 4, a rim point falls on each of the four tips.
constexpr int starRimPoints = 129;

// The star's outline: |cos|^5 and |sin|^5 keep the four points long and the waist thin.
float starCurve(float value) { return std::copysign(std::pow(std::fabs(value), 5.0f), value); }

} // namespace

void SparkleEffect::createShader() {
    StandardEffect::createShader();
    plainShader_ = Shader::plainColorShader();
    scale_ = 1;
}

void SparkleEffect::draw() {
    StandardEffect::draw();
    if (!shader() || !plainShader_ || !gotSourceData()) return;
    renewSlots();
    for (const Sparkle& sparkle : sparkles_)
        if (t() - sparkle.start <= lifetime) drawStar(sparkle);
}

void SparkleEffect::renewSlots() {
    const platform::Point focus = tapping_ ? texturePointForEffectPoint(*this, tapPoint_) : platform::Point{0.5f, 0.5f};
    for (Sparkle& sparkle : sparkles_) {
        // Renewing a slot moves lastSparkle_ to now, so the interval test turns down the remaining
        // slots in this draw. Four slots at 0.125 s apart fill one 0.5 s lifetime.
        if (t() < lastSparkle_ + interval || t() < sparkle.start + lifetime) continue;
        lastSparkle_ = t();
        sparkle.start = t();
        sparkle.pt = brightestCandidate(focus);
    }
}

platform::Point SparkleEffect::brightestCandidate(platform::Point focus) {
    platform::Point best = focus;
    // Scores start at 0 for black, so -1 lets the first candidate win even in a dark picture.
    float bestScore = -1;
    for (int i = 0; i < candidates; ++i) {
        platform::Point candidate{randomFloat(), randomFloat()};
        // Offsets of -0.5 to 0.5, scaled by 0.2, keep the candidates within 0.1 of the finger on
        // each axis.
        if (tapping_) candidate = focus + (candidate - platform::Point{0.5f, 0.5f}) * 0.2f;
        const std::optional<PictureColor> colour = pictureColorAt(*this, candidate);
        if (!colour) break;
        const float distance = std::hypot(candidate.x - focus.x, candidate.y - focus.y);
        // Nearness to the focus counts as well as brightness: white at distance 0.5 scores 1.5 * 3
        // * 255 = 1147.5 and beats a half-grey pixel at the focus, with 2 * 1.5 * 255 = 765.
        const float score = (2 - distance) * (colour->red + colour->green + colour->blue) * 255;
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return effectPointForTexturePoint(*this, best);
}

void SparkleEffect::drawStar(const Sparkle& sparkle) {
    // Half the scale at birth, nothing at a quarter of its life, half the scale again at its end.
    const float s = std::fabs(2 * (t() - sparkle.start) - 0.5f) * scale_;
    // The star's centre is the fan's first vertex and the rim follows, hence the one extra point
    // in the reserve and in the draw call.
    std::vector<float> positions{sparkle.pt.x, sparkle.pt.y};
    positions.reserve(2 * (starRimPoints + 1));
    for (int k = 0; k < starRimPoints; ++k) {
        const float angle = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / (starRimPoints - 1);
        positions.push_back(sparkle.pt.x + s * starCurve(std::cos(angle)));
        positions.push_back(sparkle.pt.y + s * starCurve(std::sin(angle)));
    }
    plainShader_->useProgram();
    glUniformMatrix4fv(plainShader_->uniformWithNameQuiet("matrix"), 1, GL_FALSE, mvpMatrix().data());
    const GLint position = plainShader_->attributeWithNameQuiet("position");
    const GLint colour = plainShader_->attributeWithNameQuiet("color");
    if (position < 0) return;
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    EffectEnvironment::current()->enableVertexAttribArray(position);
    if (colour >= 0) {
        // With its array disabled, the attribute takes one constant value for all vertices, here
        // opaque white.
        glDisableVertexAttribArray(static_cast<GLuint>(colour));
        glVertexAttrib4f(static_cast<GLuint>(colour), 1, 1, 1, 1);
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, starRimPoints + 1);
}

void SparkleEffect::tapAtPoint(platform::Point point) {
    tapping_ = true;
    tapPoint_ = point;
}

void SparkleEffect::rotateBy(float /*rotation*/, float zoom) {
    // A pinch measured over no distance (or a broken reading) leaves the stars as they are.
    if (!std::isfinite(zoom)) return;
    // The exponential makes pinches combine by adding: 0.1 and then -0.1 returns to the same
    // scale, unless a limit was hit between them.
    scale_ = std::clamp(scale_ * std::exp(zoom), minScale, maxScale);
}
