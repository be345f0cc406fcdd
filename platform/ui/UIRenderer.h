#pragma once

#include <memory>
#include <mutex>

namespace platform {

class DrawableLayer;
class GLContext;
struct UISnapshot;

// Draws user-interface snapshots with Dear ImGui over the window, just before the swap. The main
// thread hands in snapshots (submit); the render thread draws the latest one from the drawable
// layer's overlay hook, under the GL lock. Pictures are uploaded to textures the first time they
// are drawn and released once no snapshot holds them. Text is drawn in its font at the pixel size
// it reaches the window at, from textures of its own that are released once no longer drawn.
class UIRenderer : public std::enable_shared_from_this<UIRenderer> {
public:
    // GL objects are made on first draw, in `context`.
    explicit UIRenderer(std::shared_ptr<GLContext> context);
    ~UIRenderer();  // takes the GL lock (when the context still exists) to release its objects
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Thread-safe.
    void submit(std::shared_ptr<const UISnapshot> snapshot);
    std::shared_ptr<const UISnapshot> latest() const;

    // Draws the latest snapshot over the layer on every present (the window backend only).
    void attach(DrawableLayer& layer);
    // Draws into the bound framebuffer, `pixelWidth` × `pixelHeight`, scaling the snapshot's
    // points to fill it. Needs the GL lock. False when ImGui could not be set up.
    bool draw(const UISnapshot& snapshot, int pixelWidth, int pixelHeight);
    // Draws the latest snapshot into the bound framebuffer at the viewport's size.
    bool drawLatest();

    // Number of picture textures and of text textures held (tests).
    std::size_t textureCount() const;
    std::size_t textTextureCount() const;

private:
    struct State;
    bool setUp();

    std::weak_ptr<GLContext> context_;
    mutable std::mutex mutex_;
    std::shared_ptr<const UISnapshot> latest_;
    std::unique_ptr<State> state_;
};

} // namespace platform
