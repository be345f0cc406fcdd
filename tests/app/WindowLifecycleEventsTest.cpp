#include <gtest/gtest.h>

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <vector>

#include "app/WindowLifecycleEvents.h"
#include "app/ZizivEzereAppDelegate.h"
#include "capture/sources/SourceHandler.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/TempHome.h"

namespace {

class CountingController : public ZizivEzereAppDelegate::Controller {
public:
    void awakeFromNib() override {}
    bool hasContext() const override { return true; }
    void stopAnimation() override { calls.push_back("stop"); }
    void becameActive() override { calls.push_back("start"); }
    bool shouldSaveApplicationState() const override { return false; }
    std::string controllerRestorationIdentifier() const override { return "ZizivEzereViewController"; }
    void encodeRestorableStateWithCoder(platform::KeyedArchiver&) const override {}
    void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver&) override {}

    std::vector<std::string> calls;
};

class WindowLifecycleEventsTest : public TempHomeTest {
protected:
    void SetUp() override {
        SourceHandler::resetForTesting();
        delegate->setViewController(controller);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        delegate->applicationDidBecomeActive();
        controller->calls.clear();
    }
    void TearDown() override {
        ZizivEzereAppDelegate::resetForTesting();
        SourceHandler::resetForTesting();
    }

    std::shared_ptr<ZizivEzereAppDelegate> delegate = std::make_shared<ZizivEzereAppDelegate>();
    std::shared_ptr<CountingController> controller = std::make_shared<CountingController>();
    WindowLifecycleEvents events{*delegate};
};

} // namespace

TEST_F(WindowLifecycleEventsTest, OnlyHidingTheWindowResignsAndOnlyShowingItAgainBecomesActive) {
    struct Step {
        std::uint8_t event;
        bool activeAfter;
        std::vector<std::string> calls;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, {}},
        {SDL_WINDOWEVENT_LEAVE, true, {}},
        {SDL_WINDOWEVENT_MINIMIZED, false, {"stop"}},
        {SDL_WINDOWEVENT_HIDDEN, false, {}},  // already resigned
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, {}},
        {SDL_WINDOWEVENT_RESTORED, true, {"start"}},
        {SDL_WINDOWEVENT_SHOWN, true, {}},  // already active
        {SDL_WINDOWEVENT_HIDDEN, false, {"stop"}},
        {SDL_WINDOWEVENT_SHOWN, true, {"start"}},
    };
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        controller->calls.clear();
        events.handle(step.event);
        EXPECT_EQ(delegate->active(), step.activeAfter);
        EXPECT_EQ(controller->calls, step.calls);
    }
}
