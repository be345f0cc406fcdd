/*
 * Tests what happens to a picture on its way into a GL texture, and the states a texture passes
 * through while loading. The upload tests feed in pictures made in memory, then check the size,
 * the bytes kept and the texels read back through the fixture. The loading tests use a texture
 * whose load blocks on a promise, which lets them look at the state between the request and its
 * completion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"
#include "platform/media/Image.h"
#include "tests/engine/render/TextureTestSupport.h"
#include "tests/platform/media/TestPictures.h"

namespace {

using TextureUploadTest = TextureGLTest;

TEST_F(TextureUploadTest, LargePicturesAreCappedAt2048ASide)
{
    struct Case {
        int width, height;
        int uploadedWidth, uploadedHeight;
    };
    // The longer side becomes 2048 and the other follows, rounded down: 3000 * 2048 / 4000 = 1536,
    // and 1000 * 2048 / 3000 = 682.67 gives 682. Smaller pictures keep their size.
    const Case cases[] = {
        {4000, 3000, 2048, 1536},
        {1000, 3000, 682, 2048},
        {640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto texture = Texture::cachedTexture();
        texture->name();
        texture->loadImage(platform::Image::blank(c.width, c.height));
        EXPECT_EQ(texture->width(), c.uploadedWidth);
        EXPECT_EQ(texture->height(), c.uploadedHeight);
        // The ratio is height over width, taken from the uploaded size and not from the original
        // one.
        EXPECT_FLOAT_EQ(texture->aspectRatio(), static_cast<float>(c.uploadedHeight) / c.uploadedWidth);
        EXPECT_NE(texture->nameCheck(), 0u);
    }
}

// The three upload formats, checked in the bytes kept and in what the GPU samples.
TEST_F(TextureUploadTest, UploadsGrey565AndPremultipliedRgba)
{
    const platform::Image picture = testpictures::make(4, 4, [](int, int) {
        return testpictures::Rgba{255, 128, 64, 128};
    });
    struct Case {
        int bytesPerPixel;
        std::vector<std::uint8_t> firstPixelBytes;
        Rgba sampled;
    };
    // Five, six and five bits: 128 >> 3 = 16, 64 >> 2 = 16 and 32 >> 3 = 4. Sampling widens them
    // again, so 16 of 31 reads as 132, 16 of 63 as 65 and 4 of 31 as 33. The alpha is lost and
    // reads as 255.
    const std::uint16_t packed = (16 << 11) + (16 << 5) + 4; // premultiplied (128, 64, 32)
    const Case cases[] = {
        {4, {128, 64, 32, 128}, {128, 64, 32, 128}},
        {2, {static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>(packed >> 8)}, {132, 65, 33, 255}},
        {1, {80}, {80, 80, 80, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel);
        auto texture = Texture::cachedTexture();
        // Takes bytes, despite its name: 4, 2 and 1 give 64, 32 and 16 bytes for the 16 pixels.
        texture->setBitsPerPixel(c.bytesPerPixel);
        texture->setSaveData(true);
        texture->name();
        texture->loadImage(picture);
        ASSERT_EQ(texture->data().size(), 16u * c.bytesPerPixel);
        const std::vector<std::uint8_t> first(texture->data().begin(), texture->data().begin() + c.bytesPerPixel);
        EXPECT_EQ(first, c.firstPixelBytes);
        const auto content = textureContent(texture->nameCheck(), 4, 4);
        expectNear(texel(content, 4, 1, 1), c.sampled, 4);
    }
}

TEST_F(TextureUploadTest, PixelCopyIsDroppedUnlessKept)
{
    auto texture = Texture::cachedTexture();
    texture->name();
    texture->loadImage(testpictures::quadrants(4, 4));
    EXPECT_TRUE(texture->data().empty());
    // Applies from the next load on; the pixels of the earlier load are already gone.
    texture->setSaveData(true);
    texture->loadImage(testpictures::quadrants(4, 4));
    EXPECT_EQ(texture->data().size(), 64u);
    // Drops the kept pixels along with the GL texture, although saving is still switched on.
    texture->flush();
    EXPECT_TRUE(texture->data().empty());
    EXPECT_EQ(texture->nameCheck(), 0u);
}

TEST_F(TextureUploadTest, AverageSamplesTheCentralNinth)
{
    // White in the central ninth, black around it: the average sees only white.
    const auto framed = testpictures::make(30, 30, [](int x, int y) {
        // Columns and rows 10 to 19 of 30, the middle third each way, which is 100 of the 900
        // pixels.
        const bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
        const std::uint8_t v = centre ? 255 : 0;
        return testpictures::Rgba{v, v, v, 255};
    });
    struct Case {
        const char* name;
        platform::Image picture;
        int bytesPerPixel;
        float average;
    };
    // The average runs from 0 to 1, so pure white gives 1. A side of 2 has no whole pixel in its
    // third, and the answer must then be 0.
    const Case cases[] = {
        {"central ninth only", framed, 4, 1.0f},
        {"grey uploads have none", framed, 1, 0.0f},
        {"too small to sample", testpictures::quadrants(2, 2), 4, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture::cachedTexture();
        texture->setBitsPerPixel(c.bytesPerPixel);
        texture->loadImage(c.picture);
        // Guards against dividing by a sample count of zero, which would give NaN.
        EXPECT_FALSE(std::isnan(texture->average()));
        EXPECT_FLOAT_EQ(texture->average(), c.average);
    }
}

TEST_F(TextureUploadTest, LoadWithPixelsKeepsTheAspectRatio)
{
    auto texture = Texture::cachedTexture();
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255};
    texture->loadWithPixels(red.data(), 2, 1);
    EXPECT_TRUE(texture->loadedCheck());
    // The ratio stays at 1 and is not derived from the size; loadImage would make it 0.5 for a
    // picture of 2 x 1.
    EXPECT_FLOAT_EQ(texture->aspectRatio(), 1.0f);
    expectNear(texel(textureContent(texture->name(), 2, 1), 2, 1, 0), {255, 0, 0, 255}, 0);
}

TEST_F(TextureUploadTest, CreatedTexturesStayBoundOnUnitOne)
{
    // Creation leaves GL state behind: unit 1 is active and the new texture is bound there, so the
    // queries below need no binding of their own.
    const unsigned name = createGLTexture();
    GLint unit = 0, bound = 0, wrap = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(unit, GL_TEXTURE1);
    EXPECT_EQ(static_cast<unsigned>(bound), name);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    TextureImageInfo info;
    const unsigned fromImage = createTextureFromImage(testpictures::quadrants(4, 2), &info);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    // 4 * 2 pixels of 4 bytes each.
    EXPECT_EQ(info.pixels.size(), 32u);
    expectNear(texel(textureContent(fromImage, 4, 2), 4, 3, 0), {0, 255, 0, 255}, 0);
    // These are bare GL names without a Texture object around them, so the test deletes them
    // itself.
    const GLuint names[] = {name, fromImage};
    glDeleteTextures(2, names);
}

// --- the lazy-load state machine ---

// A texture whose load waits until the test lets it finish.
class GatedTexture : public Texture {
public:
    // Makes name() put the load on the texture queue instead of running it within the call.
    GatedTexture() { setSynchronous(false); }
    bool load() override
    {
        // Signals first and then blocks until the test supplies the result. A promise can be
        // fulfilled only once, so a second load() on the same object would throw.
        started.set_value();
        return release.get_future().get();
    }
    std::promise<void> started;
    std::promise<bool> release;
};

using TextureLoadingTest = TextureGLTest;

TEST_F(TextureLoadingTest, AsynchronousTextureAnswersZeroUntilTheQueueHasRun)
{
    auto texture = std::make_shared<GatedTexture>();
    cache->add(texture);
    auto started = texture->started.get_future();
    EXPECT_EQ(texture->name(), 0u);
    EXPECT_TRUE(texture->inUse());
    // Waits until load() is really running, so that the flush below meets a load in progress.
    started.wait();
    EXPECT_TRUE(texture->loading());
    EXPECT_EQ(texture->name(), 0u); // asking again while loading queues nothing more

    // A flush during the load changes nothing; the load completes.
    texture->flush();
    EXPECT_TRUE(texture->loading());
    // Has to come before the drain: the queue cannot run dry while load() is still waiting for
    // this value, and the test would hang.
    texture->release.set_value(true);
    drainTextureQueue();
    EXPECT_TRUE(texture->loadedCheck());
    EXPECT_FALSE(texture->loading());
}

TEST_F(TextureLoadingTest, FailedAsynchronousLoadReturnsToUnloaded)
{
    auto texture = std::make_shared<GatedTexture>();
    cache->add(texture);
    EXPECT_EQ(texture->name(), 0u);
    // The value set here becomes the result of load(), so this plays a load that ran and failed.
    texture->release.set_value(false);
    drainTextureQueue();
    EXPECT_FALSE(texture->loading());
    EXPECT_FALSE(texture->loadedCheck());
    EXPECT_EQ(texture->nameCheck(), 0u);
}

TEST_F(TextureLoadingTest, NameCheckNeverStartsALoad)
{
    auto texture = Texture::cachedTexture();
    EXPECT_EQ(texture->nameCheck(), 0u);
    EXPECT_FALSE(texture->loadedCheck());
    // Looking with nameCheck() does not count as use either, so it does not protect a texture from
    // a flush.
    EXPECT_FALSE(texture->inUse());
    const unsigned name = texture->name(); // synchronous: loads at once
    EXPECT_NE(name, 0u);
    EXPECT_EQ(texture->nameCheck(), name);
}

} // namespace
