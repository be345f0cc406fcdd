/*
 * Uploads planes of a pixel buffer through the texture cache, draws each texture to an offscreen
 * target and compares chosen pixels with the values written into the buffer. The fixture owns the
 * shader program and the cache, and gtest builds a new fixture for each test, so no texture is
 * carried from one test to the next. Two further tests look only at texture names and null
 * results: when a released name is used again or deleted, and which requests are refused.
 */
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"

#include "tests/support/HeadlessGL.h"

#include <GLES2/gl2ext.h>

using namespace platform;

namespace {

const char* kVertex = R"(
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v;
void main() { v = tcoord; gl_Position = vec4(position, 0.0, 1.0); }
)";

const char* kFragment = R"(
precision mediump float;
uniform sampler2D plane;
varying vec2 v;
void main() { gl_FragColor = texture2D(plane, v); }
)";

// Every pixel's value derived from its position, so a wrong stride or row order shows.
void fillPlanes(PixelBuffer& buffer)
{
    // At the largest size filled here, 12x8, the values run from 20 to 20 + 66 + 77 = 163, so the
    // cast to a byte never wraps and the test can repeat the formula in plain ints.
    for (int y = 0; y < buffer.planeHeight(0); ++y)
        for (int x = 0; x < buffer.planeWidth(0); ++x)
            buffer.baseAddress(0)[y * buffer.bytesPerRow(0) + x] = std::uint8_t(20 + 6 * x + 11 * y);
    for (int y = 0; y < buffer.planeHeight(1); ++y)
        for (int x = 0; x < buffer.planeWidth(1); ++x) {
            // Two bytes per chroma sample, hence 2 * x. On the 6x4 plane the first byte peaks at
            // 40 + 65 + 9 = 114 and the second falls no lower than 200 - 45 - 51 = 104, again
            // without wrapping.
            buffer.baseAddress(1)[y * buffer.bytesPerRow(1) + 2 * x] = std::uint8_t(40 + 13 * x + 3 * y);
            buffer.baseAddress(1)[y * buffer.bytesPerRow(1) + 2 * x + 1] = std::uint8_t(200 - 9 * x - 17 * y);
        }
}

class VideoTextureCacheTest : public HeadlessGLTest {
protected:
    // Draws the texture 1:1 into a target of its size; buffer row y lands on GL row y.
    void drawPlane(const VideoTexture& texture, RenderTarget& target)
    {
        target.bind();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.name());
        // GL's default minifying filter needs mipmaps. Nearest sampling reads level 0 alone and,
        // as the draw is 1:1, gives each target pixel one unblended texel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glUseProgram(program_);
        // glUniform1i writes to the program in use, so it has to follow glUseProgram. The 0 is the
        // index of the unit made active above, not a texture name.
        glUniform1i(glGetUniformLocation(program_, "plane"), 0);
        drawFullScreenQuad(program_);
    }

    void SetUp() override
    {
        // The base comes first because compiling a shader needs its GL context; TearDown goes the
        // other way round for the same reason.
        HeadlessGLTest::SetUp();
        program_ = compileProgram(kVertex, kFragment);
    }
    void TearDown() override
    {
        glDeleteProgram(program_);
        HeadlessGLTest::TearDown();
    }

    GLuint program_ = 0;
    VideoTextureCache cache_;
};

} // namespace

TEST_F(VideoTextureCacheTest, TurnsNV12PlanesIntoLuminanceAndLuminanceAlphaTextures)
{
    // Paddings that a GL unpack alignment covers, and ones it cannot.
    for (int padding : {0, 3, 64}) {
        auto buffer = PixelBuffer::create(PixelFormat::NV12VideoRange, 12, 8, padding);
        fillPlanes(*buffer);
        buffer->lockBaseAddress();
        // Both textures are made while the buffer is locked but drawn after the unlock, so their
        // contents must not depend on the lock still being held.
        auto luma = cache_.createTextureFromImage(*buffer, GL_TEXTURE_2D, GL_LUMINANCE, 12, 8, GL_LUMINANCE,
                                                  GL_UNSIGNED_BYTE, 0);
        auto chroma = cache_.createTextureFromImage(*buffer, GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, 6, 4,
                                                    GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1);
        buffer->unlockBaseAddress();
        // ASSERT rather than EXPECT, because the lines below dereference both textures. The
        // padding is printed to tell which round failed.
        ASSERT_TRUE(luma && chroma) << padding;
        EXPECT_NE(luma->name(), chroma->name());

        RenderTarget lumaTarget(12, 8);
        drawPlane(*luma, lumaTarget);
        // (0, 0) reads correctly under any stride, so the points in the last row are the ones that
        // show a wrong one. Rows in reverse order show at (0, 0) too: it would read 20 + 77 = 97
        // instead of 20.
        for (auto [x, y] : {std::pair{0, 0}, {11, 0}, {5, 7}, {11, 7}}) {
            int value = 20 + 6 * x + 11 * y;
            expectPixelNear(x, y, {value, value, value, 255}, 1);
        }
        RenderTarget chromaTarget(6, 4);
        drawPlane(*chroma, chromaTarget);
        for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {2, 3}, {5, 3}}) {
            int cb = 40 + 13 * x + 3 * y, cr = 200 - 9 * x - 17 * y;
            // A luminance-alpha texel is sampled as (L, L, L, A), so the first byte of the pair
            // comes back in red, green and blue and the second in alpha.
            expectPixelNear(x, y, {cb, cb, cb, cr}, 1);
        }
    }
}

