#include "engine/render/VertexAttribTable.h"

#include <GLES2/gl2.h>

#include <array>
#include <atomic>

namespace {

// Written by render passes and by the main thread's touch handlers under the GL lock; atomics keep
// a reader outside the lock well defined.
std::array<std::atomic<bool>, trackedVertexAttribCount> enabledVertexAttribTable{};

bool isTracked(int index) { return index >= 0 && index < trackedVertexAttribCount; }

} // namespace

void enableVertexAttribArray(int index) {
    if (index < 0) return;
    if (isTracked(index)) enabledVertexAttribTable[index] = true;
    glEnableVertexAttribArray(static_cast<GLuint>(index));
}

void disableVertexAttribArray(int index) {
    if (index < 0) return;
    if (isTracked(index)) enabledVertexAttribTable[index] = false;
    glDisableVertexAttribArray(static_cast<GLuint>(index));
}

void disableAllVertexAttribArrays() {
    for (int index = 0; index < trackedVertexAttribCount; ++index) {
        if (enabledVertexAttribTable[index].exchange(false)) glDisableVertexAttribArray(static_cast<GLuint>(index));
    }
}

bool isVertexAttribArrayRecorded(int index) { return isTracked(index) && enabledVertexAttribTable[index]; }
