#include <gtest/gtest.h>

#include <gif_lib.h>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureWithSeparateAlpha.h"
#include "platform/media/ImageCodec.h"
#include "tests/engine/render/TextureTestSupport.h"
#include "tests/platform/media/TestPictures.h"

namespace {

using platform::ImageCodec;
using testpictures::GifFrame;

class TextureFileTest : public TextureGLTest {
protected:
    // Asks for the texture's name, runs its load and answers the name it has then.
    unsigned loadNow(const std::shared_ptr<Texture>& texture)
    {
        texture->name();
        drainTextureQueue();
        return texture->name();
    }

    void writePng(const std::string& name, const platform::Image& picture)
    {
        testpictures::write(bundle() / name, *ImageCodec::encodePng(picture));
    }
};

// A phone picture taken upright is stored on its side with orientation 6 (turn right).
TEST_F(TextureFileTest, ExifRotatedPictureComesOutUpright)
{
    platform::Image stored = testpictures::quadrants(32, 16);
    stored.orientation = platform::ImageOrientation::Right;
    testpictures::write(bundle() / "portrait.jpg", *ImageCodec::encodeJpeg(stored, 0.95f));

    auto texture = TextureFile::cachedTextureFile("portrait.jpg");
    const unsigned name = loadNow(texture);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 32);
    EXPECT_FLOAT_EQ(texture->aspectRatio(), 2.0f);
    // Stored: red top left, green top right, blue bottom left, white bottom right. Turned a
    // quarter clockwise: blue top left, red top right, white bottom left, green bottom right.
    const auto content = textureContent(name, 16, 32);
    expectNear(texel(content, 16, 4, 8), {0, 0, 255, 255}, 24);
    expectNear(texel(content, 16, 12, 8), {255, 0, 0, 255}, 24);
    expectNear(texel(content, 16, 4, 24), {255, 255, 255, 255}, 24);
    expectNear(texel(content, 16, 12, 24), {0, 255, 0, 255}, 24);
}

TEST_F(TextureFileTest, AbsolutePathsAndPngBytesUnderAGifName)
{
    writePng("thumb.gif", testpictures::quadrants(4, 4));
    auto texture = TextureFile::cachedTextureFile((bundle() / "thumb.gif").string());
    const unsigned name = loadNow(texture);
    ASSERT_NE(name, 0u);
    EXPECT_FALSE(texture->animated());
    expectNear(texel(textureContent(name, 4, 4), 4, 3, 0), {0, 255, 0, 255}, 0);
}

TEST_F(TextureFileTest, MissingFileIsRetriedAfterABackOffOrAFlush)
{
    auto texture = TextureFile::cachedTextureFile("later.png");
    EXPECT_EQ(loadNow(texture), 0u);

    // Within the wait the file is not read again, even though it exists by now.
    writePng("later.png", testpictures::quadrants(4, 4));
    clock.advance(0.5);
    EXPECT_EQ(loadNow(texture), 0u);
    clock.advance(0.6);
    EXPECT_NE(loadNow(texture), 0u);

    // A second failure waits twice as long; a flush lifts the wait at once.
    auto other = TextureFile::cachedTextureFile("second.png");
    EXPECT_EQ(loadNow(other), 0u);
    clock.advance(1.1);
    EXPECT_EQ(loadNow(other), 0u);
    writePng("second.png", testpictures::quadrants(4, 4));
    clock.advance(1.1);
    EXPECT_EQ(loadNow(other), 0u);
    other->flush();
    EXPECT_NE(loadNow(other), 0u);
}