TEST_F(VideoTextureCacheTest, UploadsBGRAAsRGBA)
{
    auto buffer = PixelBuffer::create(PixelFormat::BGRA, 4, 2, 8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = buffer->baseAddress(0) + y * buffer->bytesPerRow(0) + 4 * x;
            p[0] = std::uint8_t(10 * x);       // blue
            p[1] = std::uint8_t(100 + 20 * y); // green
            p[2] = std::uint8_t(250 - 30 * x); // red
            p[3] = 255;
        }
    auto texture = cache_.createTextureFromImage(*buffer, GL_TEXTURE_2D, GL_RGBA, 4, 2, GL_BGRA_EXT,
                                                 GL_UNSIGNED_BYTE, 0);
    ASSERT_TRUE(texture);
    RenderTarget target(4, 2);
    drawPlane(*texture, target);
    expectPixelNear(0, 0, {250, 100, 0, 255}, 1);
    // At x = 3, y = 1 the bytes are blue 30, green 120, red 250 - 90 = 160. Without the channel
    // swap red and blue would trade places and this would read 30, 120, 160.
    expectPixelNear(3, 1, {160, 120, 30, 255}, 1);
}

TEST_F(VideoTextureCacheTest, ReusesReleasedNamesOfTheSameSizeAcrossOneFlush)
{
    auto buffer = PixelBuffer::create(PixelFormat::NV12VideoRange, 8, 8);
    // Plane 0 is asked for at full size with one channel, any other value gives plane 1 at half
    // size with two. The buffer is left unfilled since only names are compared.
    auto make = [&](int plane) {
        return plane == 0 ? cache_.createTextureFromImage(*buffer, GL_TEXTURE_2D, GL_LUMINANCE, 8, 8, GL_LUMINANCE,
                                                          GL_UNSIGNED_BYTE, 0)
                          : cache_.createTextureFromImage(*buffer, GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, 4, 4,
                                                          GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1);
    };
    auto first = make(0);
    const GLuint name = first->name();
    // Dropping the last reference hands the name back to the cache. The name was copied before, as
    // the texture can't be asked afterwards.
    first.reset();
    auto chroma = make(1);
    EXPECT_NE(chroma->name(), name) << "another size and format gets its own texture";
    auto again = make(0);
    EXPECT_EQ(again->name(), name);
    // A camera's pass lets its frame go and flushes before the next frame comes: that frame
    // uploads into the same texture.
    again.reset();
    cache_.flush();
    EXPECT_TRUE(glIsTexture(name));
    auto next = make(0);
    EXPECT_EQ(next->name(), name);
    // Not taken again by the next flush, it is deleted.
    next.reset();
    // The first flush after a release keeps the texture, as shown above; the second finds it still
    // unused and deletes it.
    cache_.flush();
    cache_.flush();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(VideoTextureCacheTest, RefusesPlanesThatDoNotMatch)
{
    auto nv12 = PixelBuffer::create(PixelFormat::NV12VideoRange, 8, 8);
    struct Case {
        const char* name;
        int width, height;
        GLenum format;
        int plane;
    } cases[] = {
        {"missing plane", 8, 8, GL_LUMINANCE, 2},
        {"luma at chroma size", 4, 4, GL_LUMINANCE, 0},
        {"chroma as one channel", 4, 4, GL_LUMINANCE, 1},
        {"luma as four channels", 8, 8, GL_RGBA, 0},
    };
    // Plane 2 does not exist in a buffer whose planes are 0 and 1; the other rows ask for an
    // existing plane with one wrong property, size or channel count. The format doubles as the
    // internal format, which GL takes as a signed int, hence the cast.
    for (auto& c : cases)
        EXPECT_EQ(cache_.createTextureFromImage(*nv12, GL_TEXTURE_2D, GLint(c.format), c.width, c.height, c.format,
                                                GL_UNSIGNED_BYTE, c.plane),
                  nullptr)
            << c.name;
}
