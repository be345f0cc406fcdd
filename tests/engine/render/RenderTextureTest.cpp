/*
 * Exercises off-screen render textures on a headless GL context: the pool that lends scratch
 * textures, the storage behind a texture, and the saving and restoring of the outer target. The
 * pool is shared static state, so the fixture empties it around every test, and its ageing is
 * driven by markScratchBuffersUnused, where one call stands for one pass. A texture gets its GL
 * objects at bind, not at setSize, so the tests bind before they look at framebuffers, names or
 * pixels. Results are checked through GL queries and pixels read back from whichever framebuffer
 * is bound.
 */
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/HeadlessGL.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

const char* const kVertex = R"(
attribute vec4 position;
attribute vec2 tcoord;
varying vec2 tcoordVarying;
void main() { gl_Position = position; tcoordVarying = tcoord; }
)";

const char* const kGreen = R"(
precision mediump float;
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)";

const char* const kTextured = R"(
precision mediump float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
void main() { gl_FragColor = texture2D(s_texture, tcoordVarying); }
)";

class RenderTextureTest : public HeadlessGLTest {
protected:
    // The pool outlives a test, so a texture left by an earlier test could be handed out here. The
    // reset comes after the base set-up and, in TearDown, before the base tear-down, so pooled
    // textures are dropped while the fixture's GL context still exists. The transparent black
    // clear colour matters because a first bind clears new storage with whatever colour is
    // current.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        RenderTexture::resetScratchPoolForTesting();
        glClearColor(0, 0, 0, 0);
    }
    void TearDown() override {
        RenderTexture::resetScratchPoolForTesting();
        HeadlessGLTest::TearDown();
    }

    static GLint boundFramebuffer() {
        // The start value is no framebuffer name, so a query that fails cannot pass for
        // framebuffer 0, the window.
        GLint framebuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        return framebuffer;
    }

    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        return box;
    }

    // Puts the clear colour back to transparent black afterwards. Tests that rebuild a texture
    // later expect {0, 0, 0, 0}, and would otherwise see the colour used here.
    static void clearTo(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    }

    static std::shared_ptr<RenderTexture> scratch(float width, float height, int bytesPerPixel = 4,
                                                  bool depth = false) {
        return RenderTexture::scratchRenderTextureWithSize({width, height}, bytesPerPixel, depth);
    }
};

TEST_F(RenderTextureTest, ScratchPoolReusesOnlyAnExactMatch) {
    const struct {
        const char* what;
        platform::Size size;
        int bytesPerPixel;
        bool depth;
        bool reused;
    } cases[] = {
        {"same kind", {640, 480}, 4, false, true},
        {"one pixel taller", {640, 481}, 4, false, false},
        {"other bytes per pixel", {640, 480}, 2, false, false},
        {"with depth", {640, 480}, 4, true, false},
    };
    for (const auto& c : cases) {
        RenderTexture::resetScratchPoolForTesting();
        // One pass has to be marked after the reset, since a texture released before the first
        // pass is not pooled and even the "same kind" case would then get a new one.
        RenderTexture::markScratchBuffersUnused();
        auto released = scratch(640, 480);
        RenderTexture::releaseScratchRenderTexture(released);

        auto taken = RenderTexture::scratchRenderTextureWithSize(c.size, c.bytesPerPixel, c.depth);

        // Reuse is judged by pointer identity. The local `released` keeps the old object alive, so
        // a new texture cannot turn up at the same address.
        EXPECT_EQ(taken == released, c.reused) << c.what;
        EXPECT_EQ(taken->size(), c.size) << c.what;
        // bitsPerPixel() answers in bytes: 4 for the four-byte format, not 32.
        EXPECT_EQ(taken->bitsPerPixel(), c.bytesPerPixel) << c.what;
        EXPECT_EQ(taken->depth(), c.depth) << c.what;
    }
}

