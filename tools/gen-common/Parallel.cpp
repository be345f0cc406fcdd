/*
 * Shares rows among up to eight threads through one atomic counter.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace art {

void parallelRows(int height, const std::function<void(int)>& row)
{
    // hardware_concurrency may return 0, hence the minimum of one worker.
    const int workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (int y; (y = next.fetch_add(1)) < height;) row(y);
        });
    // The threads hold references to locals here, so all must finish before returning.
    for (std::thread& t : threads) t.join();
}

} // namespace art
