/*
 * Exercises the window backend on a real display: presenting a layer, passing on SDL events and
 * presenting from a second thread. The fixture skips unless Auto resolves to Window, and otherwise
 * creates the context whose window the tests use. Both presenting tests take the same path: lock
 * the context, get storage for a renderbuffer from the layer, attach and clear it, then present.
 * An overlay hook reads the centre pixel of the window during the present, and the colour is
 * compared with the one cleared.
 */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/gl/Window.h"

using platform::GLContext;

// Opt-in: runs only with a display and without VANTOR_HEADLESS=1, e.g.
//   xvfb-run -a tests/vantor_tests --gtest_filter='WindowBackend*'
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP() returns from SetUp() and keeps the test body from running, so no test meets
        // the null context_ it leaves.
        if (GLContext::resolve(GLContext::Backend::Auto) != GLContext::Backend::Window) {
            GTEST_SKIP() << "no display (or VANTOR_HEADLESS=1)";
        }
        context_ = GLContext::create(GLContext::Backend::Window);
        ASSERT_NE(context_, nullptr);
        ASSERT_NE(context_->window(), nullptr);
    }

    std::shared_ptr<GLContext> context_;
};

// The overlay hook runs after the layer reached the window's back buffer and
// before the swap, so what it reads there is what the layer showed.
TEST_F(WindowBackendTest, PresentDrawsTheLayerOnTheWindowThenTheOverlay) {
    platform::Window& window = *context_->window();
    EXPECT_GT(window.pixelWidth(), 0);
    EXPECT_GT(window.pixelHeight(), 0);

    platform::GLLock lock(*context_);
    platform::DrawableLayer layer;
    // The bounds are in the window's own units and the scale is handed over separately. Both are
    // set before the layer is asked for storage and for its pixel size.
    layer.setBounds(float(window.width()), float(window.height()));
    layer.setContentScale(window.contentScale());
    GLuint framebuffer = 0, renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // renderbufferStorage() is given no renderbuffer name, so it relies on this binding.
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(layer.renderbufferStorage(*context_));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glViewport(0, 0, layer.pixelWidth(), layer.pixelHeight());
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Starts at -1, which no framebuffer has, so a hook that never ran cannot pass the check for
    // 0, the window's own framebuffer.
    GLint overlayFramebuffer = -1;
    std::uint8_t centre[4] = {};
    layer.setOverlayHook([&] {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &overlayFramebuffer);
        glReadPixels(window.pixelWidth() / 2, window.pixelHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    });
    ASSERT_TRUE(layer.presentRenderbuffer());

    EXPECT_EQ(overlayFramebuffer, 0);
    EXPECT_EQ(centre[0], 255);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(centre[1], 128, 1);
    EXPECT_EQ(centre[2], 0);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Presenting must leave the caller's framebuffer bound, although 0 was bound while the hook
    // ran.
    EXPECT_EQ(GLuint(bound), framebuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}

TEST_F(WindowBackendTest, PollHandsEventsOnAndNotesAQuit) {
    platform::Window& window = *context_->window();
    int quitEvents = 0;
    // The comparison adds 1 for a quit and 0 for other events, so whatever else arrives does not
    // change the count.
    window.setEventHandler([&](const SDL_Event& event) { quitEvents += event.type == SDL_QUIT; });
    window.pollEvents(); // whatever the window manager sent on opening
    EXPECT_FALSE(window.quitRequested());

    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // At least 1, since the window manager may have queued events of its own; the count of quits
    // has to be exact.
    EXPECT_GE(window.pollEvents(), 1);
    EXPECT_EQ(quitEvents, 1);
    EXPECT_TRUE(window.quitRequested());
}

// Render passes present from the render queue, not from the thread that made the window.
TEST_F(WindowBackendTest, AnotherThreadDrawsAndPresents) {
    platform::Window& window = *context_->window();
    platform::DrawableLayer layer;
    layer.setBounds(float(window.width()), float(window.height()));
    // Written by the render thread and read after join(), so no atomic is needed. It stays false
    // if the thread returns early for lack of storage, and the check below then fails.
    bool presented = false;
    std::uint8_t centre[4] = {};
    std::thread renderThread([&] {
        platform::GLLock lock(*context_);
        GLuint framebuffer = 0, renderbuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &renderbuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        if (!layer.renderbufferStorage(*context_)) {
            return;
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glViewport(0, 0, layer.pixelWidth(), layer.pixelHeight());
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        layer.setOverlayHook([&] {
            glReadPixels(window.pixelWidth() / 2, window.pixelHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        });
        presented = layer.presentRenderbuffer();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    });
    // This thread must not hold the GL lock here: the render thread needs it to finish, and join()
    // would never return.
    renderThread.join();
    EXPECT_TRUE(presented);
    // centre starts as zeros, so it is this check that proves the hook ran; the one for red would
    // pass on an untouched buffer.
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[0], 0);
}
