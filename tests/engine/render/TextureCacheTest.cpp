/*
 * Tests which textures a cache flush unloads, that unloaded ones stay registered and load again on
 * demand, and which factories share an instance. Asking for name() both loads a texture and marks
 * it as in use, whereas nameCheck() and loadedCheck() only look, so the tests use the latter two
 * to observe a flush without undoing it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/render/BlockTexture.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/TextTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureWithSeparateAlpha.h"
#include "tests/engine/render/TextureTestSupport.h"

namespace {

using TextureCacheTest = TextureGLTest;

TEST_F(TextureCacheTest, FlushSparesPreservedAndInUseTexturesAsTheTableSays)
{
    // The rows follow one rule: a texture survives if it is preserved, or if it is in use and the
    // flush is not for all. So in use with all set is unloaded, while preserved with all set
    // stays.
    struct Case {
        bool preserve, inUse, all;
        bool survives;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, false, true},
        {false, false, true, false},
        {false, true, true, false},
        {true, false, false, true},
        {true, true, true, true},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preserve " << c.preserve << " inUse " << c.inUse << " all " << c.all);
        auto texture = Texture::cachedTexture();
        const unsigned name = texture->name();
        ASSERT_NE(name, 0u);
        // The name() call above has marked the texture as in use, so the mark is cleared before
        // the row's own state is set up.
        cache->clearInUse();
        EXPECT_FALSE(texture->inUse());
        texture->setPreserve(c.preserve);
        if (c.inUse)
            texture->name();
        cache->flush(c.all);
        EXPECT_EQ(texture->loadedCheck(), c.survives);
        EXPECT_EQ(texture->nameCheck() != 0, c.survives);
    }
}

TEST_F(TextureCacheTest, FlushedTexturesStayRegisteredAndReloadAtTheirNextUse)
{
    int loads = 0;
    auto texture = BlockTexture::cachedBlockTexture();
    texture->setLoadBlock([&] {
        ++loads;
        return true;
    });
    const std::size_t registered = cache->textures().size();
    EXPECT_NE(texture->name(), 0u);
    cache->flush(true);
    EXPECT_EQ(cache->textures().size(), registered);
    EXPECT_EQ(texture->nameCheck(), 0u);
    EXPECT_NE(texture->name(), 0u);
    // One load for the first name() and one for the name() after the flush.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(texture->cache(), cache);
}

TEST_F(TextureCacheTest, SharedAndFreshInstances)
{
    EXPECT_EQ(TextureFile::cachedTextureFile("a.png"), TextureFile::cachedTextureFile("a.png"));
    EXPECT_NE(TextureFile::cachedTextureFile("a.png"), TextureFile::cachedTextureFile("b.png"));
    // Unlike plain files, a pair of pictures gets a new texture at each request, even for equal
    // names.
    EXPECT_NE(TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha("x-rgb.jpg", "x-alpha.jpg"),
              TextureWithSeparateAlpha::cachedTextureWithSeparateAlpha("x-rgb.jpg", "x-alpha.jpg"));
    EXPECT_EQ(CircleFrameTexture::circleFrameTexture(), CircleFrameTexture::circleFrameTexture());
    EXPECT_NE(TextTexture::textTexture(), TextTexture::textTexture());
    EXPECT_EQ(TextureFile::cachedTextureFile("a.png")->description(), "TextureFile a.png");
}

// Finding and registering a file's texture is one step, so threads racing for a new file share
// one texture.
TEST_F(TextureCacheTest, ThreadsAskingForANewFileShareOneTexture)
{
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates under them.
    std::vector<std::shared_ptr<TextureFile>> answers(8);
    // The test thread holds the GL lock, possibly several times over. It is released completely so
    // that the racing threads can take it, then taken again to the same depth.
    const int depth = context().lockDepth();
    for (int i = 0; i < depth; ++i)
        context().unlock();
    {
        // The jthread destructors join at the end of this block, so all answers are written before
        // they are read below.
        std::vector<std::jthread> threads;
        for (auto& answer : answers)
            threads.emplace_back([&answer] { answer = TextureFile::cachedTextureFile("raced.png"); });
    }
    for (int i = 0; i < depth; ++i)
        context().lock();
    for (const auto& answer : answers)
        EXPECT_EQ(answer, answers.front());
    int registered = 0;
    // Each match adds 1, so a duplicate registration would show up as 2.
    for (const auto& texture : cache->textures())
        registered += texture == answers.front();
    EXPECT_EQ(registered, 1);
}

} // namespace
