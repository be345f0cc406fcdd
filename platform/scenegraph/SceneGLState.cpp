/*
 * Caches the enabled vertex arrays and the blend function in one process-wide record and issues GL
 * calls for the differences. Each half of the record has its own known flag; while a flag is
 * false, the stored values are not trusted and the next request sets that state in full.
 */
#include "platform/scenegraph/SceneGLState.h"

#include <GLES2/gl2.h>

namespace platform {
namespace {

constexpr unsigned allAttributes = SceneGLState::position | SceneGLState::color | SceneGLState::texCoord;

struct Record {
    bool known = false;
    unsigned attributes = 0;
    bool blendKnown = false;
    unsigned blendSource = 0;
    unsigned blendDestination = 0;
};

Record& record()
{
    static Record state;
    return state;
}

} // namespace

void SceneGLState::enableVertexAttribs(unsigned mask)
{
    Record& state = record();
    mask &= allAttributes;
    for (unsigned index = 0; index < 3; ++index) {
        const unsigned bit = 1u << index;
        const bool wanted = (mask & bit) != 0;
        // With position and color recorded (3) and position and texCoord wanted (5), index 0 is
        // skipped, 1 is disabled and 2 is enabled.
        if (state.known && wanted == ((state.attributes & bit) != 0))
            continue;
        if (wanted)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
    state.attributes = mask;
    state.known = true;
}

void SceneGLState::resetVertexAttribs()
{
    Record& state = record();
    const unsigned enabled = state.known ? state.attributes : allAttributes;
    for (unsigned index = 0; index < 3; ++index)
        if ((enabled & (1u << index)) != 0)
            glDisableVertexAttribArray(index);
    state.attributes = 0;
    state.known = true;
}

void SceneGLState::blendFunc(unsigned source, unsigned destination)
{
    Record& state = record();
    // Sent on every call, because the record holds only the blend factors and not whether blending
    // is on.
    glEnable(GL_BLEND);
    if (state.blendKnown && state.blendSource == source && state.blendDestination == destination)
        return;
    glBlendFunc(source, destination);
    state.blendKnown = true;
    state.blendSource = source;
    state.blendDestination = destination;
}

void SceneGLState::forget()
{
    record().known = false;
    record().blendKnown = false;
}

// A forgotten record reads as 0, whatever GL really has enabled.
unsigned SceneGLState::enabledVertexAttribs() { return record().known ? record().attributes : 0; }

} // namespace platform
