#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"

namespace platform {

class DisplayLinkState;

// A loop of posted tasks, timers and display links on one thread. The main loop belongs to the thread
// that starts the process; the application calls run() (or runOnce() inside its own frame loop), tests
// call runOnce() after driving the clock by hand.
class RunLoop {
public:
    static RunLoop& main();

    // The constructing thread owns the loop.
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Thread-safe; the task runs on the loop's thread at its next turn.
    void post(std::function<void()> task);
    bool isOwnerThread() const;

    // One turn: the tasks posted before the call, then the due timers, then the display links whose
    // refresh has come. Tasks posted meanwhile wait for the next turn. Answers how many callbacks ran.
    std::size_t runOnce();
    // Turns until stop(); between turns blocks until a task arrives, a timer or refresh is due, or a
    // hand-driven clock moves.
    void run();
    // Thread-safe; makes run() return after its current turn.
    void stop();

    // Drops queued tasks, timers and display links (tests and shutdown).
    void discardPending();

    // Display refreshes: by default the clock paces display links at 60 Hz. A window that swaps on vsync
    // turns on external refresh and calls signalRefresh() after each swap instead.
    void setExternalRefresh(bool external);
    bool externalRefresh() const;
    void signalRefresh();

    // Used by Timer and DisplayLink.
    void addTimer(std::shared_ptr<Timer> timer);
    void addDisplayLink(std::shared_ptr<DisplayLinkState> link);
    void wake();

private:
    std::size_t runTasks();
    std::size_t fireTimers(double now);
    std::size_t refreshDisplayLinks(double now);
    double nextDeadline() const;  // absolute clock time, or +infinity
    // Waits for work unless a wake-up came after `seen` was counted.
    void waitForWork(std::uint64_t seen);

    const std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<DisplayLinkState>> links_;
    bool stopRequested_ = false;
    bool externalRefresh_ = false;
    bool refreshPending_ = false;
    std::uint64_t wakeCount_ = 0;
    Clock::ListenerId clockListener_ = 0;
};

// Hands work to the main thread without waiting.
void dispatchAsyncMain(std::function<void()> task);
bool isMainThread();

} // namespace platform
