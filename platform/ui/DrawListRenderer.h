#pragma once

struct ImDrawData;
struct ImGuiIO;

namespace platform {

// Draws Dear ImGui's draw lists with GLES2 into the bound framebuffer: one program that tints each
// command's texture with its vertex colours, blended over what is there, cut to the command's clip
// rectangle. Texture ids are GL texture names; the font atlas becomes a texture of its own. The GL
// state it changes is put back after every frame, so it can draw over another view's picture.
// Needs the GL lock; delete it with the same context current (or abandon it first).
class DrawListRenderer {
public:
    DrawListRenderer() = default;
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Builds the program and the buffers, uploads io's font atlas and tells io what this renderer
    // can do. False, with the reason on stderr, when GL refuses the program.
    bool setUp(ImGuiIO& io);
    // Draws a rendered frame at data's framebuffer scale. Nothing before setUp succeeds.
    void render(const ImDrawData& data);
    // Forgets the GL objects without deleting them, for when their context is gone.
    void abandon();

private:
    struct Attributes {
        unsigned position = 0, uv = 0, colour = 0;
    };
    void setUpFrame(const ImDrawData& data, int framebufferWidth, int framebufferHeight) const;
    void pointAttributesAt(unsigned firstVertex) const;

    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
    int projectionUniform_ = -1, textureUniform_ = -1;
    Attributes attributes_;
    long vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes the buffers hold
};

} // namespace platform
