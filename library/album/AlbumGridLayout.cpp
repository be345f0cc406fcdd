/*
 * Computes the album grid from its pitch, width, bar height and item count, with no state beyond
 * those fields. The column count is the base: rows, tile frames and visible items all derive from
 * it, so they agree for the same field values.
 */
#include "library/album/AlbumGridLayout.h"

#include <algorithm>
#include <cmath>

// A width of 800 at pitch 146 gives 5 columns. The minimum of 1 keeps the divisions by the column
// count valid.
int AlbumGridLayout::columns() const { return pitch > 0 ? std::max(1, int(width / pitch)) : 1; }

// Rounds up for a partly filled last row: 11 items in 5 columns take (11 + 4) / 5 = 3 rows.
int AlbumGridLayout::rows() const { return count <= 0 ? 0 : (count + columns() - 1) / columns(); }

platform::Rect AlbumGridLayout::tileFrame(int item) const {
    const int n = columns();
    return platform::Rect::make(pitch * float(item % n), barHeight + pitch * float(item / n), pitch, pitch);
}

platform::Size AlbumGridLayout::contentSize() const { return {width, pitch * float(rows()) + barHeight}; }

float AlbumGridLayout::bottomOffset(float visibleHeight) const {
    return std::max(contentSize().height - visibleHeight, 0.0f);
}

std::optional<AlbumGridLayout::Rows> AlbumGridLayout::visibleRows(float offsetY, float visibleHeight) const {
    if (pitch <= 0) return std::nullopt;
    // With pitch 146, bar 44, offset 300 and height 600 this gives rows 1 to 5. The rows are not
    // limited to existing ones.
    Rows rows{int(std::trunc((offsetY - barHeight) / pitch)), int(std::trunc((visibleHeight + offsetY - barHeight) / pitch))};
    if (rows.first > rows.last) return std::nullopt;
    return rows;
}

std::vector<int> AlbumGridLayout::visibleItems(float offsetY, float visibleHeight) const {
    std::vector<int> items;
    const auto range = visibleRows(offsetY, visibleHeight);
    if (!range) return items;
    const int n = columns();
    for (int row = range->first; row <= range->last; ++row)
        for (int column = 0; column < n; ++column) {
            const int item = row * n + column;
            // Drops the places of rows before the first or past the last item, and the empty end
            // of a partial row.
            if (item >= 0 && item < count) items.push_back(item);
        }
    return items;
}

std::vector<std::string> selectedNames(const std::vector<std::string>& photos, const std::set<int>& selected) {
    std::vector<std::string> names;
    // The set iterates in ascending order; an index the list no longer has is skipped.
    for (int index : selected)
        if (index >= 0 && index < int(photos.size())) names.push_back(photos[std::size_t(index)]);
    return names;
}
