/*
 * Checks a table view's layout, cell reuse, selection, scrolling and keyboard handling against a
 * small data source. Each test first calls the fixture's show with the row count of each section,
 * which connects the data source and the selection handler, puts the table in the window and loads
 * it. Taps go through the window, while key presses are handed to the table directly. Rows are 44
 * points high and the table 440, so ten rows fill it exactly, and the expected offsets and row
 * numbers follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::IndexPath;
using platform::Key;
using platform::Point;
using platform::Rect;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Sections of numbered rows; the first has no header. Counts how often cells are configured.
class Rows : public platform::TableViewDataSource {
public:
    explicit Rows(std::vector<int> counts) : counts(std::move(counts)) {}
    int numberOfSections(const TableView&) const override { return int(counts.size()); }
    int numberOfRows(const TableView&, int section) const override { return counts[std::size_t(section)]; }
    std::string titleForHeader(const TableView&, int section) const override {
        return section == 0 ? std::string() : "Section " + std::to_string(section);
    }
    void configureCell(const TableView&, TableViewCell& cell, IndexPath path) const override {
        ++configured;
        cell.textLabel().setText(std::to_string(path.section) + "." + std::to_string(path.row));
        // The test of a switch inside a row finds its switch in row 1 through this line.
        if (path.row == 1) cell.setAccessoryView(std::make_shared<platform::Switch>());
    }

    // Public so that a test can change the counts and then call reloadData.
    std::vector<int> counts;
    // Mutable because configureCell is const but still has to count.
    mutable int configured = 0;
};

class TableViewTest : public UITestFixture {
protected:
    void show(std::vector<int> counts) {
        rows = std::make_shared<Rows>(std::move(counts));
        table->setDataSource(rows);
        table->setSelectionHandler([this](TableView&, IndexPath path) { selected.push_back(path); });
        window->addSubview(table);
        table->reloadData();
    }
    Point windowPointOf(IndexPath path) const {
        return table->convertPointToView(table->rectForRow(path).mid(), nullptr);
    }

    // 440 points high: ten rows of 44.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect::make(0, 40, 320, 440));
    // Null until show is called.
    std::shared_ptr<Rows> rows;
    std::vector<IndexPath> selected;
};

TEST_F(TableViewTest, OnlyTheRowsOnScreenHaveCellsForAnOffset) {
    show({10000});
    struct Case {
        float offset;
        int first, last;
    };
    // At offset 22, half of row 0 and half of row 10 show, which makes eleven rows. The last
    // offset, 44 × 9990 = 439560, is the furthest the table scrolls: 440000 points of rows less
    // the 440 in view.
    for (const Case& c : {Case{0, 0, 9}, Case{22, 0, 10}, Case{44 * 500, 500, 509}, Case{44 * 9990, 9990, 9999}}) {
        table->setContentOffset({0, c.offset});
        auto visible = table->indexPathsForVisibleRows();
        ASSERT_FALSE(visible.empty()) << c.offset;
        EXPECT_EQ(visible.front().row, c.first) << c.offset;
        EXPECT_EQ(visible.back().row, c.last) << c.offset;
        EXPECT_EQ(int(visible.size()), c.last - c.first + 1) << c.offset;
        EXPECT_EQ(table->cellForRow({0, c.first})->textLabel().text(), "0." + std::to_string(c.first));
    }
    // Scrolling through reuses the cells rather than making one per row.
    EXPECT_LE(table->subviews().size(), 12u);
    // The four offsets show 10 + 11 + 10 + 10 = 41 rows, so 60 leaves some slack but would not
    // allow configuring the rows skipped in between.
    EXPECT_LT(rows->configured, 60);
}

TEST_F(TableViewTest, HeadersTakeRoomOnlyWhereTheyHaveTitles) {
    show({2, 3});
    EXPECT_EQ(table->rectForRow({0, 0}).minY(), 0);
    EXPECT_EQ(table->rectForHeader(0).height(), 0);
    // Two rows of 44 come before it, and the empty header of section 0 adds nothing.
    EXPECT_EQ(table->rectForHeader(1).minY(), 88);
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), 88 + TableView::defaultHeaderHeight);
    EXPECT_EQ(table->contentSize().height, 5 * 44 + TableView::defaultHeaderHeight);
    EXPECT_EQ(table->indexPathForRowAt({10, 100}), std::nullopt);  // on the header
    // Fifty points below the header is past row 0, which ends at 44, and so in row 1.
    EXPECT_EQ(table->indexPathForRowAt({10, 88 + TableView::defaultHeaderHeight + 50}), (IndexPath{1, 1}));
}

TEST_F(TableViewTest, AClickOnARowSelectsItAndADragScrollsInstead) {
    show({3, 30});
    touches.tap(windowPointOf({0, 2}));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], (IndexPath{0, 2}));
    // The finger travels up by more than 300 points, which moves the content up and makes the
    // offset grow.
    touches.drag(windowPointOf({1, 5}), {160, 60});
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_GT(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, ASwitchInARowTakesItsOwnClick) {
    show({3});
    auto toggle = std::dynamic_pointer_cast<platform::Switch>(table->cellForRow({0, 1})->accessoryView());
    ASSERT_TRUE(toggle);
    touches.tap(toggle->convertPointToView(toggle->bounds().mid(), nullptr));
    EXPECT_TRUE(toggle->isOn());
    // The tap was used up by the switch and did not also select the row.
    EXPECT_TRUE(selected.empty());
}

TEST_F(TableViewTest, TheWheelScrollsTheList) {
    show({100});
    window->sendGestureEvent({platform::GestureKind::Scroll, 0, {160, 200}, {0, -3}});
    EXPECT_EQ(table->contentOffset().y, 3 * platform::ScrollView::wheelStep);
    // Row 2 covers 88 to 132 points, so this also ties wheelStep to a range: three steps must end
    // within that row.
    EXPECT_EQ(table->indexPathsForVisibleRows().front().row, 2);
}

TEST_F(TableViewTest, UpAndDownMoveAcrossSectionsAndReturnSelects) {
    show({1, 20});
    auto press = [&](Key key) { return table->keyPressed({key}); };
    EXPECT_TRUE(press(Key::Down));
    EXPECT_EQ(table->highlightedRow(), (IndexPath{0, 0}));
    EXPECT_TRUE(press(Key::Up));  // stays on the first row
    EXPECT_EQ(table->highlightedRow(), (IndexPath{0, 0}));
    // The first press leaves the single row of section 0 for {1, 0}; the other fourteen go on to
    // {1, 14}.
    for (int i = 0; i < 15; ++i) press(Key::Down);
    EXPECT_EQ(table->highlightedRow(), (IndexPath{1, 14}));
    // The highlighted row was scrolled into view and shows as highlighted.
    ASSERT_TRUE(table->cellForRow({1, 14}));
    EXPECT_TRUE(table->cellForRow({1, 14})->isHighlighted());
    EXPECT_TRUE(press(Key::Return));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], (IndexPath{1, 14}));
    // False tells the caller that the table had no use for the key.
    EXPECT_FALSE(press(Key::Space));
}

TEST_F(TableViewTest, ReloadingFewerRowsPullsTheOffsetBackAndDropsAStaleHighlight) {
    show({100});
    // Row 80 is at 3520 points. Five rows are only 220 high, less than the table, so after the
    // reload the only offset left is 0.
    table->setContentOffset({0, 44 * 80});
    table->keyPressed({Key::Down});
    rows->counts = {5};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 5u);
    table->setContentOffset({0, 0});
    rows->counts = {0};
    table->reloadData();
    EXPECT_EQ(table->highlightedRow(), std::nullopt);
    // With no row highlighted, Return has nothing to select and is not taken.
    EXPECT_FALSE(table->keyPressed({Key::Return}));
}

} // namespace
