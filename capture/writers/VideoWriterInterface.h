#pragma once

#include "platform/foundation/Geometry.h"

// What the GL view's render pass and the sources ask of the movie writer, which owns the recording
// framebuffer. A recording pass draws into it upside down; recordFrame copies the picture into a
// pixel buffer of the writer's pool and appends it to the movie.
class VideoWriterInterface {
public:
    virtual ~VideoWriterInterface() = default;

    // Frames are being appended (the recording has started and is not finishing).
    virtual bool recordingFrames() const = 0;
    virtual bool paused() const = 0;
    virtual bool isStarting() const = 0;
    virtual bool isRecording() const = 0;
    // Binds the recording framebuffer and sets the viewport to the movie size.
    virtual void setVideoFb() = 0;
    // The movie size in pixels.
    virtual platform::Size size() const = 0;
    // The colour texture of the recording framebuffer.
    virtual unsigned texture() const = 0;
    virtual void recordFrame() = 0;
};
