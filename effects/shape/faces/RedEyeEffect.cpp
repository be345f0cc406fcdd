/*
 * Draws the standard effect, then blends a red disc over each of two stored eye positions. Each
 * frame asks for face detection and moves the stored positions towards the detected eyes before
 * drawing, so the spots lag slightly behind the face.
 */
#include "effects/shape/faces/RedEyeEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RedEyeEffect, StandardEffect);

void RedEyeEffect::draw() {
    StandardEffect::draw();
    auto environment = EffectEnvironment::current();
    environment->setNeedFaceDetection(true);
    followEyes();
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    loadAttribsForShader(*plain);
    environment->enableVertexAttribArray(plain->attributeWithNameQuiet("color"));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const platform::Point& eye : eyes_) drawSpot(eye);
    glDisable(GL_BLEND);
}

void RedEyeEffect::followEyes() {
    if (EffectEnvironment::current()->faceFeatures().empty()) return;
    for (int i = 0; i < 2; ++i) {
        // A position of exactly (0, 0) counts as not found and leaves that spot alone. With a
        // still face, 0.9^10, about 35% of the distance, remains after ten frames.
        const platform::Point p = faceEyePosition(0, i);
        // A tenth of the new position each frame, so the spots settle rather than jitter.
        if (p.x != 0 || p.y != 0) eyes_[static_cast<std::size_t>(i)] = lerpPoint(p, eyes_[static_cast<std::size_t>(i)], 0.9f);
    }
}

void RedEyeEffect::drawSpot(platform::Point centre) {
    float positions[20];
    float colors[40];
    positions[0] = centre.x;
    positions[1] = centre.y;
    // Nine rim points in 45 degree steps: k = 8 repeats k = 0 to close the fan, which makes ten
    // vertices with the centre.
    for (int k = 0; k < 9; ++k) {
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
        positions[2 + 2 * k] = centre.x + spotRadius * std::cos(angle);
        positions[3 + 2 * k] = centre.y + spotRadius * std::sin(angle);
    }
    for (int v = 0; v < 10; ++v) {
        colors[4 * v] = 1;
        colors[4 * v + 1] = 0;
        colors[4 * v + 2] = 0;
        // Opaque centre and transparent rim, so the blended disc fades outwards.
        colors[4 * v + 3] = v == 0 ? 1.0f : 0.0f;
    }
    const GLint color = Shader::plainColorShader()->attributeWithNameQuiet("color");
    if (color >= 0) glVertexAttribPointer(static_cast<GLuint>(color), 4, GL_FLOAT, GL_FALSE, 0, colors);
    setPositions(positions, 2);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 10);
}
