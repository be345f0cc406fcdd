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
    };

    std::mutex mutex;
    std::vector<Entry> free;

    void giveBack(Entry entry)
    {
        std::lock_guard lock(mutex);
        free.push_back(entry);
    }
};

} // namespace platform
