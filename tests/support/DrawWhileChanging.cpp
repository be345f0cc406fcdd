/*
 * Races a drawing thread against changes made on the calling thread.
 */
#include "tests/support/DrawWhileChanging.h"

#include <atomic>
#include <latch>
#include <thread>

#include "platform/gl/GLLock.h"
#include "tests/support/ReleasedGLLock.h"

void drawWhileChanging(platform::GLContext& context, const std::function<void()>& draw,
                       const std::function<void()>& change, int rounds)
{
    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::latch started(1);
    std::thread render([&] {
        bool first = true;
        // Counting passes as well keeps the thread drawing when the changes finish before the
        // third draw.
        while (!done || passes < 3) {
            {
                platform::GLLock lock(context);
                draw();
            }
            ++passes;
            if (first) started.count_down();
            first = false;
        }
    });
    // Must precede the wait: the render thread needs the lock for its first draw, so waiting with
    // it held would deadlock.
    ReleasedGLLock released(context);
    started.wait();
    for (int round = 0; round < rounds; ++round)
        change();
    done = true;
    render.join();
}
