// Where the placement puts the corners of a sticker's quad, in clip coordinates of the view.
#include "engine/layers/StickerPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

platform::Point corner(const Mat4& matrix, float x, float y) {
    const Vec4 p = mat4MultiplyVec4(matrix, {x, y, 0, 1});
    return {p[0], p[1]};
}

void expectNear(platform::Point actual, platform::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(StickerPlacement, CentreAndSizeInStickerUnitsOfAWideView) {
    // On a 200 x 100 view one sticker unit is half the width: y spans +-0.5 of them, and the
    // width over the height stretches y into clip coordinates.
    const auto matrix = stickerPlacementMatrix({}, 0.5f, -0.25f, {200, 100}, 1);
    ASSERT_TRUE(matrix.has_value());
    expectNear(corner(*matrix, 0, 0), {0.5f, -0.5f});
    expectNear(corner(*matrix, 0.1f, 0.1f), {0.6f, -0.3f});
}

TEST(StickerPlacement, TheTransformsTranslationIsNotDrawn) {
    const platform::AffineTransform turned = platform::AffineTransform::makeRotation(0.4f).scaled(1.5f, 1.5f);
    platform::AffineTransform moved = turned;
    moved.tx = 120;
    moved.ty = -45;
    const auto plain = stickerPlacementMatrix(turned, 0.2f, 0.1f, {160, 90}, 1);
    const auto withTranslation = stickerPlacementMatrix(moved, 0.2f, 0.1f, {160, 90}, 1);
    ASSERT_TRUE(plain && withTranslation);
    EXPECT_EQ(*plain, *withTranslation);
}

TEST(StickerPlacement, ATurnedViewTurnsTheStickerTheSameWayOnScreen) {
    // The editing view turned +30 degrees turns clockwise on screen (its y points down): the
    // sticker's right-hand end goes down on the screen, whose clip y points up.
    const float angle = std::numbers::pi_v<float> / 6;
    const auto matrix = stickerPlacementMatrix(platform::AffineTransform::makeRotation(angle), 0, 0, {100, 100}, 1);
    ASSERT_TRUE(matrix.has_value());
    const platform::AffineTransform view = platform::AffineTransform::makeRotation(angle);
    const platform::Point inView = view.apply({1, 0});
    EXPECT_GT(inView.y, 0) << "down in the view";
    expectNear(corner(*matrix, 1, 0), {inView.x, -inView.y});
    const platform::Point top = view.apply({0, -1});
    expectNear(corner(*matrix, 0, 1), {top.x, -top.y});
}

TEST(StickerPlacement, ASourceUpsideDownMirrorsStickerUnits) {
    const auto upright = stickerPlacementMatrix({}, 0.3f, 0.4f, {100, 100}, 1);
    const auto flipped = stickerPlacementMatrix({}, 0.3f, 0.4f, {100, 100}, -1);
    ASSERT_TRUE(upright && flipped);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.1f, 0.2f}, {-0.3f, 0.05f}}) {
        const platform::Point a = corner(*upright, x, y), b = corner(*flipped, x, y);
        EXPECT_NEAR(b.x, a.x, 1e-5f);
        EXPECT_NEAR(b.y, -a.y, 1e-5f);
    }
}

TEST(StickerPlacement, AViewWithoutAreaPlacesNothing) {
    for (platform::Size size : {platform::Size{0, 0}, platform::Size{100, 0}, platform::Size{0, 100},
                                platform::Size{-5, 10}, platform::Size{NAN, 10}})
        EXPECT_FALSE(stickerPlacementMatrix({}, 0, 0, size, 1).has_value()) << size.width << " x " << size.height;
}

} // namespace
