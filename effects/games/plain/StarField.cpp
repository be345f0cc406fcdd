/*
 * Keeps a field of falling points going by placing them again slot by slot, moving them by the
 * time since the last call and drawing them together; the time handed in must not run backwards,
 * since both steps work on differences.
 */
#include "effects/games/plain/StarField.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/games/plain/DriverRanges.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

namespace {

constexpr float slotSeconds = 0.015f;
constexpr float fallSpeed = 0.3f;

} // namespace

void StarField::placeStars(float time) {
    // At 0.05 s into a cycle, 0.05 / 0.015 is cut to 3, so the slots up to 3 get new places; after
    // a long gap the last slot is the limit.
    const int reached = std::min(int((time - cycleStart_) / slotSeconds), starCount - 1);
    for (; nextSlot_ <= reached; ++nextSlot_) {
        stars_[std::size_t(nextSlot_)].x = (randomFloat() - 0.5f) * 2;
        stars_[std::size_t(nextSlot_)].y = (randomFloat() - 0.5f) * 4;
    }
    if (reached == starCount - 1 && nextSlot_ == starCount) {
        cycleStart_ = time;
        nextSlot_ = 0;
    }
}

void StarField::drawAtTime(float time) {
    placeStars(time);
    for (Star& star : stars_) star.y -= fallSpeed * (time - lastTime_);
    lastTime_ = time;
    auto star = Shader::shaderWithName("Star");
    if (!star) return;
    star->useProgram();
    // The program's point size starts at 0, which draws nothing or single pixels.
    glUniform1f(star->uniformWithNameQuiet("pointSize"), clampedPointSize(pointSize_));
    const GLint position = star->attributeWithNameQuiet("position");
    if (position < 0) return;
    glEnableVertexAttribArray(GLuint(position));
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, stars_.data());
    glDrawArrays(GL_POINTS, 0, starCount);
}
