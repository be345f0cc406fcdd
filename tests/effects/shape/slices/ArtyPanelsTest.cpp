#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "effects/shape/slices/ArtyPanels2Effect.h"
#include "effects/shape/slices/ArtyPanelsEffect.h"
#include "effects/shape/slices/PanelTable.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The poster panels: which panel a finger takes, how the flags move it (alone or with its
// column), the colour a tap steps to, the layouts shared for the run; and what the panels show.

namespace {

using platform::Point;

class ArtyPanelsTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        ArtyPanelsEffect::table().reset();
        ArtyPanels2Effect::table().reset();
    }
    void TearDown() override {
        ArtyPanelsEffect::table().reset();
        ArtyPanels2Effect::table().reset();
        WarpTest::TearDown();
    }
    static std::vector<Panel> layout(int index) { return ArtyPanelsEffect::table().panels(index); }
    // The effect point of a view fraction.
    static Point at(const ArtyPanelsEffect& effect, Point fraction) {
        return effectPointOf(fraction, effect.maxX(), effect.maxY());
    }
    static bool near(float a, float b) { return std::fabs(a - b) < 1e-5f; }
};

TEST_F(ArtyPanelsTest, AFingerTakesTheLastDrawnPanelUnderIt) {
    EXPECT_EQ(ArtyPanelsEffect::panelAt(layout(10), {0.75f, 0.15f}), 1);  // the inset
    EXPECT_EQ(ArtyPanelsEffect::panelAt(layout(10), {0.2f, 0.5f}), 0);
    EXPECT_EQ(ArtyPanelsEffect::panelAt(layout(4), {0.2f, 0.5f}), 3);    // the window over the grey copy
    EXPECT_EQ(ArtyPanelsEffect::panelAt(layout(0), {0.5f, 1.5f}), -1);
}

TEST_F(ArtyPanelsTest, EachPanelMovesAsItsFlagsAllowAndStaysInTheView) {
    struct Case {
        int layout, panel;
        float dx, dy;
        float x, y;  // the origin after the move
        const char* what;
    };
    const Case cases[] = {
        {3, 1, 0.6f, 0.3f, 0.75f, 0, "the colour strip moves sideways only, to the edge"},
        {10, 1, -1, 1, 0, 0.8f, "the inset anywhere inside the view"},
        {6, 2, 0.3f, 0.5f, 0.25f, 0.7f, "the row of windows upwards only"},
        {4, 2, 0.1f, 0.4f, 0.2f, 0.2f, "the column of windows sideways only"},
        {0, 1, 0.3f, 0.3f, 0, 1.0f / 3, "a fixed band not at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel = layout(c.layout)[std::size_t(c.panel)];
        ArtyPanelsEffect::movePanel(panel, c.dx, c.dy);
        EXPECT_NEAR(panel.position.origin.x, c.x, 1e-5f);
        EXPECT_NEAR(panel.position.origin.y, c.y, 1e-5f);
        if (panel.flags & Panel::textureFollows) {
            EXPECT_EQ(panel.texture.origin.x, panel.position.origin.x) << "it shows the picture under it";
        }
    }
}

TEST_F(ArtyPanelsTest, AWindowOfAColumnDragsTheWholeColumn) {
    std::vector<Panel> panels = layout(5);
    ArtyPanelsEffect::dragPanel(panels, 3, -0.2f, 0.3f);
    EXPECT_EQ(panels[0].position.origin.x, 0) << "the copy behind is of another size";
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(panels[std::size_t(i)].position.origin.x, 0.4f, 1e-5f) << i;
        EXPECT_NEAR(panels[std::size_t(i)].position.origin.y, 0.2f * float(i - 1), 1e-5f) << i;
    }
}

TEST_F(ArtyPanelsTest, ATapStepsThePanelsColourAndMayPickAnotherPartOfThePicture) {
    Panel window = layout(4)[2];
    window.matrix = 14;
    ArtyPanelsEffect::stepPanel(window, 15, [] { return 0.5f; });
    EXPECT_EQ(window.matrix, 0) << "the cycle wraps";
    EXPECT_NEAR(window.texture.origin.x, 0.35f, 1e-5f);
    EXPECT_NEAR(window.texture.origin.y, 0.4f, 1e-5f);

    // Through the effect: a tap that does not move steps even a fixed band; the change is the
    // layout's, so another instance of it shows it too.
    auto bands = make<ArtyPanelsEffect>(landscape, 0);
    draw(*bands);
    tap(*bands, at(*bands, {0.5f, 0.5f}));
    bands->dragDoneWithDx(0, 0);
    auto other = make<ArtyPanelsEffect>(landscape, 0);
    EXPECT_EQ(other->panels()[1].matrix, 11);
    // A tap that moved does not step.
    tap(*bands, at(*bands, {0.5f, 0.5f}));
    bands->dragToPoint(at(*bands, {0.6f, 0.5f}));
    bands->dragDoneWithDx(0.1f, 0);
    EXPECT_EQ(other->panels()[1].matrix, 11);
    EXPECT_EQ(bands->dragPanelIndex(), -1);
}

