/*
 * Checks the album grid's arithmetic with no view involved: square tiles laid out row by row below
 * a bar, and the rows and items that a scroll offset brings into view. Each layout is built from
 * pitch, width, bar height and item count. The last test covers turning selected indices into file
 * names.
 */
#include <gtest/gtest.h>

#include "library/album/AlbumGridLayout.h"

using platform::Rect;

namespace {

TEST(AlbumGridLayout, ColumnsRowsAndContentFromTheWidthAndPitch) {
    struct Case {
        float pitch, width;
        int count;
        int columns, rows;
        float contentHeight;
    };
    const float bar = 44;
    // Columns are the whole pitches that fit, and rows round up: 768 / 146 gives 5 columns, so 12
    // items need 3 rows. With no items the content is still as high as the bar.
    const Case cases[] = {
        {80, 320, 12, 4, 3, 3 * 80 + bar},
        {146, 768, 12, 5, 3, 3 * 146 + bar},
        {146, 1280, 3, 8, 1, 146 + bar},
        {146, 100, 2, 1, 2, 2 * 146 + bar},  // narrower than a tile: still one column
        {146, 768, 0, 5, 0, bar},
    };
    for (const Case& c : cases) {
        AlbumGridLayout layout{c.pitch, c.width, bar, c.count};
        EXPECT_EQ(layout.columns(), c.columns) << c.width;
        EXPECT_EQ(layout.rows(), c.rows) << c.width;
        EXPECT_EQ(layout.contentSize().height, c.contentHeight) << c.width;
    }
    AlbumGridLayout phone{80, 320, bar, 12};
    EXPECT_EQ(phone.tileFrame(0), Rect::make(0, bar, 80, 80));
    // With 4 columns, item 6 is column 2 of row 1, hence x = 2 * 80.
    EXPECT_EQ(phone.tileFrame(6), Rect::make(160, bar + 80, 80, 80));
    EXPECT_EQ(phone.bottomOffset(200), 3 * 80 + bar - 200) << "opens on the newest row";
    EXPECT_EQ(phone.bottomOffset(480), 0) << "everything fits: opens at the top";
}

TEST(AlbumGridLayout, OnlyTheRowsCrossingTheVisiblePartHaveTiles) {
    AlbumGridLayout layout{100, 400, 50, 30};  // 4 columns, 8 rows
    struct Case {
        float offset, visible;
        int first, last;
    };
    // The bar comes off before dividing by the pitch: offset 250 gives (250 - 50) / 100 = row 2,
    // and its lower edge (550 - 50) / 100 = row 5, which counts although it only touches that
    // edge.
    const Case cases[] = {{0, 300, 0, 2}, {250, 300, 2, 5}, {749, 100, 6, 7}};
    for (const Case& c : cases) {
        auto rows = layout.visibleRows(c.offset, c.visible);
        ASSERT_TRUE(rows) << c.offset;
        EXPECT_EQ(rows->first, c.first) << c.offset;
        EXPECT_EQ(rows->last, c.last) << c.offset;
    }
    auto items = layout.visibleItems(749, 100);
    // Rows 6 and 7 would hold items 24 to 31, but the album ends at 29.
    EXPECT_EQ(items, (std::vector<int>{24, 25, 26, 27, 28, 29})) << "items past the album's end are left out";
    EXPECT_EQ(layout.visibleItems(0, 300).size(), 12u);
}

TEST(AlbumGridLayout, SelectedNamesAreACopyInIndexOrder) {
    const std::vector<std::string> photos{"1.jpg", "2.jpg", "3.mov", "4.jpg"};
    EXPECT_EQ(selectedNames(photos, {3, 0, 2}), (std::vector<std::string>{"1.jpg", "3.mov", "4.jpg"}));
    EXPECT_EQ(selectedNames(photos, {7}), std::vector<std::string>{}) << "an index past the end is left out";
}

} // namespace
