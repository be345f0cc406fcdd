/*
 * Drives a slider with scripted touches and checks the values it ends on and the events it sends.
 * The fixture puts one slider with the range -1 to 1 in the test window and records its
 * ValueChanged events in a list, so a test can compare what was sent with what the slider holds.
 * Touches need window points, so a helper asks the slider's own layout where its thumb would be
 * for a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::ControlEvent;
using platform::Point;
using platform::Rect;
using platform::Slider;

namespace {

class SliderTest : public UITestFixture {
protected:
    SliderTest() {
        // The bounds go in before the value, because moving a bound can move the value with it.
        slider->setMinimumValue(-1);
        slider->setMaximumValue(1);
        slider->setValue(0);
        window->addSubview(slider);
        slider->addAction([this](platform::Control&) { values.push_back(slider->value()); }, ControlEvent::ValueChanged);
    }

    // Window points of the thumb's centre for a value.
    Point thumbCentreFor(float value) {
        // The thumb is moved to the value, measured and put back. Setting a value in code sends no
        // event, so the recorded list is not disturbed.
        const float saved = slider->value();
        slider->setValue(value);
        const Rect thumb = slider->thumbRect(slider->bounds());
        slider->setValue(saved);
        return slider->convertPointToView(thumb.mid(), nullptr);
    }

    std::shared_ptr<Slider> slider = std::make_shared<Slider>(Rect::make(20, 200, 280, 40));
    std::vector<float> values;
};

TEST_F(SliderTest, ValuesStayInTheRangeAndNaNIsIgnored) {
    struct Case {
        float set, expected;
    };
    // The order counts: NaN is expected to give -1 only because the case before it left the slider
    // there.
    for (const auto& c : {Case{0.5f, 0.5f}, Case{7, 1}, Case{-7, -1}, Case{std::numeric_limits<float>::quiet_NaN(), -1},
                          Case{std::numeric_limits<float>::infinity(), 1}}) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    slider->setMinimumValue(2);
    EXPECT_EQ(slider->maximumValue(), 2) << "a minimum above the maximum takes it along";
    EXPECT_EQ(slider->value(), 2);
    slider->setMinimumValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->minimumValue(), 2);
    EXPECT_TRUE(values.empty()) << "values set in code send nothing";
}

TEST_F(SliderTest, DraggingTheThumbSendsEveryValueOnTheWayAndStopsAtTheEnds) {
    const Point start = thumbCentreFor(0);
    // Seven moves of 10 points give seven values: taking the thumb at its centre sends none, and
    // neither does lifting the finger.
    touches.drag(start, {start.x + 70, start.y}, 7);
    ASSERT_EQ(values.size(), 7u);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    EXPECT_NEAR(slider->value(), slider->valueForX(slider->convertPointFromView({start.x + 70, start.y}, nullptr).x),
                1e-4);

    // Held off-centre, the thumb keeps the finger where it took it; far past the end it stays at 1.
    const Point grip = {thumbCentreFor(slider->value()).x + 5, start.y};
    touches.drag(grip, {grip.x + 1000, grip.y}, 4);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(values.back(), 1);
}

TEST_F(SliderTest, APressOnTheTrackMovesTheThumbThereAndDragsOn) {
    const Point atMinus = thumbCentreFor(-0.5f);
    // The thumb rests at 0, so this press lands beside it and must send a value before any move.
    const auto finger = touches.down(atMinus);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(slider->value(), -0.5f, 1e-3);
    const Point further = thumbCentreFor(-0.25f);
    touches.move(finger, further);
    EXPECT_NEAR(slider->value(), -0.25f, 1e-3);
    touches.up(finger, further);
    const auto sent = values.size();
    // The slider is only 40 points high, so a point 300 further down is well outside it.
    touches.tap({atMinus.x, atMinus.y + 300});
    EXPECT_EQ(values.size(), sent) << "a tap elsewhere leaves it alone";
}

TEST_F(SliderTest, TrackingEventsEncloseEveryChangeOfATouch) {
    std::vector<std::string> events;
    slider->addAction([&](platform::Control&) { events.push_back("began"); }, ControlEvent::TrackingDidBegin);
    slider->addAction([&](platform::Control&) { events.push_back("value"); }, ControlEvent::ValueChanged);
    slider->addAction([&](platform::Control&) { events.push_back("ended"); }, ControlEvent::TrackingDidEnd);
    const Point start = thumbCentreFor(-0.5f);
    touches.drag(start, {start.x + 30, start.y}, 2);
    // The press at -0.5 is off the thumb, which is at 0, and sends the first value; the two moves
    // send the other two.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "value", "value", "value", "ended"}));
    // A cancelled touch (a recogniser took it) ends the tracking too.
    events.clear();
    const auto finger = touches.down(thumbCentreFor(0.5f));
    touches.cancel(finger, thumbCentreFor(0.5f));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "began");
    EXPECT_EQ(events.back(), "ended");
    EXPECT_FALSE(slider->isTracking());
}

TEST_F(SliderTest, ADisabledSliderDoesNotMove) {
    slider->setEnabled(false);
    const Point start = thumbCentreFor(0);
    touches.drag(start, {start.x + 70, start.y}, 3);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_TRUE(values.empty());
}

} // namespace
