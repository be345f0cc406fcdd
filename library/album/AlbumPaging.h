#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

// The pager's arithmetic, apart from its views: which pages of a paging scroller have views for a
// scroll position, which page is current, the title, where a page's picture and play button go,
// and which full pictures are wanted. Positions are the scroll offset divided by the page width.
namespace album_paging {

// The page under the middle of the screen: the position rounded to the nearest page.
int fileIndexForPosition(double position);
// The pages that can be on screen at the position: floor(position) and the next, those within
// 0 .. count - 1.
std::vector<int> pagesForPosition(double position, int count);
// "%d of %d" with the page (from 1) and the count, or "No images" for an empty album.
std::string title(int fileIndex, int count);

// A picture of `image` size fitted into page `index` of `page` size, keeping its aspect.
platform::Rect imageFrame(int index, platform::Size page, platform::Size image);
// The 72-point play button in the middle of page `index`.
platform::Rect playButtonFrame(int index, platform::Size page);
inline constexpr float playButtonSide = 72;

} // namespace album_paging

// Which picture pages still show their thumbnail and want the full picture, and which one has
// been queued for decoding. One decode is queued per page change at most: a page already queued
// is not queued again until its picture arrives or the decode is skipped.
class FullPictureLoads {
public:
    // A picture page made with its thumbnail wants the full picture; a page showing the file
    // itself (no thumbnail) or a movie page does not.
    void pageShowsThumbnail(int index) { thumbnails_.insert(index); }
    void pageShowsFile(int index) { thumbnails_.erase(index); }
    // The page to queue a decode for when `fileIndex` became current, nothing when it has its
    // picture or is queued already.
    std::optional<int> decodeToQueue(int fileIndex);
    // The decoded picture reached its page.
    void delivered(int index);
    // The decode found its page no longer current and did nothing: the page may be queued again
    // when it becomes current once more.
    void skipped(int index);
    // Every page goes with the album's pages being rebuilt (a deletion).
    void clear();

    bool wantsFullPicture(int index) const { return thumbnails_.count(index) != 0; }
    int backgroundLoadIndex() const { return backgroundLoadIndex_; }

private:
    std::set<int> thumbnails_;
    int backgroundLoadIndex_ = -1;
};