TEST_F(TextureFileTest, SeparateAlphaComesFromTheRedOfTheSecondPicture)
{
    writePng("x-rgb.png", testpictures::make(4, 2, [](int, int) { return testpictures::Rgba{200, 100, 50, 255}; }));
    writePng("x-alpha.png", testpictures::make(4, 2, [](int x, int) {
        const std::uint8_t v = x < 2 ? 0 : 128;
        return testpictures::Rgba{v, v, v, 255};
    }));
    auto texture = TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha("x-rgb.png", "x-alpha.png");
    EXPECT_EQ(texture->description(), "TextureWithSeparateAlpha x-rgb.png");
    const unsigned name = loadNow(texture);
    ASSERT_NE(name, 0u);
    EXPECT_FLOAT_EQ(texture->aspectRatio(), 0.5f);
    const auto content = textureContent(name, 4, 2);
    // The colour is kept as drawn, not multiplied by the new alpha.
    expectNear(texel(content, 4, 0, 0), {200, 100, 50, 0}, 0);
    expectNear(texel(content, 4, 3, 1), {200, 100, 50, 128}, 0);

    // A missing alpha picture still gives a texture (opaque here).
    auto partial = TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha("x-rgb.png", "missing.png");
    const unsigned partialName = loadNow(partial);
    ASSERT_NE(partialName, 0u);
    expectNear(texel(textureContent(partialName, 4, 2), 4, 0, 0), {200, 100, 50, 255}, 0);
}

// --- GIF animation on a hand-driven clock ---

// Palette 0 red, 1 green, 2 blue, 3 black; frame i is all colour i.
std::vector<std::uint8_t> threeFrameGif(double delay)
{
    const std::vector<std::uint8_t> palette{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    std::vector<GifFrame> frames;
    for (std::uint8_t i = 0; i < 3; ++i) {
        GifFrame frame;
        frame.width = 2;
        frame.height = 2;
        frame.delay = delay;
        frame.indices.assign(4, i);
        frames.push_back(frame);
    }
    return testpictures::encodeGif(2, 2, palette, frames);
}

class GifTextureTest : public TextureFileTest {
protected:
    std::shared_ptr<TextureFile> loadGif(double delay)
    {
        testpictures::write(bundle() / "anim.gif", threeFrameGif(delay));
        auto texture = TextureFile::cachedTextureFile("anim.gif");
        EXPECT_NE(loadNow(texture), 0u);
        EXPECT_TRUE(texture->animated());
        return texture;
    }

    Rgba shown(const std::shared_ptr<TextureFile>& texture)
    {
        return texel(textureContent(texture->nameCheck(), 2, 2), 2, 0, 0);
    }
};

TEST_F(GifTextureTest, AdvancesByTheAccumulatedTimeAndWraps)
{
    auto gif = loadGif(0.1);
    EXPECT_EQ(gif->currentFrameIndex(), 0u);
    expectNear(shown(gif), {255, 0, 0, 255}, 0);

    clock.advance(0.25);
    gif->update();
    EXPECT_EQ(gif->currentFrameIndex(), 2u);
    EXPECT_NEAR(gif->accumulator(), 0.05, 1e-9);

    clock.advance(0.1);
    gif->update(); // shows frame 2, then wraps past the last frame
    expectNear(shown(gif), {0, 0, 255, 255}, 0);
    EXPECT_EQ(gif->currentFrameIndex(), 0u);
    EXPECT_NEAR(gif->accumulator(), 0.05, 1e-9);
}

TEST_F(GifTextureTest, UploadsOnlyWhenTheFrameChanges)
{
    auto gif = loadGif(0.1);
    // Mark the texture: an update that re-uploaded the same frame would wipe the mark.
    const std::vector<std::uint8_t> mark(16, 77);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gif->nameCheck());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, mark.data());
    clock.advance(0.0625);
    gif->update();
    gif->update();
    expectNear(shown(gif), {77, 77, 77, 77}, 0);
    clock.advance(0.0625);
    gif->update(); // now due: frame 1 is uploaded at the next update
    gif->update();
    expectNear(shown(gif), {0, 255, 0, 255}, 0);
}

TEST_F(GifTextureTest, ZeroDelaysDoNotStallTheFrameLoop)
{
    auto gif = loadGif(0.0);
    clock.advance(0.25);
    gif->update();
    EXPECT_EQ(gif->currentFrameIndex(), 2u);
    // Even after an hour away the update does a bounded amount of work.
    clock.advance(3600.05);
    gif->update();
    EXPECT_LT(gif->currentFrameIndex(), 3u);
    EXPECT_LT(gif->accumulator(), TextureFile::substituteFrameDelay);
}

} // namespace
