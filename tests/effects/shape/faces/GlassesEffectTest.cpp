/*
 * Checks the glasses effects: how picks travel between the choosers and the shown glasses, how
 * touches move and scale them, and what the lenses draw. The pixel tests draw the same glasses
 * twice, changing only the lens style or letting time pass, so that a difference between the two
 * frames must come from the lenses. Where a lens lies is asked of the effect itself after drawing,
 * and the expected lens openings are read from the mask files. The glasses keep class-wide state,
 * which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/shape/faces/GlassesAppEffect.h"
#include "effects/shape/faces/GlassesEffect.h"
#include "effects/shape/faces/GlassesLensStyles.h"
#include "engine/effect/MultiEffect.h"
#include "platform/foundation/URLOpening.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/BundleResources.h"
#include "platform/services/UsageLog.h"
#include "tests/effects/shape/faces/OverlayFixture.h"

namespace {

using platform::Point;

// Finds the first child that is a GlassesEffect with this role, skipping effects of other types,
// and gives nullptr if there is none. The group still owns the child, so the pointer must not
// outlive the group.
GlassesEffect* childWithRole(const MultiEffect& group, GlassesEffect::Role role) {
    for (const auto& child : group.effects())
        if (auto* glasses = dynamic_cast<GlassesEffect*>(child.get()); glasses && glasses->role() == role) return glasses;
    return nullptr;
}

class GlassesEffectTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        GlassesEffect::resetClassWideForTesting();
        std::vector<std::string> files;
        // Each frame picture has its own lens mask. The names count from 1 while framesNo counts
        // from 0, so framesNo 2 goes with frame3.png and frame3mask.gif.
        for (int n = 1; n <= 8; ++n) {
            files.push_back("frame" + std::to_string(n) + ".png");
            files.push_back("frame" + std::to_string(n) + "mask.gif");
        }
        files.push_back("prettyblue.jpg");
        files.push_back("prettyblue-thumb.jpg");
        loadAtOnce(files);
    }
    void TearDown() override {
        GlassesEffect::resetClassWideForTesting();
        OverlayTest::TearDown();
    }
    // Big enough for the glasses to be drawn in the full view; the 96 x 64 preview in a later test
    // gets the close-up instead.
    static constexpr platform::Size large{192, 128};
};

TEST_F(GlassesEffectTest, ChoosersPreviewTheNextChoiceAndNinePicksBringTheFirstStyleBack) {
    auto group = makeGroup("GlassesEffect", large);
    GlassesEffect* frames = childWithRole(*group, GlassesEffect::Role::frameChooser);
    GlassesEffect* lenses = childWithRole(*group, GlassesEffect::Role::lensChooser);
    ASSERT_TRUE(frames && lenses);
    auto* shown = dynamic_cast<GlassesEffect*>(group->currentEffect().get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->role(), GlassesEffect::Role::shown);
    EXPECT_EQ(group->leftSideCount(), 1);

    // The first pick acts: the choosers kept the 1 they were made with.
    EXPECT_FALSE(GlassesEffect::multiEffectSelected(*frames, 0, *group));
    EXPECT_EQ(shown->framesNo(), 1);
    // The frame chooser moves on to preview the next frame, while the lens chooser takes over the
    // frame now shown.
    EXPECT_EQ(frames->framesNo(), 2);
    EXPECT_EQ(lenses->framesNo(), 1);
    for (int pick = 1; pick <= 9; ++pick) {
        // The shown glasses take the lens chooser's style and the chooser steps ahead, both modulo
        // 9: pick 8 shows 8 and previews 0, pick 9 shows 0 and previews 1. The frame chooser
        // follows the shown style, so its preview matches.
        EXPECT_FALSE(GlassesEffect::multiEffectSelected(*lenses, 1, *group));
        EXPECT_EQ(shown->effectNo(), pick % 9) << pick;
        EXPECT_EQ(lenses->effectNo(), (pick + 1) % 9) << pick;
        EXPECT_EQ(frames->effectNo(), shown->effectNo());
        EXPECT_EQ(group->currentEffect().get(), shown);
    }
}

TEST_F(GlassesEffectTest, DragStartsOnlyOnTheFrameStaysInTheViewSidewaysAndPinchStopsAtItsLimits) {
    auto glasses = make<GlassesEffect>(large);
    draw(*glasses);
    // This tap misses the frame, so the following drag must leave the centre at its starting
    // place, (0, 0.36). The tap at (0.1, 0.4) hits it and starts a real drag.
    glasses->tapAtPoint({1.4f, -0.8f});
    glasses->dragToPoint({0, 0});
    EXPECT_FLOAT_EQ(glasses->framesCenter().x, 0);
    EXPECT_FLOAT_EQ(glasses->framesCenter().y, 0.36f);
    glasses->tapAtPoint({0.1f, 0.4f});
    glasses->dragToPoint({5, -7});
    // The right edge stops at the view's: centre plus zoom equals maxX. The height is not held
    // back, so -7 is taken as it is.
    EXPECT_FLOAT_EQ(glasses->framesCenter().x, glasses->maxX() - glasses->zoom());
    EXPECT_FLOAT_EQ(glasses->framesCenter().y, -7);
    glasses->dragDoneWithDx(0, 0);
    EXPECT_FALSE(glasses->dragging());
    glasses->rotateBy(1, -10);
    EXPECT_FLOAT_EQ(glasses->zoom(), 0.5f);
    glasses->rotateBy(0, 10);
    EXPECT_FLOAT_EQ(glasses->zoom(), 10);
}

// The lens mask's value at an effect point, from the bundle's own mask file.
class MaskFile {
public:
    explicit MaskFile(int n) {
        // If reading or decoding fails, image_ stays empty. Callers must check valid() before
        // at(), which dereferences it unchecked.
        auto bytes = platform::ImageCodec::readFile(platform::BundleResources::pathFor("frame" + std::to_string(n) + "mask.gif"));
        if (bytes) image_ = platform::ImageCodec::decode(*bytes);
    }
    bool valid() const { return image_ && !image_->isEmpty(); }
    // u, v across the frame picture, v from its top.
    int at(float u, float v) const {
        // The clamp is needed for the far edge: with a width of 200, u = 1 gives 200, one past the
        // last column, and becomes 199.
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(image_->width)), 0, image_->width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(image_->height)), 0, image_->height - 1);
        return image_->pixel(x, y)[0];
    }

private:
    std::optional<platform::Image> image_;
};

// Drawn with dark lenses and again with blue ones, the pictures differ exactly where the lens
// mask is white, for every frame: the colour fills the lens openings and nothing else.
TEST_F(GlassesEffectTest, AColourLensFillsExactlyTheMasksWhiteInEveryFrame) {
    auto glasses = make<GlassesEffect>(large);
    glasses->setFramesCenter({0, 0});
    // The pinch is given as the logarithm of a zoom ratio: 1.4 / 0.8 is 1.75, so a zoom of 0.8
    // becomes 1.4. Larger glasses give more lens pixels to compare.
    glasses->rotateBy(0, std::log(1.4f / 0.8f));
    for (int framesNo = 0; framesNo < 8; ++framesNo) {
        SCOPED_TRACE("frame " + std::to_string(framesNo + 1));
        const MaskFile mask(framesNo + 1);
        ASSERT_TRUE(mask.valid());
        glasses->setFramesNo(framesNo);
        glasses->setEffectNo(1);
        const DrawnFrame dark = draw(*glasses);
        glasses->setEffectNo(3);
        const DrawnFrame blue = draw(*glasses);
        const GlassesLensEffect::Lens frameLens = glasses->lens(0, 0);
        const platform::Rect frame = frameLens.frameRect;
        int agree = 0, checked = 0, filled = 0;
        for (int y = 0; y < dark.height; ++y)
            for (int x = 0; x < dark.width; ++x) {
                const Point p = dark.pointOfPixel(x, y);
                // Effect points have y upwards but mask rows run from the top, so v is measured
                // down from maxY: in a frame from -0.5 to 0.5, a point at y = 0.25 has v = 0.25.
                const float u = (p.x - frame.minX()) / frame.width(), v = (frame.maxY() - p.y) / frame.height();
                // Outside the frame picture the lens style must change nothing. These pixels have
                // no mask value and stay out of the counts.
                if (u < 0 || u > 1 || v < 0 || v > 1) {
                    EXPECT_FALSE(differs(dark.pixel(x, y), blue.pixel(x, y))) << x << "," << y;
                    continue;
                }
                const int m = mask.at(u, v);
                if (m > 64 && m < 192) continue;  // the feathered rim
                ++checked;
                const bool changed = differs(dark.pixel(x, y), blue.pixel(x, y), 40);
                // Agreement counts both ways: a changed pixel where the mask is white, or an
                // unchanged one where it is dark.
                if (changed == (m >= 192)) ++agree;
                if (changed) ++filled;
            }
        // Guards against two equal frames, which would still agree with the mask wherever it is
        // dark.
        EXPECT_GT(filled, 100);
        // The remaining 3 percent allows for pixels along the rim: of 1000 checked, 970 must
        // agree.
        EXPECT_GE(agree, checked * 97 / 100) << agree << " of " << checked;
    }
}

TEST_F(GlassesEffectTest, ThreeDGlassesHaveABlueFirstLensAndARedSecond) {
    auto glasses = make<GlassesEffect>(large);
    glasses->setFramesCenter({0, 0});
    glasses->setEffectNo(1);
    const DrawnFrame dark = draw(*glasses);
    glasses->setEffectNo(8);
    const DrawnFrame threeD = draw(*glasses);
    for (int i = 0; i < 2; ++i) {
        const Point centre = glasses->lens(i, 0).center;
        const Rgba d = dark.pixelAt(centre), t = threeD.pixelAt(centre);
        // Measured against the dark lens at the same point, the first lens adds about half of the
        // full 255 to blue and nothing to red; the second does the reverse.
        EXPECT_NEAR(t.b - d.b, i == 0 ? 127 : 0, 6) << i;
        EXPECT_NEAR(t.r - d.r, i == 0 ? 0 : 127, 6) << i;
    }
}

// Static flickers from frame to frame; the rings and the spirals move with the effect's time.
TEST_F(GlassesEffectTest, MovingStylesChangeTheirLensesFromFrameToFrame) {
    auto glasses = make<GlassesEffect>(large);
    glasses->setFramesCenter({0, 0});
    for (int style : {0, 2, 4}) {
        glasses->setEffectNo(style);
        const DrawnFrame first = draw(*glasses, 0.05f);
        const DrawnFrame next = draw(*glasses, 0.05f);
        const platform::Rect lens = glasses->lens(0, 0).lensRect;
        int changed = 0, checked = 0;
        // Leaves out a tenth of the lens rectangle on each side, so the samples stay away from its
        // border.
        for (float y = lens.minY() + 0.1f * lens.height(); y < lens.maxY() - 0.1f * lens.height(); y += 0.02f)
            for (float x = lens.minX() + 0.1f * lens.width(); x < lens.maxX() - 0.1f * lens.width(); x += 0.02f) {
                ++checked;
                if (differs(first.pixelAt({x, y}), next.pixelAt({x, y}), 24)) ++changed;
            }
        // One sample in twenty is enough, as parts of a moving pattern may look the same in both
        // frames. An empty lens rectangle fails with 0 > 0.
        EXPECT_GT(changed, checked / 20) << style;
    }
}

TEST_F(GlassesEffectTest, ASmallPreviewShowsACloseUpOfTheGlasses) {
    auto glasses = make<GlassesEffect>(platform::Size{96, 64});
    draw(*glasses);
    // Half the frame's width spans the preview's half width.
    EXPECT_NEAR(glasses->mvpMatrix()[0], 1 / glasses->zoom(), 1e-4);
    // Element 12 is the sideways shift that puts the glasses in the middle: with zoom 0.8 and
    // centre 0.2, the frame's right edge at x = 1 maps to 1.25 - 0.25 = 1, the preview's edge.
    EXPECT_NEAR(glasses->mvpMatrix()[12], -glasses->framesCenter().x / glasses->zoom(), 1e-4);
    // The local name hides the fixture's constant, hence the qualified size. At this size the
    // scale comes from the view's half width, not from the zoom.
    auto large = make<GlassesEffect>(GlassesEffectTest::large);
    draw(*large);
    EXPECT_NEAR(large->mvpMatrix()[0], 1 / large->maxX(), 1e-4);
}

TEST_F(GlassesEffectTest, TheAppGlassesDrawFrameThreeWithEyesOnTheirOwnAndTheLabelOpensTheStore) {
    auto app = make<GlassesAppEffect>(large);
    EXPECT_EQ(app->framesNo(), 2);
    ASSERT_EQ(app->lensEffects().size(), 1u);
    app->setFramesCenter({0, 0});
    const DrawnFrame frame = draw(*app);
    // Each lens centre shows the eye picture, not the live picture's coordinates.
    for (int i = 0; i < 2; ++i) {
        const Rgba c = frame.pixelAt(app->lens(i, 0).center);
        EXPECT_NE(c.b, 255) << i;
    }
    std::vector<std::string> opened;
    // The replacement only records the address, so the test opens nothing. It refers to the local
    // vector, so the previous opener is put back before the assertions, which could otherwise
    // leave the test early with a dangling reference installed.
    const platform::URLOpener previous = platform::setURLOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    app->tappedSalesPitch();
    platform::setURLOpener(previous);
    // Must hold before opened[0] is read; it also shows that one tap opens one address.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://"));
}

} // namespace
