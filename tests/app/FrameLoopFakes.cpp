/*
 * Implements the offscreen GL target, the recording of pictures and the builders for frames and
 * touches that the frame loop tests use. FakePictureWriter makes a FakeTarget in createFb and
 * binds it so that drawing lands there; finishPicture then copies the pixels out for the test to
 * compare. A FakeTarget needs a current GL context from its construction to its destruction.
 */
#include "tests/app/FrameLoopFakes.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"

#include <cstdio>

FakeTarget::FakeTarget(int width, int height) : width_(width), height_(height) {
    // Newly made textures go to unit 1, as the writers do; unit 0 holds the source picture.
    glActiveTexture(GL_TEXTURE1);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The null pointer reserves storage without filling it, so the content is undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks, so it would sample
    // as black without this line. OpenGL ES 2 also demands the clamping below for sizes that are
    // no power of two, such as 48.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glActiveTexture(GL_TEXTURE0);
}

FakeTarget::~FakeTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void FakeTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> FakeTarget::readPixels() const {
    GLint previous = 0;
    // The current binding is put back at the end, so reading in the middle of a pass does not
    // redirect the drawing that follows.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The cast comes first so that the product is computed in size_t. A target of 64 x 48 takes
    // 12288 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

void FakePictureWriter::createFb(bool, bool) {
    ++createCount;
    target_ = std::make_unique<FakeTarget>(width_, height_);
    // The constructor leaves the framebuffer bound but does not touch the viewport, which bind
    // sets to the size of the target.
    target_->bind();
}

void FakePictureWriter::finishPicture() {
    ++finishCount;
    finishedPixels = target_->readPixels();
}

std::string RecordingScene::point(platform::Point p) {
    char text[64];
    // %g drops trailing zeros, so a point (10, 40) becomes "10,40" and expected strings need no
    // decimals.
    std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
    return text;
}

void TestSource::setPicture(std::vector<std::uint8_t> rgba, int width, int height, int rowSkip) {
    // The bytes move into the member first, because setSourceData gets a raw pointer and the
    // parameter ends with this call.
    pixels = std::move(rgba);
    setSourceData(pixels.data(), width, height, rowSkip);
}

std::shared_ptr<platform::SampleBuffer> quadrantFrame(int width, int height) {
    auto buffer = platform::PixelBuffer::create(platform::PixelFormat::BGRA, width, height, 8);
    for (int y = 0; y < height; ++y) {
        // Rows are found through bytesPerRow, since alignment can make them longer than width * 4.
        std::uint8_t* row = buffer->baseAddress(0) + y * buffer->bytesPerRow(0);
        for (int x = 0; x < width; ++x) {
            // With an odd size the extra column or row goes to the right or the bottom: for width
            // 5, columns 0 and 1 are left and 2 to 4 are right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            // B, G, R, A
            std::uint8_t r = 0, g = 0, b = 0;
            if (!bottom && !right) r = 255;
            else if (!bottom) g = 255;
            else if (!right) b = 255;
            else r = g = b = 255;
            row[x * 4 + 0] = b;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = r;
            row[x * 4 + 3] = 255;
        }
    }
    return platform::SampleBuffer::video(buffer, platform::MediaTime::make(0, 600));
}

// The phase keeps its default value; a caller that needs a certain one sets it on the result.
platform::Touch touchAt(std::uintptr_t identity, float x, float y, float previousX, float previousY, int tapCount) {
    platform::Touch touch;
    touch.identity = identity;
    touch.location = {x, y};
    touch.previousLocation = {previousX, previousY};
    touch.tapCount = tapCount;
    return touch;
}
