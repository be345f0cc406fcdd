/*
 * Checks that window->snapshot() turns a live view tree into a flat list of draw commands. The
 * tests build views under the fixture's window, take one snapshot and read the commands by index,
 * since their order is the drawing order. Each command has to stand alone: its transform leads
 * from the view's own coordinates to the window's, and alpha and clipping inherited from ancestors
 * are already worked in.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::AffineTransform;
using platform::Color;
using platform::DrawCommand;
using platform::Point;
using platform::Rect;
using platform::View;

class UISnapshotTest : public UITestFixture {};

TEST_F(UISnapshotTest, FlattensTheVisibleTreeBackToFrontWithTransformsAndAlpha) {
    auto panel = std::make_shared<View>(Rect::make(10, 20, 100, 50));
    panel->setBackgroundColor(Color::rgba(1, 0, 0, 1));
    panel->setAlpha(0.5f);
    window->addSubview(panel);
    auto label = std::make_shared<platform::Label>(Rect::make(5, 5, 90, 40), "Hi");
    label->setTextColor(Color::white(0.8f));
    label->setTextAlignment(platform::TextAlignment::Center);
    panel->addSubview(label);
    auto hidden = std::make_shared<View>(Rect::make(0, 0, 10, 10));
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    window->addSubview(hidden);
    auto transparent = std::make_shared<View>(Rect::make(0, 0, 10, 10));  // nothing to draw
    window->addSubview(transparent);
    auto image = platform::UIImage::withImage(platform::Image::blank(4, 2));
    auto picture = std::make_shared<platform::ImageView>(Rect::make(200, 200, 40, 40), image);
    picture->setContentMode(platform::ContentMode::AspectFit);
    picture->setTransform(AffineTransform::makeScale(2, 2));
    window->addSubview(picture);

    auto snapshot = window->snapshot();
    EXPECT_EQ(snapshot->size, (platform::Size{320, 480}));
    // The panel's fill, the label's text and the picture make three; the hidden view and the one
    // without a background add nothing. ASSERT rather than EXPECT, because the indexing below
    // would run past the end of a shorter list.
    ASSERT_EQ(snapshot->commands.size(), 3u);

    const DrawCommand& fill = snapshot->commands[0];
    EXPECT_EQ(fill.kind, DrawCommand::Kind::FillRect);
    // The rect stays in the panel's own coordinates; only the transform carries its position, (10,
    // 20).
    EXPECT_EQ(fill.rect, Rect::make(0, 0, 100, 50));
    EXPECT_EQ(fill.transform.apply({0, 0}), (Point{10, 20}));
    EXPECT_FLOAT_EQ(fill.color.a, 0.5f);

    const DrawCommand& text = snapshot->commands[1];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "Hi");
    EXPECT_FLOAT_EQ(text.fontSize, platform::Label::defaultFontSize);
    EXPECT_FLOAT_EQ(text.color.a, 0.4f);  // its own 0.8 within the panel's 0.5
    Point textOrigin = text.transform.apply(text.origin);
    float width = platform::TextLayout::measure("Hi", "", text.fontSize).width;
    // The panel's 10, the label's 5 and half the label's width of 90 put the centre at x = 60; the
    // text starts half its measured width to the left. Vertically the centre is 20 + 5 + 20 = 45.
    EXPECT_NEAR(textOrigin.x, 10 + 5 + 45 - width / 2, 0.01);
    EXPECT_NEAR(textOrigin.y, 20 + 5 + 20 - text.lineHeight / 2, 0.01);

    const DrawCommand& drawn = snapshot->commands[2];
    EXPECT_EQ(drawn.kind, DrawCommand::Kind::Image);
    EXPECT_EQ(drawn.image, image->image());
    EXPECT_EQ(drawn.rect, Rect::make(0, 10, 40, 20));  // 2:1 fitted into 40 × 40
    // Doubled about the centre (220, 220).
    EXPECT_EQ(drawn.transform.apply({0, 0}), (Point{180, 180}));
    EXPECT_FALSE(drawn.clipped);
}

// The clip is expected to travel beside the fill rather than cut its rect, so both can be checked
// separately.
TEST_F(UISnapshotTest, ClippingViewsBoundTheirDescendantsAndAlphaAboveOneIsClamped) {
    auto clipper = std::make_shared<View>(Rect::make(50, 50, 100, 100));
    clipper->setClipsToBounds(true);
    clipper->setAlpha(3);
    window->addSubview(clipper);
    auto inner = std::make_shared<View>(Rect::make(-20, -20, 60, 60));
    inner->setBackgroundColor(Color::white());
    clipper->addSubview(inner);
    // Shifts the content 10 to the left without moving the clipper itself. The inner view lands at
    // x = 50 - 20 - 10 = 20 and y = 50 - 20 = 30, while the clip stays at the clipper's frame.
    clipper->setBounds(Rect::make(10, 0, 100, 100));

    auto snapshot = window->snapshot();
    ASSERT_EQ(snapshot->commands.size(), 1u);
    const DrawCommand& fill = snapshot->commands[0];
    EXPECT_TRUE(fill.clipped);
    EXPECT_EQ(fill.clip, Rect::make(50, 50, 100, 100));
    EXPECT_EQ(fill.transform.apply(fill.rect.origin), (Point{20, 30}));
    EXPECT_FLOAT_EQ(fill.color.a, 1);
}

TEST_F(UISnapshotTest, AnimatedViewsAreCapturedWhereTheyAreDrawnNow) {
    auto mover = std::make_shared<View>(Rect::make(0, 0, 10, 10));
    mover->setBackgroundColor(Color::black());
    window->addSubview(mover);
    platform::ViewAnimator::animate(1.0, platform::AnimationOptions{0, platform::AnimationCurve::Linear},
                                    [&] { mover->setFrame(Rect::make(100, 0, 30, 10)); });
    // No update() follows, unlike in the animator's own tests: the snapshot has to reflect the
    // clock by itself.
    clock.advance(0.5);
    auto snapshot = window->snapshot();
    ASSERT_EQ(snapshot->commands.size(), 1u);
    const DrawCommand& fill = snapshot->commands[0];
    // Half-way, the width is between 10 and 30, so 20, and the centre between x = 5 and x = 115,
    // so 60. The left edge is therefore 60 - 10 = 50.
    EXPECT_FLOAT_EQ(fill.rect.width(), 20);
    EXPECT_EQ(fill.transform.apply(fill.rect.origin), (Point{50, 0}));
}
