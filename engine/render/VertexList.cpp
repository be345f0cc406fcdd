/*
 * Keeps vertices in one malloc block that grows by doubling, so that it can go to GL as a single
 * array. `count` is in vertices but `capacity` is in floats, and each comparison between them has
 * to multiply by `components`. Growing may move the block, so a pointer taken from `data` is good
 * only until the next vertexListAdd. After a failed allocation or a free the list is still usable,
 * because adding starts new storage when the capacity is 0.
 */
#include "engine/render/VertexList.h"

#include <climits>
#include <cstdlib>

VertexList::~VertexList() { vertexListFree(*this); }

void vertexListInit(VertexList& list, int components) {
    // Releases the storage of an earlier use, so the list must have been constructed before:
    // `data` is either null or a block from malloc.
    vertexListFree(list);
    // Any value other than 3 is taken as 2.
    list.components = components == 3 ? 3 : 2;
    list.offset[0] = list.offset[1] = list.offset[2] = 0;
    list.data = static_cast<float*>(std::malloc(sizeof(float) * 4 * static_cast<std::size_t>(list.components)));
    // A failed allocation leaves capacity 0, and the first vertexListAdd then tries again.
    list.capacity = list.data ? 4 * list.components : 0;
}

bool vertexListAdd(VertexList& list, float x, float y, float z) {
    // With 2 components the first block holds 8 floats. The fifth vertex finds 8 <= 2 * 4 and
    // grows the block to 16 floats, room for 8 vertices.
    if (list.capacity <= list.components * list.count) {
        // Doubling beyond this would overflow int; the list stays as it is and the vertex is
        // refused.
        if (list.capacity > INT_MAX / 2) return false;
        const int grown = list.capacity > 0 ? 2 * list.capacity : 4 * list.components;
        // Goes to a separate variable because a failed realloc returns null but leaves the old
        // block alive; assigning it straight to list.data would lose the stored vertices. With
        // null data, realloc works like malloc.
        void* data = std::realloc(list.data, sizeof(float) * static_cast<std::size_t>(grown));
        if (!data) return false;
        list.data = static_cast<float*>(data);
        list.capacity = grown;
    }
    // Widened before the multiplication, so the float index is not computed in int.
    float* vertex = list.data + static_cast<std::ptrdiff_t>(list.components) * list.count;
    vertex[0] = x + list.offset[0];
    vertex[1] = y + list.offset[1];
    if (list.components == 3) vertex[2] = z + list.offset[2];
    ++list.count;
    return true;
}

void vertexListSetOffset(VertexList& list, float x, float y, float z) {
    list.offset[0] = x;
    list.offset[1] = y;
    list.offset[2] = z;
}

// Can be called repeatedly, since free accepts null. `components` and `offset` are kept, so
// vertices added afterwards have the same layout and shift until vertexListInit resets them.
void vertexListFree(VertexList& list) {
    std::free(list.data);
    list.data = nullptr;
    list.count = 0;
    list.capacity = 0;
}
