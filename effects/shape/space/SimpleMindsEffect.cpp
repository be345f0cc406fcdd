/*
 * Draws twelve pictures as cards in a diagonal row that advances with effect time. parade() works
 * out place, image and opacity from the time and the stored image numbers; draw() then selects
 * each card's texture, sets its fade and draws it through SoftEdge. The cards must come far to
 * near because they are blended over one another.
 */
#include "effects/shape/space/SimpleMindsEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/color/ColorMatrix.h"
#include "effects/shape/space/SoftEdge.h"
#include "effects/shape/space/SpaceProjection.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SimpleMindsEffect, StandardEffect);

void SimpleMindsEffect::createShader() {
    setShader(Shader::shaderWithName("MultiplyTextures"));
    for (int& image : images_) image = randomNext();
}

void SimpleMindsEffect::loadMvpMatrix() {
    const platform::Size s = size();
    Mat4 m = spacePerspective(maxX(), maxY(), 20, s.width < s.height ? 4.5f : 6.5f);
    flipYMatrix(m);
    setMvpMatrix(m);
}

std::vector<SimpleMindsEffect::Card> SimpleMindsEffect::parade(float t, float maxX,
                                                               const std::array<int, pictureCount>& images) {
    const float whole = std::floor(t), f = t - whole;
    // Each whole second hands the pictures on by one card: at t = 0 card 0 shows images[0]; at t =
    // 1 it shows images[11], and images[0] has passed to card 1.
    const int s = positiveModulo(static_cast<int>(whole), pictureCount), m = pictureCount - s;
    std::vector<Card> cards;
    cards.reserve(pictureCount);
    for (int i = 0; i < pictureCount; ++i) {
        const float fi = static_cast<float>(i);
        // Card i at f = 1 stands where card i + 1 starts, so nothing jumps when the second turns.
        // The last card runs from z = 5.5 to 7, at or past the near plane for either eye distance,
        // so its picture is out of sight before it returns as card 0.
        const float x0 = -maxX + (fi - 7) * 0.5f + 0.5f * f;
        cards.push_back({x0, -0.5f * x0, (f + fi - 2) * 1.5f - 8, images[std::size_t((m + i) % pictureCount)],
                         i == 0 ? f : 1.0f});
    }
    return cards;
}

void SimpleMindsEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    SoftEdge::begin(*program, static_cast<int>(sourceTextureUnit()));
    const GLint colorMatrix = program->uniformWithNameQuiet("colorMatrix");
    const float w = maxX() / 3, h = maxY() / 3;
    const float aspect = size().width > 0 ? size().height / size().width : 1;
    for (const Card& card : parade(t(), maxX(), images_)) {
        ColorMatrix fade = identityColorMatrix();
        fade[15] = card.alpha;
        glUniformMatrix4fv(colorMatrix, 1, GL_FALSE, fade.data());
        float tcoords[8];
        selectTextureForShader(program.get(), card.image, tcoords, aspect);
        const float x = card.x, y = card.y, z = card.z;
        const float corners[12] = {x - w, y + h, z, x + w, y + h, z, x - w, y - h, z, x + w, y - h, z};
        SoftEdge::drawQuad(*program, corners, 3, tcoords);
    }
    SoftEdge::end(*program);
}
