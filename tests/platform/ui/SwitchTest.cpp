/*
 * Checks that a switch flips on a tap, ignores a touch lifted outside it or made while it is
 * disabled, and slides its knob over time. The fixture counts ValueChanged events, which come from
 * touches and not from setting the switch in code.
 */
#include <gtest/gtest.h>

#include "platform/ui/Switch.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::ControlEvent;
using platform::Point;
using platform::Rect;
using platform::Switch;

namespace {

class SwitchTest : public UITestFixture {
protected:
    SwitchTest() {
        window->addSubview(toggle);
        toggle->addAction([this](platform::Control&) { ++changes; }, ControlEvent::ValueChanged);
    }

    Point centre() const { return toggle->convertPointToView(toggle->bounds().mid(), nullptr); }

    std::shared_ptr<Switch> toggle = std::make_shared<Switch>(Rect::make(100, 100, 51, 31));
    int changes = 0;
};

TEST_F(SwitchTest, AClickFlipsItAndReportsEachFlip) {
    touches.tap(centre());
    EXPECT_TRUE(toggle->isOn());
    touches.tap(centre());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(SwitchTest, ATouchLiftedOutsideOrADisabledSwitchLeavesItAlone) {
    auto id = touches.down(centre());
    // The switch ends at y 131 and the finger lifts at 315.5, far below it.
    touches.move(id, {centre().x, centre().y + 200});
    touches.up(id, {centre().x, centre().y + 200});
    EXPECT_FALSE(toggle->isOn());
    toggle->setEnabled(false);
    touches.tap(centre());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 0);
}

TEST_F(SwitchTest, SettingInCodeSendsNothingAndTheKnobSlidesToItsSide) {
    toggle->setOn(true, true);
    EXPECT_EQ(changes, 0);
    // The knob's frame is at its final place at once; only the presented centre, read below,
    // travels there.
    EXPECT_EQ(toggle->knob()->frame(), toggle->knobFrame(true));
    const float start = toggle->knobFrame(false).midX();
    const float end = toggle->knobFrame(true).midX();
    runFor(Switch::knobDuration / 2);
    const float halfway = toggle->knob()->presentedCenter().x;
    EXPECT_GT(halfway, start);
    EXPECT_LT(halfway, end);
    // One and a half durations have now passed, so the knob must also stay at the end.
    runFor(Switch::knobDuration);
    EXPECT_FLOAT_EQ(toggle->knob()->presentedCenter().x, end);
}

} // namespace
