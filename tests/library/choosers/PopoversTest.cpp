/*
 * Checks two popovers, one for the aspect ratio and one for the voice filter and sound source:
 * which buttons are enabled for the current source, what a press reports, and how wide the voice
 * popover wants to be. Most tests put a source into the shared SourceHandler, open a popover with
 * a recording receiver, and compare enabled states or the recorded strings. The source and setting
 * must be in place before open, since that loads the view. The fixture's destructor puts the
 * shared handler and main controller interface back.
 */
#include <gtest/gtest.h>

#include <map>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/choosers/AspectRatioViewController.h"
#include "library/choosers/AudioViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace {

// Only the two kind queries matter to these tests: this one answers as a camera, MovieSource as a
// video, and a plain Source serves as the still picture.
class CameraSource : public Source {
public:
    bool isCamera() const override { return true; }
};
class MovieSource : public Source {
public:
    bool isVideo() const override { return true; }
};

// Turns each callback into one string in call order, so a single vector comparison checks the
// choice, its number, the order and that nothing extra was sent. A stray flash call would show up
// there too.
class RecordedChoices : public PopoverChoices {
public:
    void flashOptionChosen(int mode) override { calls.push_back("flash " + std::to_string(mode)); }
    void aspectRatioChosen(int setting) override { calls.push_back("aspect " + std::to_string(setting)); }
    void fillViewChosen(bool fill) override { calls.push_back(fill ? "fill" : "fit"); }
    void audioFilterOptionChosen(int filter, const platform::Button& sender) override {
        // The title is taken from the sender, which proves that the pressed button itself was
        // passed along and not just its filter number.
        calls.push_back("voice " + std::to_string(filter) + " " + sender.currentTitle());
    }
    std::vector<std::string> calls;
};

class PopoversTest : public ::testing::Test {
protected:
    ~PopoversTest() override {
        // Tests change the aspect setting on the current interface; clearing it keeps that setting
        // from reaching the next test.
        MainViewControllerInterface::install(nullptr);
        SourceHandler::resetForTesting();
    }
    static void useSource(std::shared_ptr<Source> source) { SourceHandler::theHandler()->setMainSource(std::move(source)); }
    template <class Controller>
    std::shared_ptr<Controller> open() {
        auto controller = std::make_shared<Controller>();
        // The receiver is set before view() loads the buttons. The fixture keeps its own
        // reference, so the calls can be read after the presses.
        controller->setMainViewController(receiver);
        controller->view();
        return controller;
    }
    std::shared_ptr<RecordedChoices> receiver = std::make_shared<RecordedChoices>();
};

// The pair is off for a camera at both settings tried, and for a still at setting 1, where the
// picture sets the shape itself. A still at 2 or a movie at 4 may differ from the view, so there
// the choice makes sense.
TEST_F(PopoversTest, FillAndFitOnlyForAPictureThatMayNotMatchTheView) {
    const struct {
        const char* name;
        std::shared_ptr<Source> source;
        int setting;
        bool allowed;
    } cases[] = {
        {"camera, square", std::make_shared<CameraSource>(), 2, false},
        {"camera, screen", std::make_shared<CameraSource>(), 0, false},
        {"still, match source", std::make_shared<Source>(), 1, false},
        {"still, square", std::make_shared<Source>(), 2, true},
        {"movie, 16:9", std::make_shared<MovieSource>(), 4, true},
    };
    for (const auto& c : cases) {
        useSource(c.source);
        MainViewControllerInterface::current()->setAspectRatioSetting(c.setting);
        auto popover = open<AspectRatioViewController>();
        // Both buttons must agree, and a disabled one is also dimmed to a quarter of its opacity.
        // The screen button checked below stays enabled whatever the source.
        for (const auto& button : {popover->outlets().fillViewButton, popover->outlets().fitInViewButton}) {
            EXPECT_EQ(button->isEnabled(), c.allowed) << c.name;
            EXPECT_FLOAT_EQ(button->alpha(), c.allowed ? 1.0f : 0.25f) << c.name;
        }
        EXPECT_TRUE(popover->outlets().matchScreenButton->isEnabled()) << c.name;
    }
}

