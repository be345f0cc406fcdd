/*
 * Draws triangles straight from a vector in memory, with no buffer object, and counts the draws
 * issued. The count goes up only after a draw is submitted, so an empty vector changes neither it
 * nor any GL state.
 */
#include "platform/scenegraph/SceneVertex.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {
namespace {

std::uint64_t drawCalls = 0;

} // namespace

void sceneDrawTriangles(const std::vector<SceneVertex>& vertices, const SceneTexture& texture, unsigned attributes)
{
    if (vertices.empty())
        return;
    texture.bind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    SceneGLState::enableVertexAttribs(attributes);
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    // With 4-byte floats a vertex takes 20 bytes: position at 0, colour at 8, texture coordinate
    // at 12.
    constexpr GLsizei stride = sizeof(SceneVertex);
    glVertexAttribPointer(SceneGLState::positionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(SceneVertex, x));
    // GL_TRUE scales the bytes, so 255 arrives in the shader as 1.0.
    if ((attributes & SceneGLState::color) != 0)
        glVertexAttribPointer(SceneGLState::colorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(SceneVertex, r));
    glVertexAttribPointer(SceneGLState::texCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(SceneVertex, u));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls;
}

std::uint64_t sceneDrawCallCount() { return drawCalls; }

} // namespace platform