TEST_F(RenderTextureTest, ScratchTexturesInUseAreNeverHandedOutTwice) {
    RenderTexture::markScratchBuffersUnused();
    auto first = scratch(64, 64);
    auto second = scratch(64, 64);
    EXPECT_NE(first, second);

    RenderTexture::releaseScratchRenderTexture(first);
    // The two flags part here: release ends inUse, while scratchUsed stays set until a later pass
    // is marked, which protects the texture from flushOldScratchBuffers.
    EXPECT_TRUE(first->scratchUsed());
    EXPECT_FALSE(first->inUse());
    // Dropping the returned pointer does not release the texture. It stays in use until
    // releaseScratchRenderTexture is called, so the same request on the next line must get another
    // one.
    EXPECT_EQ(scratch(64, 64), first);
    EXPECT_NE(scratch(64, 64), first) << "taken out of the pool while in use";
}

TEST_F(RenderTextureTest, ReleaseBeforeTheFirstPassIsNotPooled) {
    // SetUp has just reset the pool and no pass has been marked since, so this release comes too
    // early to be pooled. Marking a pass afterwards does not bring it back.
    auto early = scratch(32, 32);
    RenderTexture::releaseScratchRenderTexture(early);
    RenderTexture::markScratchBuffersUnused();
    EXPECT_NE(scratch(32, 32), early);
}

TEST_F(RenderTextureTest, PooledTextureIdleForTooManyPassesIsFlushedAndDropped) {
    // A window resized through many sizes must not keep a full-window texture per size.
    RenderTexture::markScratchBuffersUnused();
    auto texture = scratch(40, 30);
    // Only a bound texture has a framebuffer, and the test needs its name to see later whether GL
    // still knows it.
    texture->bind();
    const GLuint framebuffer = texture->fb();
    RenderTexture::releaseScratchRenderTexture(texture);
    // Marks exactly the limit, which still keeps the texture. Taking it out and releasing it again
    // restarts the count, and the second loop, with <=, marks one pass more than the limit, which
    // drops it.
    for (int pass = 0; pass < RenderTexture::scratchIdlePassLimit; ++pass) RenderTexture::markScratchBuffersUnused();
    ASSERT_EQ(scratch(40, 30), texture) << "kept while recently used";
    EXPECT_TRUE(glIsFramebuffer(framebuffer));

    RenderTexture::releaseScratchRenderTexture(texture);
    for (int pass = 0; pass <= RenderTexture::scratchIdlePassLimit; ++pass) RenderTexture::markScratchBuffersUnused();
    // `texture` still holds a reference here, so the framebuffer must have been deleted by the
    // flush and not by the destructor.
    EXPECT_FALSE(glIsFramebuffer(framebuffer)) << "its GPU memory is freed";
    EXPECT_TRUE(texture->flushed());
    EXPECT_NE(scratch(40, 30), texture);
}

TEST_F(RenderTextureTest, FlushOldScratchBuffersFlushesOnlyThoseNotReleasedSinceTheMark) {
    RenderTexture::markScratchBuffersUnused();
    auto old = scratch(16, 16);
    auto recent = scratch(8, 8);
    old->bind();
    recent->bind();
    // A new size leaves the flushed flag set, and bind does not clear it. The owner clears it once
    // the content is drawn, so a true value later can come only from a new flush.
    old->setFlushed(false);
    recent->setFlushed(false);
    RenderTexture::releaseScratchRenderTexture(old);
    // The order decides the outcome: `old` is released before this mark and `recent` after it, so
    // `recent` alone still counts as used when the flush runs.
    RenderTexture::markScratchBuffersUnused();
    RenderTexture::releaseScratchRenderTexture(recent);

    RenderTexture::flushOldScratchBuffers();

    EXPECT_TRUE(old->flushed());
    EXPECT_FALSE(recent->flushed());
}

