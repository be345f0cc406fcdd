/*
 * Draws the picture as a strip of horizontal bands with randomly shifted edges and mixes it with a
 * noise texture that is placed anew each frame. The selection picks a row of the look table: draw
 * uses its jitter for the geometry, while loadAttribs sends the other three weights to the shader.
 * draw sets the vertical offset, calls loadAttribs itself and then builds and issues the strip.
 */
#include "effects/filters/TVEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Numeric.h"
#include "engine/render/RandomTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TVEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return TVEffect::multiEffectList(); }));

const std::array<TVEffect::Weights, TVEffect::selectionCount>& TVEffect::weightsTable() {
    static const std::array<Weights, selectionCount> table = {{
        {0.35f, 0.35f, 0.8f, 1.0f},
        {1.0f, 0.0f, 0.8f, 0.5f},
        {0.0f, 0.35f, 0.8f, 1.0f},
        {0.6f, 0.24f, 0.4f, 0.25f},
        {1.0f, 0.0f, 0.6f, 0.1f},
    }};
    return table;
}

std::shared_ptr<TVEffect> TVEffect::withSelection(std::int32_t select) {
    auto effect = std::make_shared<TVEffect>();
    effect->select_ = select;
    return effect;
}

EffectList TVEffect::multiEffectList() {
    EffectList list;
    for (std::int32_t select = 0; select < selectionCount; ++select) list.push_back(withSelection(select));
    return list;
}

const TVEffect::Weights& TVEffect::weights() const {
    // Clamping makes each selection land on a row: -1 reads the first and 9 the last.
    return weightsTable()[static_cast<std::size_t>(std::clamp(select_, 0, selectionCount - 1))];
}

void TVEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "TV")); }

void TVEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_static"), 1);
    glActiveTexture(GL_TEXTURE1);
    const auto noise = RandomTexture::randomTexture();
    glBindTexture(GL_TEXTURE_2D, noise ? noise->name() : 0);
    // Nearest filtering keeps the noise texels as hard grains instead of blurring them together.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
    // The static jumps to a new place every frame.
    const float r1 = randomFloat(), r2 = randomFloat();
    // GL reads the matrix column by column, so the scales sit on the diagonal and the random shift
    // fills the last column. A width of 1024 gives a scale of 2, so the grain keeps its size as
    // the view grows.
    const float staticMatrix[9] = {std::floor(size().width) / 512, 0, 0, 0, size().height / 512, 0, r1, r2, 1};
    glUniformMatrix3fv(program->uniformWithNameQuiet("staticMatrix"), 1, GL_FALSE, staticMatrix);
    const Weights& w = weights();
    glUniform3f(program->uniformWithNameQuiet("weights"), w.color, w.grey, w.noise);
}

void TVEffect::draw() {
    if (!shader()) return;
    const float jitter = weights().jitter;
    // At a jitter of 1 the offset stays within 0.01 of the picture's height either way, at 0.1
    // within 0.001.
    setTOffsetY((randomFloat() - 0.5f) * 0.02f * jitter);
    loadAttribs();
    const int bands = bandCount();
    const float x = maxX(), y = maxY();
    std::vector<float> positions, tcoords;
    positions.reserve(static_cast<std::size_t>(4 * (bands + 1)));
    tcoords.reserve(positions.capacity());
    // There is one more edge than there are bands, with two vertices each: 100 bands make 101
    // edges and 202 vertices.
    for (int i = 0; i <= bands; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(bands);
        const float top = 2 * y * v - y;
        // Both ends of an edge share one shift, so the row keeps its width. Neighbouring bands
        // share the edge too, so the picture slants from one shift to the next without gaps.
        const float left = -x + randomFloat() * 0.1f * jitter;
        positions.insert(positions.end(), {left, top, left + 2 * x, top});
        tcoords.insert(tcoords.end(), {0, v, 1, v});
    }
    setPositions(positions.data(), 2);
    setTcoords(tcoords.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (bands + 1));
}
