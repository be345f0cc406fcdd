#pragma once

#include <GLES2/gl2.h>

#include "engine/effect/StandardEffect.h"

// Fills whatever viewport it is drawn into with its colour and counts its draws.
class SolidEffect : public StandardEffect {
public:
    explicit SolidEffect(float red = 1, float green = 0, float blue = 0) : red_(red), green_(green), blue_(blue) {}

    void processWithEmbed(bool, bool, bool, bool) override {
        ++draws;
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(red_, green_, blue_, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    int draws = 0;

private:
    float red_, green_, blue_;
};
