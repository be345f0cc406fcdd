#pragma once

// A growable array of 2- or 3-component float vertices for meshes whose size is known only while
// they are built (the circles lattice, gears). It is handed to GL as a tightly packed float
// attribute array of `components` per vertex, drawn with `count` vertices.
//
//   VertexList positions;
//   vertexListInit(positions, 2);
//   vertexListSetOffset(positions, x, y, 0);   // added to every vertex appended from now on
//   vertexListAdd(positions, 1, 2, 0);
//   ... glVertexAttribPointer(..., 2, GL_FLOAT, GL_FALSE, 0, positions.data) ...
//   vertexListFree(positions);
//
// The storage starts with room for 4 vertices and doubles when full, so appending is amortised
// constant time. When memory runs out the list keeps what it holds and drops the new vertex
// (vertexListAdd answers false). A list frees its storage when it goes out of scope, so an early
// return leaks nothing; vertexListFree before that is harmless.
struct VertexList {
    float* data = nullptr;
    int count = 0;      // vertices stored
    int capacity = 0;   // floats allocated
    int components = 2; // 2 (x, y) or 3 (x, y, z)
    float offset[3] = {0, 0, 0};

    VertexList() = default;
    ~VertexList();
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;
};

// Empties the list and gives it fresh storage for four vertices of `components` (2 or 3) floats.
void vertexListInit(VertexList& list, int components);
// Appends (x, y) or (x, y, z) plus the offset; z is ignored by a 2-component list.
bool vertexListAdd(VertexList& list, float x, float y, float z);
// Vertices already stored keep their values.
void vertexListSetOffset(VertexList& list, float x, float y, float z);
// Releases the storage; the list is then empty.
void vertexListFree(VertexList& list);
