#pragma once

// A window of 320 × 480 points on a hand-driven clock; animations left running are dropped at the
// end so that no test sees another's.

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Screen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/platform/ui/TouchScript.h"
#include "tests/support/ManualClockScope.h"

class UITestFixture : public ::testing::Test {
protected:
    UITestFixture() { platform::Screen::main().setSize({320, 480}); }
    void TearDown() override { platform::ViewAnimator::shared().discardAll(); }

    // Moves the clock and lets the animations catch up, in frame-sized steps.
    void runFor(double seconds) {
        const double frame = 1.0 / 60.0;
        for (double t = 0; t < seconds; t += frame) {
            clock.advance(frame);
            platform::ViewAnimator::shared().update();
        }
        platform::ViewAnimator::shared().update();
    }

    ManualClockScope clock;
    std::shared_ptr<platform::UIWindow> window =
        std::make_shared<platform::UIWindow>(platform::Rect::make(0, 0, 320, 480));
    TouchScript touches{*window, clock};
};