TEST_F(RenderTextureTest, DrawIsReadBackByPixelAndSampledThroughName) {
    RenderTarget screen(8, 8);
    RenderTexture texture;
    texture.setSize({8, 8});
    texture.saveAndBind();
    // The quad fills the viewport, so columns 0 to 3 turn green and columns 4 to 7 keep the clear
    // from bind. Pixels 1 and 6 sit well inside the two halves.
    glViewport(0, 0, 4, 8);  // the left half only
    drawFullScreenQuad(compileProgram(kVertex, kGreen));
    expectPixelNear(1, 4, {0, 255, 0, 255}, 0);
    expectPixelNear(6, 4, {0, 0, 0, 0}, 0);
    texture.restore();

    ASSERT_EQ(boundFramebuffer(), GLint(screen.framebuffer()));
    GLuint program = compileProgram(kVertex, kTextured);
    glUseProgram(program);
    // Unit 1 is used for both the sampler and the binding; the two must agree, or the quad samples
    // another texture. The uniform goes to the program in use, hence glUseProgram first.
    glUniform1i(glGetUniformLocation(program, "s_texture"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture.name());
    drawFullScreenQuad(program);
    // Texture and screen are both 8 x 8, so the halves land where they were drawn: column 2 is
    // green and column 5 is empty.
    expectPixelNear(2, 2, {0, 255, 0, 255}, 0);
    expectPixelNear(5, 2, {0, 0, 0, 0}, 0);
    glDeleteProgram(program);
    texture.flush();
}

// One byte per pixel keeps red alone; green and blue read back as 0 and alpha as 255, which is why
// magenta comes back as plain red.
TEST_F(RenderTextureTest, EveryFormatIsCompleteAndClearsToItsChannels) {
    const struct {
        int bytesPerPixel;
        bool depth;
        Rgba cleared;  // after clearing to (1, 0, 1, 1)
    } cases[] = {
        {1, false, {255, 0, 0, 255}},    {1, true, {255, 0, 0, 255}},   {2, false, {255, 0, 255, 255}},
        {2, true, {255, 0, 255, 255}},   {4, false, {255, 0, 255, 255}}, {4, true, {255, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytesPerPixel << " bytes, depth " << c.depth);
        RenderTexture texture;
        texture.setSize({6, 5});
        texture.setBitsPerPixel(c.bytesPerPixel);
        texture.setDepth(c.depth);
        // No glClear follows: the bind itself must clear the new storage, using the colour that is
        // current at that moment.
        glClearColor(1, 0, 1, 1);
        texture.bind();
        glClearColor(0, 0, 0, 0);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 6, 5}));
        // (5, 4) is the far corner of a 6 x 5 texture, so a clear confined to a smaller area would
        // show here.
        expectPixelNear(5, 4, c.cleared, 0);
        EXPECT_EQ(texture.depthRenderbuffer() != 0, c.depth);
        GLint depthBits = 0;
        // GL_DEPTH_BITS describes the bound framebuffer, so this must be asked before the flush.
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        EXPECT_EQ(depthBits, c.depth ? 16 : 0);
        texture.flush();
    }
}

TEST_F(RenderTextureTest, NewSizeClearsAndSetsFlushedSameSizeKeepsContent) {
    RenderTexture texture;
    texture.setSize({4, 4});
    texture.bind();
    clearTo(0, 0, 1, 1);
    texture.setFlushed(false);

    // Setting the size it already has must not touch the storage: the blue stays and the flag
    // stays down.
    texture.setSize({4, 4});
    texture.bind();
    expectPixelNear(1, 1, {0, 0, 255, 255}, 0);
    EXPECT_FALSE(texture.flushed());

    texture.setSize({5, 4});
    // The flag rises in setSize, before the next bind, so an owner can learn in time that it has
    // to redraw.
    EXPECT_TRUE(texture.flushed());
    texture.bind();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 5, 4}));
    expectPixelNear(1, 1, {0, 0, 0, 0}, 0);
    texture.flush();
}

TEST_F(RenderTextureTest, FlushedTextureIsRebuiltClearedAtItsNextBind) {
    RenderTexture texture;
    texture.setSize({4, 4});
    texture.bind();
    clearTo(1, 1, 0, 1);
    texture.setFlushed(false);
    const GLuint oldName = texture.name();

    texture.flush();
    EXPECT_TRUE(texture.flushed());
    // GL forgets a texture name once it is deleted, so this shows that the flush freed the storage
    // and did not merely raise the flag.
    EXPECT_FALSE(glIsTexture(oldName));
    texture.bind();
    EXPECT_NE(texture.fb(), 0u);
    expectPixelNear(2, 2, {0, 0, 0, 0}, 0);
    texture.flush();
}

