// The display-link side of the frame loop: ticks on the main run loop, passes on the render queue.
#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/support/ReleasedGLLock.h"

#include <condition_variable>
#include <mutex>

namespace {

// Holds passes inside the scene's draw until opened.
class Gate {
public:
    // Reports the arrival and then blocks. Waiting releases the mutex, so that waitUntilEntered
    // and open can get in from the test thread.
    void pass() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Returns at once if enough passes have come already, because the count is kept under the
    // mutex and an early notification is not lost.
    void waitUntilEntered(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        // Stays open for good. Later draws go through the same hook and would otherwise block the
        // drain for ever.
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

class FrameLoop : public GLViewTest {
protected:
    // The clock moves by one refresh interval before the run loop turns, since time stands still
    // without it and no new tick would fall due.
    void tick() {
        clock.advance(platform::DisplayLink::refreshInterval);
        platform::RunLoop::main().runOnce();
    }
    void tickAndFinish() {
        tick();
        // A tick only hands the pass to the render queue; draining waits until it has ended, so
        // that its results can be read.
        SourceHandler::theHandler()->dispatchQueue().drain();
    }
};

} // namespace

TEST_F(FrameLoop, TicksAreDroppedNeverQueuedWhileAPassRuns) {
    Gate gate;
    scene->onDraw = [&] { gate.pass(); };
    source->start();
    ReleasedGLLock released(context());

    tick();
    // The first pass must be inside draw before the next five ticks come. They all meet a running
    // pass and are dropped, which leaves one draw after the gate opens.
    gate.waitUntilEntered(1);
    for (int i = 0; i < 5; ++i) tick();
    gate.open();
    SourceHandler::theHandler()->dispatchQueue().drain();
    EXPECT_EQ(scene->draws, 1);

    tickAndFinish();
    EXPECT_EQ(scene->draws, 2);
    EXPECT_EQ(source->frameNumber(), 2);
    EXPECT_TRUE(source->loaded());
    // The semaphore is free again once the pass has ended.
    EXPECT_TRUE(SourceHandler::theHandler()->displaySemaphore().tryWait());
    // The tryWait above took the semaphore, so it has to be given back or the next pass would find
    // it occupied.
    SourceHandler::theHandler()->displaySemaphore().signal();
}

TEST_F(FrameLoop, RecordingAdmitsFortyPassesASecondFromSixtyTicks) {
    SourceHandler::theHandler()->setRecording(true);
    source->start();
    ReleasedGLLock released(context());
    // The first second lets the pacing settle and is not counted.
    for (int i = 0; i < 60; ++i) tickAndFinish();
    const auto before = view->presentedPassCount();
    // 180 ticks at sixty a second are three seconds, which at forty passes a second makes 120. The
    // tolerance of one allows for where in the rhythm the count begins.
    for (int i = 0; i < 180; ++i) tickAndFinish();
    EXPECT_NEAR(double(view->presentedPassCount() - before), 120.0, 1.0);
}

TEST_F(FrameLoop, RefusedPassesCountAsFramesButBlankFramesDoNot) {
    source->start();
    ReleasedGLLock released(context());
    source->skipBlank = true;
    tickAndFinish();
    EXPECT_EQ(source->frameNumber(), 0);
    source->skipBlank = false;
    // With a still requested the view turns the pass down: the scene draws nothing, yet the frame
    // number goes up to 1.
    view->setPictureState(ZizivEzereView::stillRequested);
    tickAndFinish();
    EXPECT_EQ(source->frameNumber(), 1);
    EXPECT_EQ(scene->draws, 0);
}

TEST_F(FrameLoop, ASessionErrorRestartsTheSourceOnceAfterTheTick) {
    source->start();
    ReleasedGLLock released(context());
    source->setRestartSessionRequested(true);
    tickAndFinish();
    // The restart is left to the main run loop, which needs another turn after the pass has ended.
    platform::RunLoop::main().runOnce();
    EXPECT_FALSE(source->restartSessionRequested());
    EXPECT_TRUE(source->animating());
    const auto crumbs = platform::CrashReporter::shared().breadcrumbs();
    ASSERT_FALSE(crumbs.empty());
    EXPECT_EQ(crumbs.back(), "restartSession");
    tickAndFinish();
    EXPECT_GE(scene->draws, 2);
}

TEST_F(FrameLoop, AStoppedSourceRendersNothing) {
    source->start();
    ReleasedGLLock released(context());
    tickAndFinish();
    source->stop();
    EXPECT_FALSE(source->animating());
    // The single draw expected below is from the pass before stop; these three ticks add none.
    for (int i = 0; i < 3; ++i) tickAndFinish();
    EXPECT_EQ(scene->draws, 1);
}
