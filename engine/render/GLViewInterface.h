#pragma once

#include <memory>

#include "engine/render/EAGLView.h"
#include "platform/foundation/Geometry.h"

namespace platform {
struct Image;
}

// The GL view as the sources, the writers and the effects see it: the drawable view whose context
// they draw with, and the render pass it runs for them. A source calls startFrameForPicture,
// drawFrame and presentFrame on "SourceHandler.dispatchQueue" with the GL lock held; the picture
// writer answers pictureWritten or pictureNotWritten on the main thread. The application's view
// implements it and publishes itself as theView.
class GLViewInterface : public EAGLView {
public:
    // The published view; none until the application's view is set up. Thread-safe.
    static std::shared_ptr<GLViewInterface> theView();
    static void publish(const std::weak_ptr<GLViewInterface>& view);

    // --- the render pass
    virtual bool shouldSkipFrameWhenRecording() const = 0;
    // Begins a pass; false refuses it and the caller must not draw or present.
    virtual bool startFrameForPicture(bool forPicture) = 0;
    virtual void drawFrame() = 0;
    virtual void presentFrame() = 0;
    // False while a picture is under way that camera frames must not disturb (a still is awaited,
    // or the picture is being drawn or written).
    virtual bool readyForFrame() const = 0;
    // Whether the scene shown reads the source's pixels, so that a source keeps a CPU copy.
    virtual bool sceneNeedsSourceData() const = 0;

    // --- pictures
    // Back to idle from any state, when a still never arrives or the picture cannot be made.
    virtual void pictureFailed() = 0;
    virtual void pictureWritten(std::shared_ptr<platform::Image> picture) = 0;
    virtual void pictureNotWritten() = 0;

    // --- geometry, in points
    // `size` cut to the aspect ratio the pictures are made at.
    virtual platform::Size sizeWithCorrectAspect(platform::Size size, bool background) const = 0;
    // Where touches reach the effect (origin top left).
    virtual platform::Rect effectRectForTouches() const = 0;
};
