/*
 * Loads the textures that are computed, drawn or paired rather than simply read from one file, and
 * checks both their contents and when they load. Computed textures are ready as soon as name()
 * returns. Text needs the texture queue and then the main loop, and the files behind thumbnails
 * need the queue drained. name() and loaded() start a load, while nameCheck() and loadedCheck()
 * only report, so the tests choose between them with care.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "engine/render/BlockTexture.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/Numeric.h"
#include "engine/render/RandomTexture.h"
#include "engine/render/TextTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureWithSeparateAlpha.h"
#include "engine/render/ThumbnailTexture.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/TextRasterizer.h"
#include "tests/engine/render/TextureTestSupport.h"
#include "tests/platform/media/TestPictures.h"

namespace {

using GeneratedTextureTest = TextureGLTest;

// Brightness falls linearly with the distance from (128, 128): 255 at the center, 127 at distance
// 64 (127.5 truncated) and 0 at distance 128. The corners lie farther out and must stay at 0
// rather than go negative and wrap. The tolerance of 0 makes the rounding part of the check.
TEST_F(GeneratedTextureTest, CircleFrameIsALinearDisc)
{
    auto disc = CircleFrameTexture::circleFrameTexture();
    disc->flush();
    const unsigned name = disc->name();
    ASSERT_NE(name, 0u);
    const auto content = textureContent(name, 256, 256);
    struct Case {
        int x, y, value;
    };
    const Case cases[] = {
        {128, 128, 255}, {192, 128, 127}, {128, 64, 127}, {0, 128, 0}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        expectNear(texel(content, 256, c.x, c.y), {c.value, c.value, c.value, 255}, 0);
    }
}

TEST_F(GeneratedTextureTest, RandomTextureHoldsTheGeneratorsLowBytesAndRenewsAfterAFlush)
{
    auto noise = RandomTexture::randomTexture();
    std::vector<std::uint8_t> expected;
    {
        // Held over both runs, so that nobody else who takes the lock draws numbers between the
        // seeding and the end of the texture's load.
        RandomGeneratorLock lock;
        randomSeed(5);
        for (int i = 0; i < 256 * 256; ++i)
            expected.push_back(static_cast<std::uint8_t>(randomNext() & 0xFF));
        // Seeding again restarts the sequence, so the load draws the same 65536 numbers in the
        // same order as the loop above.
        randomSeed(5);
        noise->flush();
        ASSERT_NE(noise->name(), 0u);
    }
    const auto first = textureContent(noise->nameCheck(), 256, 256);
    // The samples cover the end of the first row (255), the start of the second (256) and the last
    // texel (65535). The content has four bytes a texel, hence the factor 4.
    for (int i : {0, 1, 255, 256, 40000, 65535})
        EXPECT_EQ(first[static_cast<std::size_t>(i) * 4], expected[static_cast<std::size_t>(i)]) << "texel " << i;

    // Without a new seed the generator carries on from where it stood, so the reloaded noise has
    // to differ.
    noise->flush();
    const auto second = textureContent(noise->name(), 256, 256);
    EXPECT_NE(first, second);
}

TEST_F(GeneratedTextureTest, BlockTextureAnswersWhatItsClosureAnswers)
{
    auto texture = BlockTexture::cachedBlockTexture();
    int calls = 0;
    bool usable = false;
    GLint boundDuringLoad = 0, unitDuringLoad = 0;
    // The closure captures by reference, so setting usable to true further down changes what the
    // retry answers.
    texture->setLoadBlock([&] {
        ++calls;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundDuringLoad);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unitDuringLoad);
        return usable;
    });
    // A synchronous load that failed still answers the name it made, but stays unloaded and is
    // tried again at the next use.
    const unsigned leftOver = texture->name();
    EXPECT_FALSE(texture->loadedCheck());
    EXPECT_EQ(texture->nameCheck(), 0u);
    usable = true;
    const unsigned name = texture->name();
    EXPECT_NE(name, 0u);
    EXPECT_EQ(name, leftOver) << "a retried load reuses its GL name instead of leaking one per try";
    // One call for the failed load and one for the retry: loadedCheck and nameCheck in between did
    // not run the closure.
    EXPECT_EQ(calls, 2);
    // While the closure runs, the texture is already bound on unit 1, so the closure can upload
    // without binding anything itself.
    EXPECT_EQ(static_cast<unsigned>(boundDuringLoad), name);
    EXPECT_EQ(unitDuringLoad, GL_TEXTURE1);
    EXPECT_EQ(texture->name(), name);
    EXPECT_EQ(calls, 2);
}

class TextTextureTest : public TextureGLTest {
protected:
    // The text is drawn on the main thread, which the test is: the texture queue hands it over.
    unsigned loadText(const std::shared_ptr<TextTexture>& texture)
    {
        // This first call starts the load and answers 0 at once. Draining the queue gets only as
        // far as handing the drawing to the main loop.
        EXPECT_EQ(texture->name(), 0u);
        drainTextureQueue();
        EXPECT_EQ(texture->name(), 0u) << "not drawn before the main thread has run";
        runMainLoop();
        return texture->name();
    }
};

TEST_F(TextTextureTest, LabelLoadsThroughTheMainThread)
{
    auto label = TextTexture::textTexture();
    label->setString("12");
    const unsigned name = loadText(label);
    ASSERT_NE(name, 0u);
    // The texture takes the measured size of the text, cut down to whole pixels. The font and size
    // here must match what a label uses when none is set.
    const platform::Size size = platform::TextRasterizer::shared().measure("12", "Helvetica", 50);
    EXPECT_EQ(label->width(), static_cast<int>(size.width));
    EXPECT_EQ(label->height(), static_cast<int>(size.height));
    // The aspect ratio is height over width, not the other way round.
    EXPECT_FLOAT_EQ(label->aspectRatio(), static_cast<float>(label->height()) / label->width());
    EXPECT_TRUE(label->data().empty());
}

// Drawn with texture coordinate (0, 0) at the lower left, as labels are, the text stands upright:
// the bar of a "T" is in the upper rows of the framebuffer.
TEST_F(TextTextureTest, TextStandsUprightWithTheLabelsCoordinates)
{
    auto label = TextTexture::textTexture();
    label->setString("T");
    const unsigned name = loadText(label);
    ASSERT_NE(name, 0u);
    const int w = label->width(), h = label->height();
    const auto content = textureContent(name, w, h); // framebuffer bottom row first
    // Sums the alpha of one row, as a measure of how much of it the glyph covers.
    auto ink = [&](int framebufferRow) {
        int sum = 0;
        for (int x = 0; x < w; ++x)
            sum += texel(content, w, x, framebufferRow).a;
        return sum;
    };
    // Walks down from the top row and stops at the first one with any ink; it stays -1 if the
    // texture is blank, which the next assertion catches.
    int topInked = -1;
    for (int row = h - 1; row >= 0 && topInked < 0; --row) {
        if (ink(row) > 0)
            topInked = row;
    }
    ASSERT_GT(topInked, h / 2);
    // Measures one row below the first inked one, which may be only faintly covered at the glyph's
    // edge. The row at h / 3 crosses just the stem.
    EXPECT_GT(ink(topInked - 1), 3 * ink(h / 3)) << "the wide bar is at the top, the narrow stem below";
}

TEST_F(TextTextureTest, EmptyStringGivesAnEmptyTextureWithASaneAspect)
{
    auto label = TextTexture::textTexture();
    loadText(label);
    EXPECT_TRUE(label->loadedCheck());
    EXPECT_EQ(label->width(), 0);
    // With a width of 0, height over width would divide by zero, so the ratio has to fall back to
    // 1.
    EXPECT_FLOAT_EQ(label->aspectRatio(), 1.0f);
}

class ThumbnailTextureTest : public TextureGLTest {
protected:
    // The thumbnail is 4 x 2 and the main picture 8 x 8, so an aspect ratio of 0.5 or 1 tells
    // which of the two is being shown.
    void SetUp() override
    {
        TextureGLTest::SetUp();
        testpictures::write(bundle() / "thumb1.png", *platform::ImageCodec::encodePng(testpictures::quadrants(4, 2)));
        testpictures::write(bundle() / "picture1.png", *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8)));
    }
};

TEST_F(ThumbnailTextureTest, MenuCellLoadsOnlyTheThumbnail)
{
    auto pair = ThumbnailTexture::textureWithThumbnailFile("thumb1.png", "picture1.png");
    TextureInterface& drawn = *pair;
    EXPECT_FALSE(drawn.loaded()); // starts the thumbnail's load
    drainTextureQueue();
    EXPECT_TRUE(drawn.loaded());
    EXPECT_EQ(drawn.name(), pair->thumb()->nameCheck());
    EXPECT_NE(drawn.name(), 0u);
    EXPECT_FLOAT_EQ(drawn.aspectRatio(), 0.5f);
    // Neither loading nor loaded: outside full screen the main picture is never asked for.
    EXPECT_FALSE(pair->main()->loading());
    EXPECT_FALSE(pair->main()->loadedCheck());
    EXPECT_EQ(drawn.bitsPerPixel(), 0);
}

TEST_F(ThumbnailTextureTest, FullScreenShowsTheThumbnailUntilTheMainPictureHasLoaded)
{
    auto pair = ThumbnailTexture::textureWithThumbnailFile("thumb1.png", "picture1.png");
    // Called only to start the thumbnail's load; the answer does not matter yet.
    pair->loaded();
    drainTextureQueue();
    pair->setFullScreen(true);
    // In full screen this call does two things: it answers for the thumbnail and starts the main
    // picture's load, as the next line checks.
    EXPECT_TRUE(pair->loaded()) << "the thumbnail stands in while the main picture loads";
    EXPECT_TRUE(pair->main()->loading());
    EXPECT_EQ(pair->name(), pair->thumb()->nameCheck());
    drainTextureQueue();
    EXPECT_TRUE(pair->loaded());
    EXPECT_EQ(pair->name(), pair->main()->nameCheck());
    EXPECT_NE(pair->name(), pair->thumb()->nameCheck());
    EXPECT_FLOAT_EQ(pair->aspectRatio(), 1.0f);
}

TEST_F(ThumbnailTextureTest, MissingFilesAnswerNothing)
{
    auto pair = ThumbnailTexture::textureWithThumbnailFile("nothumb.png", "nopicture.png");
    pair->setFullScreen(true);
    EXPECT_FALSE(pair->loaded());
    drainTextureQueue();
    EXPECT_FALSE(pair->loaded());
    EXPECT_EQ(pair->name(), 0u);
}

// The thumbnail's name gets "-thumb" before "-rgb", and each alpha file swaps "-rgb" for "-alpha":
// x-rgb.jpg leads to x-thumb-rgb.jpg, x-alpha.jpg and x-thumb-alpha.jpg.
TEST_F(ThumbnailTextureTest, SeparateAlphaNamesFollowTheColourName)
{
    auto pair = ThumbnailTexture::textureWithThumbnailAndSeparateAlpha("x-rgb.jpg");
    EXPECT_EQ(pair->main()->description(), "TextureWithSeparateAlpha x-rgb.jpg");
    EXPECT_EQ(pair->thumb()->description(), "TextureWithSeparateAlpha x-thumb-rgb.jpg");
    EXPECT_EQ(std::static_pointer_cast<TextureWithSeparateAlpha>(pair->main())->fileAlpha(), "x-alpha.jpg");
    EXPECT_EQ(std::static_pointer_cast<TextureWithSeparateAlpha>(pair->thumb())->fileAlpha(), "x-thumb-alpha.jpg");
    auto other = ThumbnailTexture::textureWithThumbnailAndSeparateAlpha("x-rgb.jpg");
    // Asking twice for the same file gives separate main textures, not a shared one.
    EXPECT_NE(other->main(), pair->main());
}

} // namespace
