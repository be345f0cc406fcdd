#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

class GLViewInterface;

// What the GL view's render pass asks of the picture writer, which owns the picture framebuffer.
// The writer makes the framebuffer, the pass draws into it upside down (row 0 at the top of the
// picture in memory), and finishPicture turns the pixels into the saved picture, later answering
// the view's pictureWritten on the main thread.
class PictureWriterInterface {
public:
    virtual ~PictureWriterInterface() = default;

    virtual bool fbCreated() const = 0;
    // Binds the existing picture framebuffer and sets the viewport to it.
    virtual void useFb() = 0;
    // Pixel size of the picture framebuffer.
    virtual platform::Size size() const = 0;
    // Makes and binds the picture framebuffer: for a camera still at the still size, else at the
    // size the screen picture is made at.
    virtual void createFb(bool still, bool depth) = 0;
    virtual void finishPicture() = 0;

    virtual void setHighResolution(bool highResolution) = 0;
    virtual void setNeedsShutterSound(bool needsShutterSound) = 0;
    virtual void setView(const std::weak_ptr<GLViewInterface>& view) = 0;
};