TEST_F(ArtyPanelsTest, TheInsetDraggedPastACornerStopsInside) {
    auto inset = make<ArtyPanelsEffect>(landscape, 10);
    draw(*inset);
    drag(*inset, {at(*inset, {0.8f, 0.2f}), at(*inset, {1.4f, 0.9f}), at(*inset, {1.9f, 1.6f})});
    const Panel moved = inset->panels()[1];
    EXPECT_NEAR(moved.position.origin.x, 0.8f, 1e-5f);
    EXPECT_NEAR(moved.position.origin.y, 0.8f, 1e-5f);
    // A drag from outside every panel of a layout with gaps moves nothing: there are none here,
    // so start from beyond the view.
    tap(*inset, at(*inset, {1.5f, 1.5f}));
    EXPECT_EQ(inset->dragPanelIndex(), -1);
}

TEST_F(ArtyPanelsTest, ThroughTheIdentityTheInsetShowsTheWholePictureInsideItsBlackBorder) {
    auto inset = make<ArtyPanelsEffect>(landscape, 10);
    const DrawnFrame frame = draw(*inset);
    const float bx = ArtyPanelsEffect::borderWidth / (2 * frame.maxX), by = ArtyPanelsEffect::borderWidth / (2 * frame.maxY);
    const platform::Rect r = platform::Rect::make(0.7f, 0.1f, 0.2f, 0.2f);
    const float margin = 0.03f;
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
        const bool inside = q.x > r.minX() + margin && q.x < r.maxX() - margin && q.y > r.minY() + margin &&
                            q.y < r.maxY() - margin;
        if (inside) return Point{(q.x - r.minX()) / 0.2f, (q.y - r.minY()) / 0.2f};
        const bool outside = q.x < r.minX() - bx - margin || q.x > r.maxX() + bx + margin ||
                             q.y < r.minY() - by - margin || q.y > r.maxY() + by + margin;
        return outside ? std::optional<Point>(q) : std::nullopt;
    }));
    // The border is a hundredth of the shorter side's half: a few pixels of a larger view.
    resize(*inset, {600, 400}, true);
    const DrawnFrame large = draw(*inset);
    const float side = ArtyPanelsEffect::borderWidth / (2 * large.maxX);
    const Rgba border = large.pixelAt(effectPointOf({r.minX() - side / 2, r.midY()}, large.maxX, large.maxY));
    EXPECT_EQ(border.r + border.g + border.b, 0);
    EXPECT_EQ(border.a, 255);
}

TEST_F(ArtyPanelsTest, AGreyMatrixGivesGreyAndAnOffsetLiftsBlack) {
    // Layout 9: bottom right quarter through matrix 12 (grey).
    auto quarters = make<ArtyPanelsEffect>(landscape, 9);
    DrawnFrame frame = draw(*quarters);
    for (const Point fraction : {Point{0.6f, 0.1f}, Point{0.9f, 0.4f}, Point{0.75f, 0.25f}}) {
        const Rgba c = frame.pixelAt(effectPointOf(fraction, frame.maxX, frame.maxY));
        EXPECT_NEAR(c.r, c.g, 1);
        EXPECT_NEAR(c.g, c.b, 1);
        // (u + v + 1) / 3 of the quarter's own coordinate.
        const float u = (fraction.x - 0.5f) / 0.5f, v = fraction.y / 0.5f;
        EXPECT_NEAR(c.r, 0.333f * (u + v + 1) * 255, 4);
    }
    // Matrix 0 keeps red and lifts green and blue: 0.6 g + 0.4.
    ArtyPanelsEffect::table().edit(2, [](std::vector<Panel>& panels) { panels[0].matrix = 0; });
    auto halves = make<ArtyPanelsEffect>(landscape, 2);
    frame = draw(*halves);
    for (const Point fraction : {Point{0.05f, 0.05f}, Point{0.3f, 0.5f}, Point{0.45f, 0.9f}}) {
        const Rgba c = frame.pixelAt(effectPointOf(fraction, frame.maxX, frame.maxY));
        const float u = 1.0f / 6 + fraction.x, v = fraction.y;
        EXPECT_NEAR(c.r, u * 255, 3);
        EXPECT_NEAR(c.g, (0.6f * v + 0.4f) * 255, 3);
        EXPECT_NEAR(c.b, 255, 1);
    }
}

TEST_F(ArtyPanelsTest, TheDuotonesTakeBlackToTheirColourAndWhiteToWhite) {
    const auto& matrices = ArtyPanels2Effect::table().matrices();
    ASSERT_EQ(matrices.size(), 11u);
    // Column j: output channel j from r, g, b and the constant (the colour at black).
    const auto apply = [](const ColorMatrix& m, float grey, int j) {
        return m[std::size_t(4 * j)] * grey + m[std::size_t(4 * j + 1)] * grey + m[std::size_t(4 * j + 2)] * grey +
               m[std::size_t(4 * j + 3)];
    };
    EXPECT_NEAR(apply(matrices[0], 0, 2), 1, 1e-5f);  // blue at black
    EXPECT_NEAR(apply(matrices[0], 0, 0), 0, 1e-5f);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(apply(matrices[5], 1, j), 1, 2e-3f) << "white stays white";
    EXPECT_EQ(matrices[10], identityColorMatrix());
    EXPECT_EQ(ArtyPanels2Effect::table().layoutCount(), 3);
    EXPECT_EQ(ArtyPanels2Effect::table().panels(1)[3].matrix, 3);
}

} // namespace
