/*
 * Fills the current viewport with one colour, then puts the earlier clear colour back.
 */
#include "ClearColorBackground.h"

#include <GLES2/gl2.h>

void ClearColorBackground::draw() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    // glClear takes no notice of the viewport; the scissor box confines it to that area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(colour_.red, colour_.green, colour_.blue, colour_.alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}
