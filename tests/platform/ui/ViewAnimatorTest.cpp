/*
 * Pins down how animated changes split a view into a model value, which setters change, and a
 * presented value, which follows the clock. A test starts an animation through
 * ViewAnimator::animate, advances the fixture's manual clock and calls update() on the shared
 * animator, either by hand for exact times or through runFor in frame-sized steps. Completions
 * receive true when the animation ran its course and false when it was cut short. Running
 * animations live in the shared animator, so the fixture discards them after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::AnimationCurve;
using platform::AnimationOptions;
using platform::Point;
using platform::Rect;
using platform::View;
using platform::ViewAnimator;

class ViewAnimatorTest : public UITestFixture {
protected:
    std::shared_ptr<View> view = std::make_shared<View>(Rect::make(0, 0, 100, 100));
};

TEST_F(ViewAnimatorTest, InstantModeLandsEverythingAndCompletesBeforeReturning) {
    // Has to stay a named local: the mode is meant to hold until the end of the test, including
    // the chained animations further down.
    ViewAnimator::InstantScope instant;
    std::vector<bool> completions;
    ViewAnimator::animate(0.25, [&] {
        view->setFrame(Rect::make(50, 60, 10, 20));
        view->setAlpha(0);
    }, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(view->presentedSize(), (platform::Size{10, 20}));
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0);
    EXPECT_FALSE(ViewAnimator::shared().isAnimating());

    // Chained from a completion, as a fly-then-fade does.
    std::vector<int> steps;
    // The inner animate runs inside the outer one's completion, so the animator must cope with
    // being re-entered. Both steps are expected before the outer call returns, with no clock
    // movement.
    ViewAnimator::animate(0.5, [&] { view->setCenter({0, 0}); }, [&](bool) {
        steps.push_back(1);
        ViewAnimator::animate(0.5, [&] { view->setAlpha(1); }, [&](bool) { steps.push_back(2); });
    });
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(view->alpha(), 1);
}

TEST_F(ViewAnimatorTest, ModelChangesAtOnceWhileTheDrawingMovesOnTheClock) {
    int completions = 0;
    bool lastFinished = false;
    ViewAnimator::animate(1.0, AnimationOptions{0, AnimationCurve::Linear}, [&] {
        view->setFrame(Rect::make(100, 0, 100, 100));
        view->setAlpha(0);
    }, [&](bool finished) {
        ++completions;
        lastFinished = finished;
    });
    EXPECT_EQ(view->frame(), Rect::make(100, 0, 100, 100));  // layout and hit tests see the end
    EXPECT_FLOAT_EQ(view->presentedCenter().x, 50);          // the drawing starts where it was
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 1);

    clock.advance(0.25);
    ViewAnimator::shared().update();
    // The centre travels from 50 to 150, so a quarter of the way is 50 + 25 = 75; alpha falls from
    // 1 to 0.75.
    EXPECT_FLOAT_EQ(view->presentedCenter().x, 75);
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0.75f);
    EXPECT_EQ(completions, 0);

    clock.advance(0.75);
    ViewAnimator::shared().update();
    EXPECT_FLOAT_EQ(view->presentedCenter().x, 150);
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(lastFinished);
    EXPECT_FALSE(ViewAnimator::shared().isAnimating());
}

TEST_F(ViewAnimatorTest, DelayHoldsTheStartAndCurvesShapeTheWay) {
    ViewAnimator::animate(1.0, AnimationOptions{0.5, AnimationCurve::EaseIn}, [&] { view->setAlpha(0); });
    // Still inside the 0.5 s delay. The next advance brings the total to 1.0 s, which leaves 0.5 s
    // of the 1 s animation; squared, that is 0.25 of the fade, hence alpha 0.75.
    clock.advance(0.4);
    ViewAnimator::shared().update();
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 1);
    clock.advance(0.6);  // half-way: ease-in has covered a quarter
    ViewAnimator::shared().update();
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0.75f);
}

TEST_F(ViewAnimatorTest, ReplacedOrInterruptedAnimationsCompleteUnfinished) {
    std::vector<std::string> log;
    ViewAnimator::animate(1.0, [&] { view->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first done" : "first cut"); });
    runFor(0.5);
    // Read back rather than written as a number, because this call uses the default options and
    // the test should not depend on their curve.
    float halfWay = view->presentedAlpha();
    // A new animation of the same property starts from what is on screen.
    ViewAnimator::animate(1.0, [&] { view->setAlpha(1); }, [&](bool f) { log.push_back(f ? "second done" : "second cut"); });
    EXPECT_FLOAT_EQ(view->presentedAlpha(), halfWay);
    runFor(0.1);
    // The second animation is still running, so only the replaced one has reported. Time is
    // stepped before the check, which leaves open whether the callback runs inside the replacing
    // call or on a later update.
    EXPECT_EQ(log, std::vector<std::string>{"first cut"});
    // A plain change outside an animation block ends it where the model is.
    view->setAlpha(0.3f);
    runFor(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"first cut", "second cut"}));
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0.3f);
}

TEST_F(ViewAnimatorTest, EmptyBlockCompletesOnTheNextUpdateAndAVanishedViewEndsItsAnimation) {
    int completions = 0;
    // Adds 1 for a finished completion and 100 for a cut one, so a single sum shows how many of
    // each came in.
    ViewAnimator::animate(0.3, [] {}, [&](bool finished) { completions += finished ? 1 : 100; });
    EXPECT_EQ(completions, 0);
    ViewAnimator::shared().update();
    EXPECT_EQ(completions, 1);

    auto doomed = std::make_shared<View>(Rect::make(0, 0, 10, 10));
    ViewAnimator::animate(0.3, [&] { doomed->setAlpha(0); }, [&](bool finished) { completions += finished ? 1 : 100; });
    // Drops the test's only reference. Had the animator kept the view alive, the animation would
    // finish within the 0.5 s below and the sum would be 2 instead of 101.
    doomed.reset();
    runFor(0.5);
    EXPECT_EQ(completions, 101);
}

// Unlike frame and alpha, the content offset has no separate presented value here: contentOffset()
// itself reads 0 right after the call and moves with each update. With content 400 wide in a view
// of 100, the target of 300 is the far end; after 0.1 of 0.3 s it stands at 100.
TEST_F(ViewAnimatorTest, ContentOffsetInABlockMovesTheModelStepByStep) {
    auto scroller = std::make_shared<platform::ScrollView>(Rect::make(0, 0, 100, 100));
    scroller->setContentSize({400, 100});
    ViewAnimator::animate(0.3, AnimationOptions{0, AnimationCurve::Linear},
                          [&] { scroller->setContentOffset({300, 0}); });
    EXPECT_FLOAT_EQ(scroller->contentOffset().x, 0);
    clock.advance(0.1);
    ViewAnimator::shared().update();
    EXPECT_FLOAT_EQ(scroller->contentOffset().x, 100);
    runFor(0.3);
    EXPECT_FLOAT_EQ(scroller->contentOffset().x, 300);
}

// Both changes sit in one animate block, yet only the centre may be left animating; the alpha has
// to land at once in the drawing as well.
TEST_F(ViewAnimatorTest, PerformWithoutAnimationEscapesTheBlock) {
    ViewAnimator::animate(1.0, [&] {
        ViewAnimator::performWithoutAnimation([&] { view->setAlpha(0.5f); });
        view->setCenter({0, 0});
    });
    EXPECT_FALSE(ViewAnimator::shared().isAnimating(*view, platform::AnimatableProperty::Alpha));
    EXPECT_TRUE(ViewAnimator::shared().isAnimating(*view, platform::AnimatableProperty::Geometry));
    EXPECT_FLOAT_EQ(view->presentedAlpha(), 0.5f);
}
