/*
 * Draws ImGui's finished draw data with GLES2. setUp builds the program, the buffers and the font
 * texture once, and must succeed before render draws anything. For each frame render sets the
 * common GL state, then uploads one list at a time into the same two buffers and draws its
 * commands with their own clip, texture and first vertex. All of this needs the GL context
 * current.
 */
#include "platform/ui/DrawListRenderer.h"

#include <GLES2/gl2.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gl/GLProgram.h"
#include "platform/gl/RGBATexture.h"
#include "platform/gl/SavedGLState.h"

namespace platform {

namespace {

// GLES2 draws with 16-bit indices at most (without an extension); ImGui keeps within them by
// starting a list's vertices afresh at a command's VtxOffset, which every command here honours.
static_assert(sizeof(ImDrawIdx) == 2, "GLES2 draws ImGui's lists with 16-bit indices");

const char* const vertexSource = R"(#version 100
uniform mat4 projection;
attribute vec2 position;
attribute vec2 uv;
attribute vec4 colour;
varying vec2 v_uv;
varying vec4 v_colour;
void main() {
    v_uv = uv;
    v_colour = colour;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* const fragmentSource = R"(#version 100
precision highp float;
uniform sampler2D s_texture;
varying vec2 v_uv;
varying vec4 v_colour;
void main() {
    gl_FragColor = v_colour * texture2D(s_texture, v_uv);
}
)";

// Grows the bound buffer only when a list needs more than it holds; each frame then rewrites
// the front of it.
void upload(GLenum target, long bytes, const void* data, long& capacity) {
    // With room for 4000 bytes, a list of 6000 reallocates the buffer to 6000, and a later one of
    // 5000 just rewrites its front. The allocation carries no data, so the copy below is needed in
    // both cases.
    if (capacity < bytes) {
        capacity = bytes;
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// ImGui's y runs down from the top of the display; the projection turns it up for GL.
void orthographic(const ImDrawData& data, GLfloat matrix[16]) {
    const float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column, as GL reads it. For an 800 × 600 display at the origin, (0, 0) maps
    // to (-1, 1) and (800, 600) to (1, -1).
    const GLfloat columns[16] = {
        2.0f / (right - left), 0, 0, 0,
        0, 2.0f / (top - bottom), 0, 0,
        0, 0, -1, 0,
        (right + left) / (left - right), (top + bottom) / (bottom - top), 0, 1,
    };
    for (int i = 0; i < 16; ++i) matrix[i] = columns[i];
}

// Undoes the cast made when setUp gave the font texture's name to ImGui.
GLuint textureName(const ImDrawCmd& command) { return GLuint(std::intptr_t(command.GetTexID())); }

} // namespace

DrawListRenderer::~DrawListRenderer() {
    if (program_) glDeleteProgram(program_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    // GL ignores a zero name in this list, so one test covers both buffers.
    if (vertexBuffer_ || indexBuffer_) glDeleteBuffers(2, buffers);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

void DrawListRenderer::abandon() {
    // Forgets the names without any GL call, so the destructor then finds nothing to delete.
    program_ = vertexBuffer_ = indexBuffer_ = fontTexture_ = 0;
}

bool DrawListRenderer::setUp(ImGuiIO& io) {
    if (program_) return true;
    std::string error;
    const GLuint program = compileProgram(vertexSource, fragmentSource, error);
    if (!program) {
        std::fprintf(stderr, "DrawListRenderer: %s\n", error.c_str());
        return false;
    }
    const GLint position = glGetAttribLocation(program, "position"), uv = glGetAttribLocation(program, "uv"),
                colour = glGetAttribLocation(program, "colour");
    // GL answers -1 for an attribute the linked program does not have; this is checked before the
    // casts to unsigned below, which would turn it into a huge index.
    if (position < 0 || uv < 0 || colour < 0) {
        std::fprintf(stderr, "DrawListRenderer: the program lost a vertex attribute\n");
        glDeleteProgram(program);
        return false;
    }
    // Stored only after the checks: a failed attempt leaves it zero, which keeps render from
    // drawing and lets setUp try again.
    program_ = program;
    attributes_ = {GLuint(position), GLuint(uv), GLuint(colour)};
    projectionUniform_ = glGetUniformLocation(program, "projection");
    textureUniform_ = glGetUniformLocation(program, "s_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixels belong to the font atlas and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
        std::fprintf(stderr, "DrawListRenderer: the %d × %d font atlas is larger than GL allows; text is not drawn\n",
                     width, height);
    fontTexture_ = makeRGBATexture(width, height, pixels);
    // Commands that draw with the font atlas carry this value, and textureName turns it back into
    // the GL name.
    io.Fonts->SetTexID(ImTextureID(std::intptr_t(fontTexture_)));
    io.BackendRendererName = "vantor-gles2";
    // Tells ImGui it may use vertex offsets, which lets one list hold more vertices than a 16-bit
    // index can reach.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void DrawListRenderer::render(const ImDrawData& data) {
    const int framebufferWidth = int(data.DisplaySize.x * data.FramebufferScale.x);
    const int framebufferHeight = int(data.DisplaySize.y * data.FramebufferScale.y);
    // A minimised window can have a size of zero, which leaves nothing to draw.
    if (!program_ || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    // Taken before setUpFrame, which changes the blending, the program, the buffers and the
    // attributes.
    SavedGLState saved{attributes_.position, attributes_.uv, attributes_.colour};
    setUpFrame(data, framebufferWidth, framebufferHeight);

    // Clip rectangles are in display points from the display's top-left; GL's scissor counts
    // pixels from the bottom.
    const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list overwrites the one before it, so its commands have to be drawn before the next
        // upload.
        upload(GL_ARRAY_BUFFER, long(list.VtxBuffer.Size) * long(sizeof(ImDrawVert)), list.VtxBuffer.Data,
               vertexCapacity_);
        upload(GL_ELEMENT_ARRAY_BUFFER, long(list.IdxBuffer.Size) * long(sizeof(ImDrawIdx)), list.IdxBuffer.Data,
               indexCapacity_);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // This is a marker value and not a real function, so it must be caught before the
            // general callback test would call it.
            if (command.UserCallback == ImDrawCallback_ResetRenderState) {
                setUpFrame(data, framebufferWidth, framebufferHeight);
                continue;
            }
            if (command.UserCallback) {
                command.UserCallback(&list, &command);
                continue;
            }
            const ImVec2 clipMin((command.ClipRect.x - origin.x) * scale.x, (command.ClipRect.y - origin.y) * scale.y);
            const ImVec2 clipMax((command.ClipRect.z - origin.x) * scale.x, (command.ClipRect.w - origin.y) * scale.y);
            // An empty clip shows nothing, and GL rejects a negative scissor size.
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
            // With scale 2, the origin at 0 and a framebuffer 1200 high, the clip (10, 20) to
            // (110, 70) becomes pixels (20, 40) to (220, 140). Its bottom edge is 1200 - 140 =
            // 1060 up, so the scissor is 200 × 100 at (20, 1060).
            glScissor(int(clipMin.x), int(framebufferHeight - clipMax.y), int(clipMax.x - clipMin.x),
                      int(clipMax.y - clipMin.y));
            glBindTexture(GL_TEXTURE_2D, textureName(command));
            pointAttributesAt(command.VtxOffset);
            // With an index buffer bound, the last argument is a byte offset into it: index 300
            // lies at byte 600.
            glDrawElements(GL_TRIANGLES, GLsizei(command.ElemCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(std::uintptr_t(command.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
}

void DrawListRenderer::setUpFrame(const ImDrawData& data, int framebufferWidth, int framebufferHeight) const {
    // Straight alpha over what is there; the alpha channel composes the same way, so an opaque
    // picture underneath stays opaque.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE for the source: 0.5 over an opaque 1 gives 0.5 + 0.5 = 1, where the
    // colour's factor would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // Left on for the whole frame; render sets the rectangle for each command.
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    GLfloat projection[16];
    orthographic(data, projection);
    glUseProgram(program_);
    glUniform1i(textureUniform_, 0);
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(attributes_.position);
    glEnableVertexAttribArray(attributes_.uv);
    glEnableVertexAttribArray(attributes_.colour);
}

// GLES2 has no base vertex for indexed drawing, so a command's first vertex is where the
// attributes start reading.
void DrawListRenderer::pointAttributesAt(unsigned firstVertex) const {
    // With ImDrawVert's default 20 bytes, first vertex 100 starts at byte 2000, its uv at 2008 and
    // its colour at 2016, so index 0 reads vertex 100. These are offsets into the bound vertex
    // buffer, which must be bound before this call.
    const std::uintptr_t base = std::uintptr_t(firstVertex) * sizeof(ImDrawVert);
    auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    const GLsizei stride = sizeof(ImDrawVert);
    glVertexAttribPointer(attributes_.position, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(attributes_.uv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    // GL_TRUE scales the colour bytes from 0–255 to 0–1, as the shader multiplies them with the
    // texture.
    glVertexAttribPointer(attributes_.colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

} // namespace platform
