#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

// Where the album grid's square tiles go: oldest first, row by row, below the navigation bar the
// scroller lies under. Only the tiles of the rows that cross the visible part are made.
struct AlbumGridLayout {
    static constexpr float phonePitch = 80;
    static constexpr float tabletPitch = 146;

    float pitch = tabletPitch;
    float width = 0;      // the scroller's width
    float barHeight = 0;  // the navigation bar over the top of the content
    int count = 0;        // album items

    // The whole pitches that fit in the width (at least one).
    int columns() const;
    int rows() const;
    platform::Rect tileFrame(int item) const;
    platform::Size contentSize() const;
    // The offset that shows the bottom of the content (the newest items), 0 when everything fits.
    float bottomOffset(float visibleHeight) const;

    struct Rows {
        int first = 0;
        int last = 0;
    };
    // The rows crossing the visible part at vertical offset `offsetY`; nothing when none does.
    std::optional<Rows> visibleRows(float offsetY, float visibleHeight) const;
    // The items of those rows that exist, in order.
    std::vector<int> visibleItems(float offsetY, float visibleHeight) const;
};

// The names of the ticked items, in ascending index order: a copy for work off the main thread
// and for deleting, taken before the album's list changes.
std::vector<std::string> selectedNames(const std::vector<std::string>& photos, const std::set<int>& selected);
