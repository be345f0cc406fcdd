/*
 * Checks how text is broken into lines, and how a label uses that to shrink its font or find its
 * height. Expected widths come from measuring sample text where they can, so the checks do not
 * depend on one font's exact numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

using platform::Label;
using platform::Rect;
using platform::TextLayout;

TEST(TextLayoutTest, WrapsBetweenWordsAndBreaksWordsWiderThanALine) {
    // The width of two words and their space; the cases add 1 to it so that rounding cannot push
    // out text that just fits.
    float space = TextLayout::measure("aaaa aaaa", "", 20).width;
    // A width of 0 sets no limit, so just the line breaks in the text count; maxLines of 0 allows
    // as many lines as needed.
    struct Case {
        const char* text;
        float width;
        int maxLines;
        std::vector<std::string> expected;
    } cases[] = {
        {"aaaa aaaa", space + 1, 0, {"aaaa aaaa"}},
        {"aaaa aaaa aaaa", space + 1, 0, {"aaaa aaaa", "aaaa"}},
        {"aaaa aaaa aaaa", space + 1, 1, {"aaaa aaaa aaaa"}},  // the last line takes the rest
        {"one\n\ntwo", 0, 0, {"one", "", "two"}},
        // Half the width of "aaaa aaaa" takes four letters and not five.
        {"aaaaaaaaaaaaaaaa", space / 2 + 1, 0, {"aaaa", "aaaa", "aaaa", "aaaa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = TextLayout::wrap(c.text, "", 20, c.width, c.maxLines);
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(line.text);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST(LabelTest, ShrinksToFitOnlyWhenAskedAndNeverBelowTheMinimum) {
    Label label(Rect::make(0, 0, 50, 30), "Timer Off");
    label.setFontSize(40);
    EXPECT_FLOAT_EQ(label.effectiveFontSize(), 40);
    label.setAdjustsFontSizeToFitWidth(true);
    float shrunk = label.effectiveFontSize();
    EXPECT_LT(shrunk, 40);
    EXPECT_LE(TextLayout::measure("Timer Off", "", shrunk).width, 50);
    label.setMinimumScaleFactor(0.8f);
    // 0.8 of 40 is 32: the minimum wins even if the text is still too wide for the label.
    EXPECT_FLOAT_EQ(label.effectiveFontSize(), 32);
}

TEST(LabelTest, MultiLineLabelsWrapToTheirWidthAndMeasureTheirHeight) {
    Label label(Rect::make(0, 0, 120, 200), "Tap an effect to try it with your camera");
    label.setNumberOfLines(0);
    auto lines = label.lines();
    ASSERT_GT(lines.size(), 1u);
    for (const auto& line : lines) EXPECT_LE(line.width, 120);
    EXPECT_GT(TextLayout::lineHeight("", Label::defaultFontSize), 0);
    auto fitted = label.sizeThatFits({120, 0});
    EXPECT_LE(fitted.width, 120);
    // The 0 passed as height does not limit the result, which is the wrapped lines' total height
    // rounded up to a whole point.
    EXPECT_FLOAT_EQ(fitted.height, std::ceil(float(lines.size()) * TextLayout::lineHeight("", Label::defaultFontSize)));
    label.setNumberOfLines(1);
    EXPECT_EQ(label.lines().size(), 1u);
}
