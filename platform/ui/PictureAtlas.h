#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/media/Image.h"

namespace platform {

// Small interface pictures (thumbnails, icons) share a few large textures, so that a screenful of
// them is drawn in a handful of draws rather than one each. A page is cut into square cells of one
// size; a picture takes the smallest cell that holds it with a one-texel border, its edge texels
// repeated there so that filtering at its edges reads what a clamped texture of its own would.
// Needs the GL lock, in the context the pages belong to.
class PictureAtlas {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kSmallestCell = 64, kLargestCell = 256;

    struct Placement {
        unsigned texture = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the picture's texels in the page
        int page = -1, cell = -1;
    };

    PictureAtlas() = default;
    ~PictureAtlas();  // deletes the pages
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // Whether a picture of this size goes in a cell rather than a texture of its own.
    static bool holds(int width, int height);
    // Uploads the picture into a free cell (a new page when none is free). Nothing for one it
    // does not hold.
    std::optional<Placement> place(const Image& image);
    void release(const Placement& placement);
    // Forgets the pages without deleting them, for when their context is gone.
    void abandon();
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        unsigned texture = 0;
        int cellSide = 0;
        std::vector<int> freeCells;
    };
    static int cellSideFor(int width, int height);

    std::vector<Page> pages_;
};

} // namespace platform
