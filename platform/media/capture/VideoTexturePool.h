#pragma once

#include <mutex>
#include <vector>

namespace platform {

// Texture names a VideoTextureCache may reuse: each keeps the storage it was last given.
struct VideoTexturePool {
    struct Entry {
        unsigned name;
        unsigned internalFormat;
        int width, height;
        // Given back since the cache's last flush: the next frame of the same stream takes it again.
        bool recent = true;
    };

    std::mutex mutex;
    std::vector<Entry> free;

    void giveBack(Entry entry)
    {
        entry.recent = true;
        std::lock_guard lock(mutex);
        free.push_back(entry);
    }
};

} // namespace platform
