/*
 * Sets up and clears away the surroundings of the texture tests, and reads textures back by
 * drawing them. The test thread holds the GL lock while it runs, so draining the queue means
 * letting go of the lock for a while. Tear-down first finishes or discards waiting work and then
 * flushes the cache, so that nothing queued can touch it afterwards.
 */
#include "tests/engine/render/TextureTestSupport.h"

#include "engine/render/TextureCache.h"
#include "platform/gl/GLContext.h"
#include "platform/media/BundleResources.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

const char* const vertexSource = R"(
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v_tcoord;
void main() {
    v_tcoord = tcoord;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const fragmentSource = R"(
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_tcoord;
void main() {
    gl_FragColor = texture2D(s_texture, v_tcoord);
}
)";

} // namespace

void TextureGLTest::SetUp()
{
    HeadlessGLTest::SetUp();
    // A fatal assertion in the base set-up returns only from that function, so it has to be
    // checked here. The cache then stays null, which TearDown allows for.
    if (HasFatalFailure())
        return;
    cache = TextureCache::create(sharedContext());
    bundle_ = home_.path() / "bundle";
    std::filesystem::create_directories(bundle_);
    platform::BundleResources::setFolderForTesting(bundle_);
}

void TextureGLTest::TearDown()
{
    if (cache) {
        drainTextureQueue();
        platform::RunLoop::main().discardPending();
        // Leave no GL work to a later test's context state.
        cache->flush(true);
    }
    platform::BundleResources::setFolderForTesting({});
    HeadlessGLTest::TearDown();
}

void TextureGLTest::drainTextureQueue()
{
    // The lock can be held several times over, and other threads get it only once every level is
    // released. The same number is taken again afterwards.
    const int depth = context().lockDepth();
    for (int i = 0; i < depth; ++i)
        context().unlock();
    TextureCache::textureQueue().drain();
    for (int i = 0; i < depth; ++i)
        context().lock();
}

void TextureGLTest::runMainLoop()
{
    platform::RunLoop::main().runOnce();
}

std::vector<std::uint8_t> TextureGLTest::textureContent(unsigned name, int width, int height)
{
    // Compiled at the first call and kept for later ones, so it relies on the GL context outliving
    // a single test.
    static GLuint program = 0;
    if (program == 0)
        program = compileProgram(vertexSource, fragmentSource);
    // Remembered and restored because callers may depend on the active unit. The texture binding
    // on unit 0 and the current program are not restored.
    GLint previousUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    RenderTarget target(width, height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "s_texture"), 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFullScreenQuad(program);
    // Read while the target still exists and before the default framebuffer is bound again.
    std::vector<std::uint8_t> pixels = target.readPixels();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(static_cast<GLenum>(previousUnit));
    return pixels;
}

Rgba TextureGLTest::texel(const std::vector<std::uint8_t>& content, int width, int x, int y)
{
    // Rows are tightly packed with 4 bytes per texel: x 3, y 1 at width 4 starts at byte (4 + 3) *
    // 4 = 28. The coordinates are not checked, so they must lie inside the content.
    const std::uint8_t* p = content.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void TextureGLTest::expectNear(Rgba actual, Rgba expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}