TEST_F(RenderTextureTest, TextureCacheFlushBetweenPassesIsSeenByTheOwner) {
    auto cache = TextureCache::create(sharedContext());
    auto texture = RenderTexture::cachedRenderTexture();
    // The texture was never handed to `cache` by the test, so finding it in this list shows that
    // cachedRenderTexture registered it.
    const auto registered = cache->textures();
    EXPECT_NE(std::find(registered.begin(), registered.end(), texture), registered.end());
    texture->setSize({4, 4});
    texture->bind();
    clearTo(1, 0, 0, 1);
    texture->setFlushed(false);

    // Binding marked the texture as in use, and flush(false) spares such textures. After
    // clearInUse ends the pass, the same call takes it, and the owner sees that through flushed().
    cache->flush(false);
    EXPECT_FALSE(texture->flushed()) << "used in this pass";
    cache->clearInUse();
    cache->flush(false);

    EXPECT_TRUE(texture->flushed());
    texture->bind();
    expectPixelNear(1, 1, {0, 0, 0, 0}, 0);
    texture->flush();
}

TEST_F(RenderTextureTest, SaveAndBindThenRestoreGivesBackTheExactState) {
    RenderTarget outer(20, 10);
    // An offset viewport smaller than the 20 x 10 target: a restore that just reset it to the full
    // target would fail the last check.
    glViewport(3, 2, 7, 5);
    RenderTexture texture;
    texture.setSize({12, 9});

    texture.saveAndBind();
    EXPECT_EQ(boundFramebuffer(), GLint(texture.fb()));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 12, 9}));
    EXPECT_TRUE(texture.inUse());
    texture.restore();

    EXPECT_EQ(boundFramebuffer(), GLint(outer.framebuffer()));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{3, 2, 7, 5}));
    texture.flush();
}

TEST_F(RenderTextureTest, WithoutStorageItNeverDrawsOnTheWindowOrTheOuterTarget) {
    // An area needs at least one whole pixel on both axes, so a width of 0.5 counts as no storage
    // just like 0.
    const platform::Size sizes[] = {{0, 0}, {0, 100}, {100, 0}, {0.5f, 100}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        RenderTarget outer(4, 4);
        clearTo(0, 0, 1, 1);
        RenderTexture texture;
        texture.setSize(size);

        texture.saveAndBind();
        EXPECT_EQ(texture.fb(), 0u);
        EXPECT_EQ(texture.name(), 0u);
        // The texture has no framebuffer of its own, yet something other than 0 must be bound. The
        // red clear and the green quad below then reach neither the window nor the outer target,
        // whose blue is checked after restore.
        EXPECT_NE(boundFramebuffer(), 0) << "framebuffer 0 is the window";
        EXPECT_NE(boundFramebuffer(), GLint(outer.framebuffer()));
        clearTo(1, 0, 0, 1);
        drawFullScreenQuad(compileProgram(kVertex, kGreen));
        texture.restore();

        expectPixelNear(2, 2, {0, 0, 255, 255}, 0);
    }
}

TEST_F(RenderTextureTest, SharedPairIsMadeOnceWithoutSize) {
    RenderTexture::createScratchRenderTextures();
    auto first = RenderTexture::sharedRenderTexture1();
    auto second = RenderTexture::sharedRenderTexture2();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->size(), (platform::Size{0, 0}));
    EXPECT_EQ(first->bitsPerPixel(), 4);
    EXPECT_FALSE(first->depth());

    // A second call must keep the existing pair, since callers may already hold the pointers.
    RenderTexture::createScratchRenderTextures();
    EXPECT_EQ(RenderTexture::sharedRenderTexture1(), first);
    EXPECT_EQ(RenderTexture::sharedRenderTexture2(), second);
}

}  // namespace
