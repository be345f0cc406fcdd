/*
 * Clamps a requested point size or line width to the range the GL driver reports, queried afresh
 * on each call.
 */
#include "effects/games/plain/DriverRanges.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace {

float clampedTo(GLenum range, float value) {
    GLfloat limits[2] = {1, 1};
    glGetFloatv(range, limits);
    // std::clamp needs ordered bounds, so a reversed or non-positive range yields 1.
    if (!(limits[1] >= limits[0]) || limits[1] <= 0) return 1;
    return std::clamp(value, limits[0], limits[1]);
}

} // namespace

float clampedPointSize(float size) { return clampedTo(GL_ALIASED_POINT_SIZE_RANGE, size); }

void setClampedLineWidth(float width) { glLineWidth(clampedTo(GL_ALIASED_LINE_WIDTH_RANGE, width)); }