// The eight ratio buttons send settings 0 to 7 in the order listed here, followed by fill and fit,
// which go through a separate callback. Reordering the list or the numbers breaks the comparison.
TEST_F(PopoversTest, EachAspectButtonSendsItsChoice) {
    useSource(std::make_shared<Source>());
    auto popover = open<AspectRatioViewController>();
    const auto& o = popover->outlets();
    for (const auto& button : {o.matchScreenButton, o.originalButton, o.oneOneButton, o.fourThreeButton,
                               o.sixteenNineButton, o.fourSixButton, o.fiveSevenButton, o.eightTenButton,
                               o.fillViewButton, o.fitInViewButton})
        button->sendActions(platform::ControlEvent::TouchUpInside);
    platform::Button stranger;
    // A button that is not among the outlets has no action wired, so the handler is called
    // directly. It must send nothing: the expected list ends at "fit".
    popover->buttonPressed(stranger);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"aspect 0", "aspect 1", "aspect 2", "aspect 3", "aspect 4",
                                                         "aspect 5", "aspect 6", "aspect 7", "fill", "fit"}));
    EXPECT_EQ(o.eightTenButton->currentTitle(), "8x10");
    EXPECT_EQ(o.fitInViewButton->currentTitle(), "Fit in view");
}

// Ten buttons are pressed but seven calls are expected, numbered 0 to 6. The three source buttons
// come last in the list, and a call from one of them would lengthen the vector.
TEST_F(PopoversTest, EachVoiceButtonSendsItsFilterAndTheSourcesNothing) {
    useSource(std::make_shared<CameraSource>());
    auto popover = open<AudioViewController>();
    const auto& o = popover->outlets();
    for (const auto& button : {o.filterNoneButton, o.filterHighButton, o.filterLowButton, o.filterChimpmunkButton,
                               o.filterEvilButton, o.filterMonsterButton, o.filterRobotButton, o.sourceMicrophoneButton,
                               o.sourceMusicButton, o.sourceVideoButton})
        button->sendActions(platform::ControlEvent::TouchUpInside);
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"voice 0 Normal", "voice 1 High", "voice 2 Low", "voice 3 Chipmunk",
                                        "voice 4 Evil", "voice 5 Monster", "voice 6 Robot"}));
    // The group holds the voice buttons without the three source buttons, the same split the width
    // test relies on.
    EXPECT_EQ(o.buttons.size(), 7u);
}

// A camera and a still both leave the video sound button off; the microphone stays available in
// all three cases.
TEST_F(PopoversTest, TheVideoSoundButtonOnlyForAMovie) {
    const struct {
        std::shared_ptr<Source> source;
        bool enabled;
    } cases[] = {{std::make_shared<CameraSource>(), false}, {std::make_shared<Source>(), false},
                 {std::make_shared<MovieSource>(), true}};
    for (const auto& c : cases) {
        useSource(c.source);
        auto popover = open<AudioViewController>();
        EXPECT_EQ(popover->outlets().sourceVideoButton->isEnabled(), c.enabled);
        EXPECT_TRUE(popover->outlets().sourceMicrophoneButton->isEnabled());
    }
}

// Widths by text, so the rule is checked apart from any font.
class MeasuredAudioViewController : public AudioViewController {
public:
    // Must be filled before view() or intrinsicWidth() is called, as the lookup reads it at that
    // moment.
    std::map<std::string, float> widths;

protected:
    // Looks a button up by its title and a label by its text. Whatever is not in the map counts as
    // 10, so a case names only the texts it cares about.
    float intrinsicContentWidth(const platform::View& view) const override {
        std::string text;
        if (auto* button = dynamic_cast<const platform::Button*>(&view)) text = button->currentTitle();
        if (auto* label = dynamic_cast<const platform::Label*>(&view)) text = label->text();
        auto found = widths.find(text);
        return found == widths.end() ? 10 : found->second;
    }
};

// The result is the plain maximum with no margin added: "Voice" at 170 beats "Robot" at 90 and
// gives 170. "Music" at 400 is ignored, and the others leave 10.
TEST_F(PopoversTest, TheVoicePopoverIsAsWideAsItsWidestText) {
    const struct {
        std::map<std::string, float> widths;
        float expected;
    } cases[] = {
        {{}, 10},
        {{{"Chipmunk", 140}}, 140},
        {{{"Voice", 170}, {"Robot", 90}}, 170},
        {{{"Music", 400}}, 10}, // the source buttons do not count
    };
    for (const auto& c : cases) {
        // Built by hand and not through open(), because the widths have to go in before the view
        // loads. No receiver is needed, as nothing is pressed.
        auto popover = std::make_shared<MeasuredAudioViewController>();
        popover->widths = c.widths;
        popover->view();
        EXPECT_FLOAT_EQ(popover->intrinsicWidth(), c.expected);
    }
}

// Scenes are registered first, since the storyboard finds them by name. The casts check that each
// name yields its own controller type and not just some controller.
TEST_F(PopoversTest, TheMainStoryboardMakesThem) {
    AspectRatioViewController::registerScene();
    AudioViewController::registerScene();
    auto& storyboard = platform::Storyboard::named("Main");
    EXPECT_TRUE(std::dynamic_pointer_cast<AspectRatioViewController>(
        storyboard.instantiateViewController("AspectRatioViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioViewController>(storyboard.instantiateViewController("AudioViewController")));
}

} // namespace
