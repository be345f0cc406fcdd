/*
 * Tests that the GL lock admits one thread at a time, counts nested locking and carries the
 * context from thread to thread. The fixture makes a headless context for each test, which then
 * locks it through GLLock scopes or through lock(), tryLock() and unlock() directly. Binary
 * semaphores put the steps of the threads in a fixed order, and the threads leave their results in
 * locals for the main thread to check. The pixel helpers need a current context, so they are
 * called with the lock held.
 */
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>
#include <thread>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "tests/support/HeadlessGL.h"

using platform::GLContext;
using platform::GLLock;

namespace {

// The fixture's context is deliberately not used: these tests take and give
// up the lock themselves, on threads of their own.
class GLLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = GLContext::create(GLContext::Backend::Headless);
        ASSERT_NE(context_, nullptr);
    }

    // EGL tracks the current context per thread, so this answers for the calling thread alone.
    bool isCurrentHere() const { return eglGetCurrentContext() == context_->eglContext(); }

    std::shared_ptr<GLContext> context_;
};

// Leaves the new texture bound. The null pointer allocates storage without filling it, so the
// contents are undefined until something is drawn.
GLuint makeTargetTexture(int size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

Rgba readPixel(int x, int y) {
    std::uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

void expectColour(Rgba actual, Rgba expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

} // namespace

TEST_F(GLLockTest, OutermostLockBindsAndOutermostUnlockUnbinds) {
    EXPECT_EQ(context_->lockDepth(), 0);
    EXPECT_FALSE(isCurrentHere());
    {
        GLLock outer(*context_);
        EXPECT_TRUE(isCurrentHere());
        {
            GLLock inner(*context_);
            // An ASSERT, because the unlock() below pairs with this try: after a failed try it
            // would give up the hold that belongs to inner. The depth goes 1, 2, 3 on the way in
            // and 2, 1, 0 on the way out.
            ASSERT_TRUE(context_->tryLock());
            EXPECT_EQ(context_->lockDepth(), 3);
            context_->unlock();
            EXPECT_EQ(context_->lockDepth(), 2);
        }
        EXPECT_EQ(context_->lockDepth(), 1);
        EXPECT_TRUE(isCurrentHere()) << "an inner unlock must keep the context current";
    }
    EXPECT_EQ(context_->lockDepth(), 0);
    EXPECT_FALSE(context_->isLockedByCurrentThread());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// Both threads stay alive throughout, so the context moving from one to the
// other only works when the first really let go of it.
TEST_F(GLLockTest, ContextMovesBetweenLiveThreadsAndKeepsItsObjects) {
    constexpr int size = 4;
    // Both start at 0, so an acquire() blocks until the other thread has released: first draws,
    // second reads and draws, first reads again.
    std::binary_semaphore firstDrew(0), secondDrew(0);
    GLuint framebuffer = 0;
    Rgba seenBySecond, seenByFirstAgain;
    bool secondWasCurrent = false;
    GLenum secondError = GL_NO_ERROR;

    std::thread first([&] {
        {
            GLLock lock(*context_);
            GLuint texture = makeTargetTexture(size);
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            glViewport(0, 0, size, size);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Comes after the scope of the lock has closed. With the lock still held, first would wait
        // for secondDrew while second waited for the lock, and neither would go on.
        firstDrew.release();
        secondDrew.acquire();
        // The framebuffer is not bound again: the binding is state of the context, and second left
        // the same framebuffer bound.
        GLLock lock(*context_);
        seenByFirstAgain = readPixel(size - 1, size - 1);
    });
    std::thread second([&] {
        firstDrew.acquire();
        {
            GLLock lock(*context_);
            secondWasCurrent = eglGetCurrentContext() == context_->eglContext();
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glEnable(GL_SCISSOR_TEST);
            // Limits the clear to the upper right quarter, x and y from 2 to 3. Pixel (0, 0)
            // therefore keeps the first thread's red, and (3, 3) turns green.
            glScissor(size / 2, size / 2, size / 2, size / 2);
            glClearColor(0, 1, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            seenBySecond = readPixel(0, 0);
            secondError = glGetError();
        }
        secondDrew.release();
    });
    first.join();
    second.join();

    EXPECT_TRUE(secondWasCurrent);
    EXPECT_EQ(secondError, GLenum(GL_NO_ERROR));
    expectColour(seenBySecond, {255, 0, 0, 255});     // drawn by the first thread
    expectColour(seenByFirstAgain, {0, 255, 0, 255}); // drawn by the second thread
}

// Each thread in turn holds the lock while the other tries to take it; the tries are answered at
// once, so what they answer shows the exclusion without depending on which thread runs first.
TEST_F(GLLockTest, OtherThreadWaitsWhileTheLockIsHeld) {
    std::binary_semaphore aboutToLock(0), otherHolds(0), mainTried(0);
    // Starts at true, the failing answer, so the check cannot pass unless the other thread stored
    // its result. The two flags below start at false for the same reason.
    std::atomic<bool> tryLockSucceeded{true};
    std::atomic<bool> acquired{false};
    std::atomic<bool> wasCurrent{false};

    context_->lock();
    std::thread other([&] {
        tryLockSucceeded = context_->tryLock();
        aboutToLock.release();
        GLLock lock(*context_);
        acquired = true;
        wasCurrent = eglGetCurrentContext() == context_->eglContext();
        otherHolds.release();
        // Keeps the lock held until the main thread has made its try; without this wait the lock
        // could already be free by then, and the try would succeed.
        mainTried.acquire();
    });
    aboutToLock.acquire();
    EXPECT_FALSE(tryLockSucceeded) << "the other thread got the lock while this one held it";
    context_->unlock();
    otherHolds.acquire();
    const bool mainGotIt = context_->tryLock();
    // Balances a try that got through, so that the depth is not left raised as well.
    if (mainGotIt) context_->unlock();
    // Must come before join(), because the other thread does not finish until it gets this signal.
    mainTried.release();
    other.join();

    EXPECT_FALSE(mainGotIt) << "this thread got the lock while the other one held it";
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(wasCurrent);
    EXPECT_EQ(context_->lockDepth(), 0);
}

TEST_F(GLLockTest, UnlockWithoutHoldingTheLockAborts) {
    // The threadsafe style starts the test program anew for the child instead of only forking,
    // which matters when the process may already have other threads. The child runs SetUp() again
    // and so has a context of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(context_->unlock(), "GLContext: unlock\\(\\) by a thread that does not hold the GL lock");
}
