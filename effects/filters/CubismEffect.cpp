/*
 * Builds the picture from rows of overlapping, half-transparent squares. draw loads the program
 * and blending once through loadSquares, then hands drawSquares one row of centres at a time. A
 * table of random numbers, filled in setup, gives the squares their angles and is advanced at the
 * end of each draw, so the motion carries over between frames.
 */
#include "effects/filters/CubismEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/filters/PictureSample.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(CubismEffect, StandardEffect);

namespace {

// A quarter turn, the step from one corner of a square to the next.
constexpr float halfPi = std::numbers::pi_v<float> / 2;
// The six corners of a square, two triangles, as turns from its angle.
constexpr float cornerTurns[6] = {0, halfPi, 2 * halfPi, 0, -halfPi, 2 * halfPi};

} // namespace

void CubismEffect::setup() {
    StandardEffect::setup();
    for (float& angle : randomNums_) angle = randomFloat();
}

void CubismEffect::createShader() { setShader(Shader::shaderWithName("Cubism")); }

void CubismEffect::loadSquares(float squareSize, float alpha) {
    // Comes before the uniform calls below, since glUniform writes to the program in use.
    loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    angleAttribute_ = program->attributeWithNameQuiet("angle");
    EffectEnvironment::current()->enableVertexAttribArray(angleAttribute_);
    glUniform1f(program->uniformWithNameQuiet("size"), squareSize);
    glUniform1f(program->uniformWithNameQuiet("alpha"), alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CubismEffect::drawSquares(const float* centres, int cells, int angleRow) {
    std::vector<float> positions, tcoords, angles;
    positions.reserve(static_cast<std::size_t>(cells) * 12);
    tcoords.reserve(positions.capacity());
    angles.reserve(static_cast<std::size_t>(cells) * 6);
    for (int j = 0; j < cells; ++j) {
        const platform::Point t{centres[2 * j], centres[2 * j + 1]};
        const platform::Point p = effectPointForTexturePoint(*this, t);
        // Each row starts 17 entries further on, so neighbouring rows do not repeat the same
        // angles. Row 3, column 60 gives 111, which wraps to entry 11.
        const float a = randomNums_[static_cast<std::size_t>((17 * angleRow + j) % randomNumCount)];
        // All six vertices carry the centre's position and texture point; only the angle tells the
        // corners apart. The single texture point gives the square one colour.
        for (float turn : cornerTurns) {
            positions.insert(positions.end(), {p.x, p.y});
            tcoords.insert(tcoords.end(), {t.x, t.y});
            angles.push_back(a + turn);
        }
    }
    setPositions(positions.data(), 2);
    setTcoords(tcoords.data());
    // GL keeps only the pointer and reads the array at glDrawArrays, so angles has to live until
    // that call.
    if (angleAttribute_ >= 0)
        glVertexAttribPointer(static_cast<GLuint>(angleAttribute_), 1, GL_FLOAT, GL_FALSE, 0, angles.data());
    glDrawArrays(GL_TRIANGLES, 0, cells * 6);
}

void CubismEffect::preload() {
    if (!shader()) return;
    loadSquares(5, 0.5f);
    // One square in the middle is enough to put the program and its arrays to use before the first
    // real frame.
    const float centre[2] = {0.5f, 0.5f};
    drawSquares(centre, 1, 0);
    glDisable(GL_BLEND);
}

void CubismEffect::draw() {
    if (!shader()) return;
    const float w = size().width * scaleFactor(), h = size().height * scaleFactor();
    // Both values are divisors below. Written this way, the test also rejects NaN.
    if (!(w > 0) || !(h > 0)) return;
    const bool phone = EffectEnvironment::current()->isPhone();
    loadSquares((phone ? 50.0f : 100.0f) / std::min(w, h), 0.4f);
    const float e = phone ? 10.0f : 20.0f;
    // The grid overshoots the picture on both sides: w = 320 and e = 10 give 35 columns with
    // centres from -5 to 335.
    const int columns = static_cast<int>(w / e + 1) + 2, rows = static_cast<int>(h / e + 1) + 2;
    std::vector<float> centres(static_cast<std::size_t>(columns) * 2);
    for (int i = 0; i < rows; ++i) {
        const float v = (static_cast<float>(i) - 0.5f) * e / h;
        for (int j = 0; j < columns; ++j) {
            centres[static_cast<std::size_t>(2 * j)] = (static_cast<float>(j) - 0.5f) * e / w;
            centres[static_cast<std::size_t>(2 * j + 1)] = v;
        }
        drawSquares(centres.data(), columns, i);
    }
    glDisable(GL_BLEND);
    // Only even entries move, each at the rate held in the odd entry after it: 0.3 with rate 0.5
    // becomes 0.31 after 0.02 s. Odd entries also serve as angles, and those squares stand still.
    for (int k = 0; k + 1 < randomNumCount; k += 2)
        randomNums_[static_cast<std::size_t>(k)] += dt() * randomNums_[static_cast<std::size_t>(k + 1)];
}
