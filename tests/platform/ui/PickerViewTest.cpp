#include <gtest/gtest.h>

#include "platform/ui/PickerView.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::PickerView;
using platform::Point;

namespace {

class PickerViewTest : public UITestFixture {
protected:
    PickerViewTest() {
        picker->setChoices({"Off", "2 Seconds", "5 Seconds", "10 Seconds", "15 Seconds", "30 Seconds"});
        window->addSubview(picker);
        picker->addAction([this](platform::Control&) { changes.push_back(picker->selectedRow()); },
                          platform::ControlEvent::ValueChanged);
    }
    // Window point of the row `offset` rows below the band.
    Point row(int offset) const { return {160, 100 + 80 + float(offset) * PickerView::rowHeight}; }

    std::shared_ptr<PickerView> picker =
        std::make_shared<PickerView>(platform::Rect::make(0, 100, 320, PickerView::rowHeight * PickerView::visibleRows));
    std::vector<int> changes;
};

TEST_F(PickerViewTest, ClicksChooseTheRowClicked) {
    picker->selectRow(2);
    touches.tap(row(1));
    touches.tap(row(-2));
    touches.tap(row(0)); // the band itself: no change
    touches.tap(row(-1)); // nothing above the first row
    EXPECT_EQ(changes, (std::vector<int>{3, 1, 0}));
}

TEST_F(PickerViewTest, DragsTurnTheWheelRowByRowWithinTheChoices) {
    const struct {
        int start;
        float dy;
        int expected;
    } cases[] = {
        {0, -2 * PickerView::rowHeight, 2}, // up brings later rows in
        {3, PickerView::rowHeight, 2},
        {1, -20 * PickerView::rowHeight, 5}, // clamped to the last
        {4, 20 * PickerView::rowHeight, 0},
        {2, 3, 2}, // too short for a drag: a click, here in the band
    };
    for (const auto& c : cases) {
        picker->selectRow(c.start);
        touches.drag(row(0) + Point{0, 0.4f * PickerView::rowHeight}, row(0) + Point{0, 0.4f * PickerView::rowHeight + c.dy});
        EXPECT_EQ(picker->selectedRow(), c.expected) << c.start << " " << c.dy;
    }
}

TEST_F(PickerViewTest, TheMouseWheelAndKeysMoveARowAtATime) {
    picker->selectRow(1);
    platform::GestureEvent wheel;
    wheel.kind = platform::GestureKind::Scroll;
    wheel.location = row(0);
    wheel.steps = {0, -1}; // towards the user: the next row
    window->sendGestureEvent(wheel);
    window->sendGestureEvent(wheel);
    wheel.steps = {0, 1};
    window->sendGestureEvent(wheel);
    picker->moveSelection(-5);
    picker->moveSelection(-1); // already at the first: no event
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 2, 0}));
}

TEST_F(PickerViewTest, NewChoicesKeepAValidSelection) {
    picker->selectRow(5);
    picker->setChoices({"Microphone", "None", "Music"});
    EXPECT_EQ(picker->selectedRow(), 0);
    picker->selectRow(7);
    EXPECT_EQ(picker->selectedRow(), 0);
    picker->setChoices({});
    EXPECT_EQ(picker->selectedRow(), -1);
    picker->moveSelection(1);
    EXPECT_TRUE(changes.empty());
}

} // namespace
