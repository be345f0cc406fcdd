#pragma once

// Which vertex attribute arrays are enabled, so that every render pass can end with all of them
// disabled whatever the scene's drawing left behind. Indices 0 to 31 are tracked; a higher index is
// switched in GL without a record, a negative one is ignored. GL calls need the GL lock.
constexpr int trackedVertexAttribCount = 32;

void enableVertexAttribArray(int index);
void disableVertexAttribArray(int index);
void disableAllVertexAttribArrays();
// Whether the table records the array at `index` as enabled (false outside 0 to 31).
bool isVertexAttribArrayRecorded(int index);
