#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class SceneShaderProgram;
class SceneTexture;

// One vertex of the framework's triangles: position, colour, texture coordinate.
struct SceneVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Draws the vertices as triangles through `program` (already in use, its uniforms set) with
// `texture` on unit 1, enabling the vertex arrays in `attributes` (SceneGLState bits). The arrays
// are read from memory, so any buffer object foreign drawing left bound is unbound first.
void sceneDrawTriangles(const std::vector<SceneVertex>& vertices, const SceneTexture& texture, unsigned attributes);

// How many draws the framework has issued; for tests that count a batch's draws.
std::uint64_t sceneDrawCallCount();

} // namespace platform
