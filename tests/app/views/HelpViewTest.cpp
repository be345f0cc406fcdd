/*
 * Checks the help overlay, which darkens the screen and points arrows and captions at one button
 * after another. A fake host supplies texts, button rects and orientation and records what the
 * overlay asks of it. Time comes from a manual clock: a test starts a tutorial, moves the clock on
 * and reads the labels, arrows and colours. The screen, the run loop and the animator are shared
 * by the whole process, so the fixture sets the screen up and cleans all three after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/views/HelpView.h"
#include "app/views/HelpViewHost.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/support/ManualClockScope.h"

namespace {

using platform::Rect;

// Captions "step N"; each step's button sits in its own 50-point column along the bottom (main
// bar and footer) or the top (header) of a portrait screen.
class FakeHost : public HelpViewHost {
public:
    std::string getHelpText(int step) const override { return "step " + std::to_string(step); }
    Rect getButtonRect(int step) const override {
        // A test that puts a rect here moves that step's button, and the overlay sees it the next
        // time it asks.
        if (auto moved = rects.find(step); moved != rects.end()) return moved->second;
        // Steps 1 to 5 and 6 to 10 use the same five columns, so step 7 lies at (7 - 1) % 5 = 1, x
        // = 50. Header steps have nine columns of their own: step 19 lies at 19 - 11 = 8, x = 400,
        // still within the 500-point screen.
        const float x = 50.0f * float(step <= 10 ? (step - 1) % 5 : step - 11);
        return step <= 10 ? Rect::make(x, 600, 50, 50) : Rect::make(x, 0, 50, 50);
    }
    void scrollTopBar(int step) override { scrolled.push_back(step); }
    int statusBarOrientation() const override { return orientation; }
    std::shared_ptr<platform::View> flashAndCamView() const override { return flashPanel; }

    std::map<int, Rect> rects;
    std::vector<int> scrolled;
    int orientation = 1;
    std::shared_ptr<platform::View> flashPanel = std::make_shared<platform::View>();
};

class HelpViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Screen::main().setSize({500, 700});
        window->addSubview(help);
        help->setFrame(window->bounds());
        help->initSubviews(host);
    }
    void TearDown() override {
        // Timers and animations left over would otherwise run in a later test, after this overlay
        // is gone. This happens here because the fixture's members are still alive during
        // TearDown.
        platform::ViewAnimator::shared().discardAll();
        platform::RunLoop::main().discardPending();
        platform::Screen::main().setSize({1280, 800});
    }

    // Moves the clock on and lets the due timers and animations run.
    void advance(double seconds) {
        // The order matters: timers must see the new time, and the animations are updated after
        // the timers that may start them. A fade begun by a timer in this call still has its whole
        // length ahead, so tests that check the finished state advance another 0.3 s.
        clock.advance(seconds);
        platform::RunLoop::main().runOnce();
        platform::ViewAnimator::shared().update();
    }

    static std::string shownStep(const platform::Label& label) {
        // A caption can be out of sight in two ways, hidden or fully transparent; both count as no
        // step.
        return label.isHidden() || label.alpha() == 0 ? "-" : label.text();
    }

    bool darkened() const {
        // The alpha is compared exactly, so this is true only once the fade has reached its end.
        const platform::Color c = help->backgroundColor();
        return !help->isHidden() && c.r == 0 && c.g == 0 && c.b == 0 && c.a == HelpView::darkness;
    }

    ManualClockScope clock;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>(Rect::make(0, 0, 500, 700));
    std::shared_ptr<HelpView> help = std::make_shared<HelpView>();
};

TEST_F(HelpViewTest, StartsHiddenWithFourHiddenPartsAndTheLeftArrow) {
    EXPECT_TRUE(help->isHidden());
    EXPECT_FALSE(help->isRunning());
    for (const auto& arrow : {help->arrowView(), help->arrowView1()}) {
        EXPECT_TRUE(arrow->isHidden());
        // This is just the starting frame and image; each step places the arrow anew and picks the
        // image for its direction.
        EXPECT_EQ(arrow->frame(), Rect::make(0, 0, 75, 15));
        ASSERT_TRUE(arrow->image());
        EXPECT_EQ(arrow->image()->name(), "arrow_left.png");
    }
    for (const auto& label : {help->labelText(), help->labelText1()}) {
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(label->fontSize(), 25);
        EXPECT_EQ(label->textColor(), platform::Color::white());
    }
}

// The first step after 3 s, then one every 1.5 s through the main bar's five buttons and round.
TEST_F(HelpViewTest, TheContractedTutorialCyclesThroughTheMainBar) {
    help->setTimerForContractedTutorial();
    advance(2.9);
    EXPECT_TRUE(help->isHidden());
    EXPECT_FALSE(help->tutorialFlag());
    advance(0.1);
    std::vector<std::string> steps{shownStep(*help->labelText())};
    advance(0.3);
    EXPECT_TRUE(darkened());
    EXPECT_EQ(help->arrowView()->alpha(), 1);
    EXPECT_TRUE(help->arrowView1()->isHidden()) << "one arrow over contracted bars";
    for (int i = 0; i < 6; ++i) {
        // Splitting the 1.5 s keeps the samples 0.3 s after each step. The first step came at 3 s
        // and the clock stands at 3.3 s, so 1.2 s leads exactly to the step at 4.5 s and 0.3 s
        // more lets its fade finish.
        advance(1.2);
        advance(0.3);
        steps.push_back(shownStep(*help->labelText()));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1", "step 2", "step 3", "step 4", "step 5", "step 1", "step 2"}));
    // The contracted tutorial leaves the header and the flash panel alone: nothing is scrolled and
    // the panel keeps its full alpha.
    EXPECT_TRUE(host->scrolled.empty());
    EXPECT_EQ(host->flashPanel->alpha(), 1);
}

// The footer's five buttons beside the first five of the header's nine; the last four header
// steps show the second arrow alone; the header is scrolled to each of its steps.
TEST_F(HelpViewTest, TheExpandedTutorialPairsTheFooterWithTheHeader) {
    help->setTimerForExpandedTutorial();
    advance(3);
    std::vector<std::string> footer{shownStep(*help->labelText())}, header{shownStep(*help->labelText1())};
    // Ten more samples after the first make eleven, two more than the nine steps of a round, so
    // the lists also show that the footer waits for the header and both start again together.
    for (int i = 0; i < 10; ++i) {
        advance(1.5);
        footer.push_back(shownStep(*help->labelText()));
        header.push_back(shownStep(*help->labelText1()));
    }
    EXPECT_EQ(footer, (std::vector<std::string>{"step 6", "step 7", "step 8", "step 9", "step 10", "-", "-", "-", "-",
                                                "step 6", "step 7"}));
    EXPECT_EQ(header, (std::vector<std::string>{"step 11", "step 12", "step 13", "step 14", "step 15", "step 16",
                                                "step 17", "step 18", "step 19", "step 11", "step 12"}));
    EXPECT_EQ(host->scrolled, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 11, 12}));
    advance(0.3);
    EXPECT_TRUE(darkened());
    EXPECT_FLOAT_EQ(host->flashPanel->alpha(), HelpView::dimmedFlashPanel);
}

TEST_F(HelpViewTest, AStopBeforeTheFirstStepCancelsItWithoutAnimation) {
    // Both rounds use the same overlay, so the second also shows that a tutorial can be started
    // after a cancelled one.
    for (const bool expanded : {false, true}) {
        SCOPED_TRACE(expanded ? "expanded" : "contracted");
        expanded ? help->setTimerForExpandedTutorial() : help->setTimerForContractedTutorial();
        advance(2);
        help->stopTutorial();
        EXPECT_FALSE(help->isRunning());
        EXPECT_FALSE(platform::ViewAnimator::shared().isAnimating());
        // This passes the moment at 3 s when the first step would have come, so a timer that was
        // still alive would show itself.
        advance(5);
        EXPECT_TRUE(help->isHidden());
        EXPECT_FALSE(help->tutorialFlag());
    }
    help->stopTutorial();
    EXPECT_FALSE(platform::ViewAnimator::shared().isAnimating()) << "a stop without a tutorial does nothing";
}

// The pointers go at once, the darkness over 0.3 s, and the flash panel comes back.
TEST_F(HelpViewTest, AStopWhileAStepShowsFadesTheOverlayOut) {
    help->setTimerForExpandedTutorial();
    advance(3);
    advance(0.3);
    help->stopTutorial();
    EXPECT_TRUE(help->arrowView()->isHidden());
    EXPECT_TRUE(help->labelText1()->isHidden());
    EXPECT_FALSE(help->isHidden()) << "still fading";
    advance(0.3);
    EXPECT_TRUE(help->isHidden());
    EXPECT_EQ(help->backgroundColor().a, 0);
    EXPECT_EQ(host->flashPanel->alpha(), 1);
    advance(3);
    EXPECT_TRUE(help->isHidden()) << "no step after a stop";
}

// The touch stops the tutorial and goes no further than the overlay.
TEST_F(HelpViewTest, ATouchOnTheOverlayStopsIt) {
    struct Underneath : platform::View {
        int touches = 0;
        void touchesBegan(const std::vector<platform::Touch>&, const platform::UIEvent&) override { ++touches; }
        void touchesEnded(const std::vector<platform::Touch>&, const platform::UIEvent&) override { ++touches; }
    };
    auto under = std::make_shared<Underneath>();
    under->setFrame(window->bounds());
    // Index 0 puts the view behind the overlay, where it gets only the touches that the overlay
    // does not take.
    window->insertSubview(under, 0);
    help->setTimerForContractedTutorial();
    advance(3);
    platform::Touch finger{1, platform::TouchPhase::Began, {250, 300}, {250, 300}, 1};
    window->sendTouchEvent({platform::TouchPhase::Began, {finger}});
    finger.phase = platform::TouchPhase::Ended;
    window->sendTouchEvent({platform::TouchPhase::Ended, {finger}});
    EXPECT_FALSE(help->isRunning());
    // The stop comes while the finger is down, and the overlay is still fading when it lifts, so
    // neither half of the touch may get through.
    EXPECT_EQ(under->touches, 0);
    advance(0.3);
    EXPECT_TRUE(help->isHidden());
    window->sendTouchEvent({platform::TouchPhase::Began, {finger}});
    EXPECT_EQ(under->touches, 1) << "the hidden overlay takes no touches";
}

// Each step asks the host where its button is now; the overlay covers the screen.
TEST_F(HelpViewTest, ArrowsPointAtTheHostsButtonsInEitherOrientation) {
    help->setTimerForContractedTutorial();
    advance(3);
    EXPECT_EQ(help->frame(), Rect::make(0, 0, 500, 700));
    EXPECT_EQ(help->arrowView()->image()->name(), "arrow_down.png");
    // Step 1's button is 50 wide at (0, 600): its middle is 25, so x is 25 - 7.5 = 17.5, and the
    // arrow starts 75 above the button, at 525.
    EXPECT_EQ(help->arrowView()->frame(), Rect::make(17.5f, 525, 15, 75));

    host->orientation = 3;
    platform::Screen::main().setSize({700, 500});
    // Orientation, screen size and button rect all change before the next step is due, because the
    // overlay reads them when that step is shown.
    host->rects[2] = Rect::make(600, 100, 100, 80);
    advance(1.5);
    EXPECT_EQ(help->frame(), Rect::make(0, 0, 700, 500));
    EXPECT_EQ(help->arrowView()->image()->name(), "arrow_right.png");
    // The arrow ends at the button's left edge, 600 - 75 = 525, and is centred on its height: 100
    // + 40 - 7.5 = 132.5. The caption ends where the arrow begins, hence its right edge at 525.
    EXPECT_EQ(help->arrowView()->frame(), Rect::make(525, 132.5f, 75, 15));
    EXPECT_EQ(help->labelText()->frame().maxX(), 525);
    EXPECT_EQ(help->labelText()->textAlignment(), platform::TextAlignment::Right);
}

// Too small a landscape window for a caption beside the arrow: the arrow shows alone.
TEST_F(HelpViewTest, ASmallLandscapeWindowShowsTheArrowWithoutACaption) {
    host->orientation = 3;
    platform::Screen::main().setSize({420, 300});
    // With 80-point buttons the caption gets (420 - 3 · 80 - 180) / 2 = 0 points.
    host->rects[1] = Rect::make(340, 10, 80, 80);
    help->setTimerForContractedTutorial();
    advance(3);
    EXPECT_FALSE(help->arrowView()->isHidden());
    EXPECT_EQ(help->labelText()->frame().width(), 0);
    EXPECT_TRUE(help->labelText()->isHidden());
}

// Re-placing follows the bars to where the shown steps' buttons are now: the first arrow at
// the step before the next, the second at the header step before the next.
TEST_F(HelpViewTest, RotateDeviceRePlacesTheShownSteps) {
    help->rotateDevice();
    EXPECT_TRUE(help->isHidden()) << "nothing to re-place before a step";
    help->setTimerForExpandedTutorial();
    advance(3);
    // Two steps have been shown, so the arrows stand at 7 and 12 while the tutorial already holds
    // 8 and 13 as the next ones.
    advance(1.5);
    host->rects[7] = Rect::make(300, 500, 50, 50);
    host->rects[12] = Rect::make(300, 0, 50, 50);
    // The clock does not move between the new rects and the checks, so the arrows can only have
    // moved through this call, and the step texts must stay the same.
    help->rotateDevice();
    EXPECT_EQ(help->labelText()->text(), "step 7");
    EXPECT_EQ(help->arrowView()->frame(), Rect::make(317.5f, 425, 15, 75));
    EXPECT_EQ(help->labelText1()->text(), "step 12");
    // A header arrow starts at the button's lower edge, 0 + 50 = 50, while the footer's above ends
    // at its button's top: 500 - 75 = 425.
    EXPECT_EQ(help->arrowView1()->frame(), Rect::make(317.5f, 50, 15, 75));
}

} // namespace
