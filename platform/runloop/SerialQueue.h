#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A named queue that runs its work one item at a time, in order, on a thread of its own.
// Destruction runs the work already queued and drops delayed work whose time has not come.
// Its last owner may let go from the queue's own work: the thread then finishes the queued work
// on its own and ends.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    // True on the queue's own thread.
    bool isCurrent() const;

    void async(std::function<void()> work);
    // Runs the work on the queue and returns when it is done; on the queue's own thread it runs at once.
    void sync(const std::function<void()>& work);
    // Queues the work once `seconds` have passed on the current Clock.
    void asyncAfter(double seconds, std::function<void()> work);

    // Queues delayed work that is due by now, then waits until everything queued so far has run.
    // Called on the queue's own thread it does nothing.
    void drain();

private:
    // What the thread works on; it outlives the queue object while the thread finishes.
    struct State;

    const std::string label_;
    std::shared_ptr<State> state_;
    std::uint64_t clockListener_ = 0;
    std::thread thread_;
};

} // namespace platform
