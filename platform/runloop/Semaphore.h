#pragma once

#include <climits>
#include <semaphore>

namespace platform {

// Counting semaphore: admits as many waiters as it has been signalled (plus the initial count).
class Semaphore {
public:
    explicit Semaphore(int initial);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void wait();
    // Takes one count only if one is free right now; never waits.
    bool tryWait();
    void signal();

private:
    std::counting_semaphore<INT_MAX> semaphore_;
};

} // namespace platform
