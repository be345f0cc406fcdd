#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/media/PhotoLibrary.h"

// Holds a photo library's queue from now until released (at the latest when it goes), so that what
// is asked of the library meanwhile waits behind it, as behind a slow folder.
class LibraryQueueHold {
public:
    explicit LibraryQueueHold(platform::PhotoLibrary& library) {
        library.enqueue([state = state_] {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->released; });
        });
    }
    ~LibraryQueueHold() { release(); }
    LibraryQueueHold(const LibraryQueueHold&) = delete;
    LibraryQueueHold& operator=(const LibraryQueueHold&) = delete;

    void release() {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
