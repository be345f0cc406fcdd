/*
 * Checks the conversion between RGB and hue, saturation and brightness, then the picker built on
 * it. The picker tests work through simulated touches: a point is computed in the picker's own
 * coordinates, moved to window coordinates and tapped or dragged, and the colours told to the
 * change handler are gathered in a list. The field sets saturation and brightness, the strip sets
 * the hue, and a drag belongs to the part where it began.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ColorPickerView.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::Color;
using platform::ColorPickerView;
using platform::Point;
using platform::Rect;

namespace {

// The default tolerance leaves room for positions that do not hit a value exactly; alpha must be
// exactly 1.
void expectColour(Color got, Color want, float tolerance = 0.02f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_EQ(got.a, 1);
}

TEST(ColorPickerHSB, ConvertsBothWaysAndKeepsTheHueOfAGrey) {
    // A grey has no hue of its own: the one given stays.
    constexpr float untouched = 0.123f;
    struct Case {
        Color colour;
        float hue, saturation, brightness;
    };
    // Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. Half-bright blue keeps
    // saturation 1 and only its brightness falls to 0.5.
    const Case cases[] = {{Color::rgba(1, 0, 0), 0, 1, 1},
                          {Color::rgba(0, 1, 0), 1.0f / 3, 1, 1},
                          {Color::rgba(0, 0, 0.5f), 2.0f / 3, 1, 0.5f},
                          {Color::rgba(1, 1, 1), untouched, 0, 1}};
    for (const auto& c : cases) {
        // The hue starts at a value that only the white case expects back, so any write to it
        // there is noticed. The -1 values lie outside the range and reveal a result that was never
        // set.
        float h = untouched, s = -1, b = -1;
        platform::hsbFromColor(c.colour, h, s, b);
        EXPECT_NEAR(h, c.hue, 1e-3);
        EXPECT_NEAR(s, c.saturation, 1e-3);
        EXPECT_NEAR(b, c.brightness, 1e-3);
        expectColour(platform::colorFromHSB(c.hue, c.saturation, c.brightness), c.colour, 1e-3f);
    }

    ColorPickerView picker(Rect::make(0, 0, 200, 150));
    // Blue sets the hue to 2/3, and the grey that follows has none to replace it with.
    picker.setColor(Color::rgba(0, 0, 1));
    picker.setColor(Color::rgba(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(picker.hue(), 2.0f / 3, 1e-3) << "a grey keeps the hue chosen before";
}

class ColorPickerViewTest : public UITestFixture {
protected:
    ColorPickerViewTest() {
        window->addSubview(picker);
        picker->setChangeHandler([this](Color colour) { heard.push_back(colour); });
    }

    Point inWindow(Point local) { return picker->convertPointToView(local, nullptr); }

    // The origin is away from (0, 0), so mixing up local and window coordinates would make the
    // touches miss.
    std::shared_ptr<ColorPickerView> picker = std::make_shared<ColorPickerView>(Rect::make(10, 100, 300, 200));
    std::vector<Color> heard;
};

TEST_F(ColorPickerViewTest, AClickInTheFieldPicksSaturationAndBrightnessForTheHue) {
    picker->setColor(Color::rgba(0, 1, 0));
    const Rect field = picker->fieldRect(picker->bounds());
    // Saturation grows from left to right and brightness falls from top to bottom. In the middle
    // both are 0.5: for green the largest part is 0.5 and the others 0.5 * (1 - 0.5) = 0.25.
    struct Case {
        Point at;  // fractions of the field
        Color expected;
    };
    for (const auto& c : {Case{{1, 0}, Color::rgba(0, 1, 0)}, Case{{0, 0}, Color::rgba(1, 1, 1)},
                          Case{{0.5f, 1}, Color::rgba(0, 0, 0)}, Case{{0.5f, 0.5f}, Color::rgba(0.25f, 0.5f, 0.25f)}}) {
        heard.clear();
        // The 0.01 taken off keeps a fraction of 1 just inside the field, since its far edge may
        // no longer count as part of it.
        touches.tap(inWindow({field.minX() + c.at.x * (field.width() - 0.01f), field.minY() + c.at.y * (field.height() - 0.01f)}));
        ASSERT_FALSE(heard.empty());
        expectColour(heard.back(), c.expected);
        expectColour(picker->color(), c.expected);
    }
}

TEST_F(ColorPickerViewTest, DraggingAlongTheHueStripTellsEveryHueAndKeepsTheField) {
    picker->setColor(Color::rgba(1, 0, 0));
    const Rect strip = picker->hueStripRect(picker->bounds());
    const float y = strip.midY();
    // The drag ends two thirds along the strip, which is hue 2/3, or blue.
    touches.drag(inWindow({strip.minX() + 1, y}), inWindow({strip.minX() + strip.width() * 2 / 3, y}), 6);
    // At least one report for each of the six steps shows that the handler hears the colours on
    // the way, not just the last.
    ASSERT_GE(heard.size(), 6u);
    for (std::size_t i = 1; i < heard.size(); ++i) {
        float h0, s0, b0, h1, s1, b1;
        platform::hsbFromColor(heard[i - 1], h0, s0, b0);
        platform::hsbFromColor(heard[i], h1, s1, b1);
        // The hue may only rise, as the drag runs one way and ends well before the point where red
        // comes round again.
        EXPECT_GE(h1, h0);
        EXPECT_NEAR(s1, 1, 1e-3);
        EXPECT_NEAR(b1, 1, 1e-3);
    }
    expectColour(picker->color(), Color::rgba(0, 0, 1), 0.05f);

    // A drag that starts in the strip stays with the hue even when it wanders into the field.
    heard.clear();
    // The drag ends at half the height of the field. Had the field taken it over, the brightness
    // would have dropped to about 0.5.
    touches.drag(inWindow({strip.minX() + 1, y}), inWindow({strip.minX() + 1, picker->fieldRect(picker->bounds()).midY()}), 3);
    EXPECT_NEAR(picker->saturation(), 1, 1e-3);
    EXPECT_NEAR(picker->brightness(), 1, 1e-3);
}

} // namespace
