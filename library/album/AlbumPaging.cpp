/*
 * Does the album pager's arithmetic and keeps track of full-picture decodes. The free functions
 * turn a scroll position, page size or picture size into pages, a title and frames. The tracker
 * holds the pages still on thumbnails and the one queued decode, which is released by delivery,
 * skipping or clearing.
 */
#include "library/album/AlbumPaging.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Localization.h"

namespace album_paging {

// Halves round away from zero: 2.5 gives page 3.
int fileIndexForPosition(double position) { return int(std::lround(position)); }

std::vector<int> pagesForPosition(double position, int count) {
    std::vector<int> pages;
    // Position 2.3 gives pages 2 and 3; pulled back to -0.2, floor gives -1, and only page 0
    // remains.
    const int first = int(std::floor(position));
    for (int page : {first, first + 1})
        if (page >= 0 && page < count) pages.push_back(page);
    return pages;
}

std::string title(int fileIndex, int count) {
    if (count <= 0) return platform::localized("No images");
    const std::string format = platform::localized("%d of %d");
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), fileIndex + 1, count);
    return text;
}

platform::Rect imageFrame(int index, platform::Size page, platform::Size image) {
    const float W = page.width, H = page.height;
    const float w = image.width, h = image.height;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return platform::Rect::make(index * W, 0, 0, 0);
    // Narrower than the page, so the height fills it: a 400 x 800 picture on a 1000 x 800 page is
    // 400 wide, 300 from the page's left edge.
    if (w / h < W / H) {
        const float width = std::min(H * w / h, W);
        return platform::Rect::make(index * W + (W - width) / 2, 0, width, H);
    }
    const float height = std::min(h * W / w, H);
    return platform::Rect::make(index * W, (H - height) / 2, W, height);
}

platform::Rect playButtonFrame(int index, platform::Size page) {
    return platform::Rect::make(index * page.width + (page.width - playButtonSide) / 2,
                                (page.height - playButtonSide) / 2, playButtonSide, playButtonSide);
}

} // namespace album_paging

std::optional<int> FullPictureLoads::decodeToQueue(int fileIndex) {
    // A page is queued only while it shows a thumbnail and is not the one already queued.
    if (!wantsFullPicture(fileIndex) || fileIndex == backgroundLoadIndex_) return std::nullopt;
    backgroundLoadIndex_ = fileIndex;
    return fileIndex;
}

void FullPictureLoads::delivered(int index) {
    thumbnails_.erase(index);
    // A late picture for page 3 leaves the mark alone when page 4 has been queued since.
    if (index == backgroundLoadIndex_) backgroundLoadIndex_ = -1;
}

void FullPictureLoads::skipped(int index) {
    // The thumbnail entry stays, so the page still wants its full picture.
    if (index == backgroundLoadIndex_) backgroundLoadIndex_ = -1;
}

void FullPictureLoads::clear() {
    thumbnails_.clear();
    backgroundLoadIndex_ = -1;
}
