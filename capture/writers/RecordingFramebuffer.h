#pragma once

#include <memory>

namespace platform {
class GLContext;
class VideoFrame;
}

// The framebuffer recorded passes draw into: an RGBA texture of the movie size (nearest filtering,
// clamped) with a 16-bit depth buffer. The pass draws it upside down in GL terms, so reading it back
// from the bottom row up gives the picture's rows top first, as a movie frame stores them.
//
// Every call needs the GL lock of the context it was created with.
class RecordingFramebuffer {
public:
    // nullptr when the framebuffer is incomplete (its objects are deleted again).
    static std::unique_ptr<RecordingFramebuffer> create(int width, int height,
                                                        std::shared_ptr<platform::GLContext> context);
    ~RecordingFramebuffer();
    RecordingFramebuffer(const RecordingFramebuffer&) = delete;
    RecordingFramebuffer& operator=(const RecordingFramebuffer&) = delete;

    // Binds the framebuffer and sets the viewport to the whole movie.
    void bind() const;
    // Copies the picture into an RGBA frame of the same size; the framebuffer binding is kept. False
    // when the sizes differ or GL reports an error.
    bool readInto(platform::VideoFrame& frame) const;

    unsigned texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::shared_ptr<platform::GLContext>& context() const { return context_; }

private:
    RecordingFramebuffer(int width, int height, std::shared_ptr<platform::GLContext> context);
    void deleteObjects();

    int width_;
    int height_;
    std::shared_ptr<platform::GLContext> context_;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    unsigned depthRenderbuffer_ = 0;
};
