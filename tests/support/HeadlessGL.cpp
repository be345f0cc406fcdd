/*
 * Gives rendering tests a shared GL context in a known state, and targets to draw into and read
 * back. SetUp takes the GL lock and resets the state; TearDown checks for errors, resets again and
 * releases the lock, so the GL calls of a test and the life of its RenderTargets belong between
 * the two. The pixel checks all go through HeadlessGLTest::readPixels, which reads whichever
 * framebuffer is bound. RenderTarget::readPixels binds its own framebuffer for that and then puts
 * the former one back.
 */
#include "tests/support/HeadlessGL.h"

#include <cstdlib>
#include <string>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/RGBATexture.h"

namespace {

// Left bound, as tests that draw with it next expect.
GLuint makeTexture(int width, int height, const void* pixels) {
    const GLuint texture = platform::makeRGBATexture(width, height, pixels);
    glBindTexture(GL_TEXTURE_2D, texture);
    return texture;
}

// What one test may leave behind that would change the next one's drawing.
void resetState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // 4 is GL's default for both alignments; readPixels leaves the pack alignment at 1.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // An array left enabled would hide a constant attribute such as PlainColor's colour.
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) glDisableVertexAttribArray(GLuint(i));
    // Each call returns and clears one recorded error, so it is repeated until none is left.
    // Otherwise an old error would be blamed on the next test.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace

// The texture starts with undefined contents, so a test has to clear or draw before it reads. The
// new framebuffer stays bound, replacing the one bound before.
RenderTarget::RenderTarget(int width, int height, bool depth) : width_(width), height_(height) {
    texture_ = makeTexture(width, height, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // A non-fatal check, since a constructor cannot return early as ASSERT does; the test goes on
    // with the incomplete framebuffer and is marked failed.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE))
        << "RenderTarget: the " << width << " x " << height << " framebuffer is incomplete";
    glViewport(0, 0, width, height);
}

// Needs the context current, so a target must be gone before TearDown releases the lock. Deleting
// the framebuffer while it is bound puts the binding back to 0.
RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &texture_);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    GLint previous = 0;
    // Saved so that a test can look into one target while it is drawing into another. The viewport
    // is not touched, as reading does not depend on it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::vector<std::uint8_t> pixels = HeadlessGLTest::readPixels(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

const std::shared_ptr<platform::GLContext>& HeadlessGLTest::sharedContext() {
    // Never destroyed: EGL and Mesa tear themselves down at exit, and a context
    // destroyed after that point crashes.
    static const auto* context =
        new std::shared_ptr<platform::GLContext>(platform::GLContext::create(platform::GLContext::Backend::Headless));
    return *context;
}

void HeadlessGLTest::SetUp() {
    // Without a context this returns before the lock is taken. GoogleTest still calls TearDown,
    // which knows the case by the empty lock_.
    ASSERT_NE(sharedContext(), nullptr) << "HeadlessGLTest: no headless EGL context (is Mesa installed?)";
    // The lock comes first because resetState already makes GL calls.
    lock_.emplace(context());
    resetState();
}

void HeadlessGLTest::TearDown() {
    if (!lock_) {
        return;
    }
    // Reads one error for the message; resetState drains any others.
    GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "HeadlessGLTest: the test left GL error 0x" << std::hex << error;
    resetState();
    // Released last, after the final GL call.
    lock_.reset();
}

std::vector<std::uint8_t> HeadlessGLTest::readPixels(int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Rows must come without padding to fit the vector. Three RGBA pixels take 12 bytes, which an
    // alignment of 8 left by a test would stretch to 16, writing past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba HeadlessGLTest::pixelAt(int x, int y) {
    std::vector<std::uint8_t> pixel = readPixels(x, y, 1, 1);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void HeadlessGLTest::expectPixelNear(int x, int y, Rgba expected, int tolerance) {
    Rgba actual = pixelAt(x, y);
    // The channels are ints, so the differences can be negative without wrapping. The tolerance is
    // inclusive: with 2, an expected 255 accepts 253 but not 252.
    bool near = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    EXPECT_TRUE(near) << "pixel (" << x << ", " << y << ") is (" << actual.r << ", " << actual.g << ", " << actual.b
                      << ", " << actual.a << "), expected (" << expected.r << ", " << expected.g << ", "
                      << expected.b << ", " << expected.a << ") within " << tolerance;
}

GLuint HeadlessGLTest::compileProgram(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    const GLuint program = platform::compileProgram(vertexSource, fragmentSource, error);
    if (!program) ADD_FAILURE() << error;
    return program;
}

void HeadlessGLTest::drawFullScreenQuad(GLuint program) {
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat tcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glUseProgram(program);
    // With a buffer bound, the array pointers below would be taken as offsets into it instead of
    // addresses in memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLint position = glGetAttribLocation(program, "position");
    GLint tcoord = glGetAttribLocation(program, "tcoord");
    // The location is -1 when the program has no such active attribute, for example a shader that
    // uses no texture coordinates; that array is then left out.
    if (position >= 0) {
        glEnableVertexAttribArray(GLuint(position));
        glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    }
    if (tcoord >= 0) {
        glEnableVertexAttribArray(GLuint(tcoord));
        glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Switched off again so that a later draw can use a constant value for the same attribute.
    if (position >= 0) {
        glDisableVertexAttribArray(GLuint(position));
    }
    if (tcoord >= 0) {
        glDisableVertexAttribArray(GLuint(tcoord));
    }
}

GLuint HeadlessGLTest::createTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // An empty vector's data() need not be null, so null is passed explicitly to ask for a texture
    // without contents.
    return makeTexture(width, height, rgba.empty() ? nullptr : rgba.data());
}

std::vector<std::uint8_t> HeadlessGLTest::solidPixels(int width, int height, Rgba colour) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        // The casts keep only the low eight bits, so channels have to lie in 0 to 255; 256 would
        // become 0.
        pixels.insert(pixels.end(), {std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b),
                                     std::uint8_t(colour.a)});
    }
    return pixels;
}
