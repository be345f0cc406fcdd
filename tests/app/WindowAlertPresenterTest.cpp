/*
 * Shows camera alerts through WindowAlertPresenter in a test window and presses their buttons. The
 * presenter puts an alert over the topmost screen of the window, or hands it to the fallback
 * presenter when there is no screen yet. Either way the answer comes back through the alert's
 * completion, which the fixture collects in answers. Opening help pages is checked with a replaced
 * URL opener.
 */
#include "app/WindowAlertPresenter.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/URLOpening.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/ui/UITestFixture.h"

namespace {

class WindowAlertPresenterTest : public UITestFixture {
protected:
    // The URL opener is shared by the whole process, and the one set by a test refers to that
    // test's local variables, so it must be gone before the next test.
    void TearDown() override {
        platform::setURLOpener(nullptr);
        UITestFixture::TearDown();
    }

    void showRoot() {
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }

    CameraAlertPresenter::Alert alert(std::vector<std::string> others = {"Help"}) {
        CameraAlertPresenter::Alert a;
        a.title = "Can't Use Camera";
        a.message = "Denied.";
        a.cancelButton = "OK";
        a.otherButtons = std::move(others);
        a.completion = [this](int button) { answers.push_back(button); };
        return a;
    }

    // Follows the chain of presented screens from root to its end. The result is null when nothing
    // is presented or when the topmost screen isn't an alert.
    std::shared_ptr<platform::AlertController> shownAlert() const {
        auto top = root->presentedViewController();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        return std::dynamic_pointer_cast<platform::AlertController>(top);
    }

    std::shared_ptr<recordingtest::CaughtAlerts> fallback = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    // Built from window and fallback, so fallback has to be declared above it.
    WindowAlertPresenter presenter{window, fallback};
    std::vector<int> answers;
};

// The alert comes over the topmost screen with its buttons; each answers once with its index.
TEST_F(WindowAlertPresenterTest, AnAlertShowsOverTheTopmostScreenAndAnswersWithTheButtonPressed) {
    showRoot();
    auto above = std::make_shared<platform::ViewController>();
    root->presentViewController(above, false);
    runFor(0.5);
    // The answer -1 stands for the cancel button, which is action 0; other buttons count from 0,
    // so answer 0 is action 1.
    for (const int pressed : {-1, 0}) {
        answers.clear();
        presenter.showAlert(alert());
        runFor(0.5);
        auto shown = shownAlert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->presentingViewController(), above);
        EXPECT_EQ(shown->title(), "Can't Use Camera");
        EXPECT_EQ(shown->message(), "Denied.");
        ASSERT_EQ(shown->actions().size(), 2u);
        EXPECT_EQ(shown->actions()[0].title, "OK");
        EXPECT_EQ(shown->actions()[1].title, "Help");
        shown->chooseAction(pressed == -1 ? 0 : 1);
        // Pressing the same button a second time must not run the completion again, so answers
        // still holds one entry.
        shown->chooseAction(pressed == -1 ? 0 : 1);
        runFor(0.5);
        EXPECT_EQ(answers, std::vector<int>{pressed});
        EXPECT_FALSE(shownAlert());
    }
    EXPECT_TRUE(fallback->alerts.empty());
}

// Before the window shows a screen, the replaced presenter has the alert, completion and all.
TEST_F(WindowAlertPresenterTest, WithNoScreenShownTheAlertGoesToTheReplacedPresenter) {
    presenter.showAlert(alert());
    ASSERT_EQ(fallback->alerts.size(), 1u);
    EXPECT_EQ(fallback->alerts[0].title, "Can't Use Camera");
    // The fallback got the caller's own completion, so calling it here must reach answers.
    fallback->alerts[0].completion(-1);
    EXPECT_EQ(answers, std::vector<int>{-1});
}

TEST_F(WindowAlertPresenterTest, HelpPagesOpenInTheBrowser) {
    std::vector<std::string> opened;
    // Takes the place of the browser: it notes the address and reports success.
    platform::setURLOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    presenter.openURL("https://www.quorlan.com/apps/VantorBooth/photos.html");
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.quorlan.com/apps/VantorBooth/photos.html"});
}

} // namespace
