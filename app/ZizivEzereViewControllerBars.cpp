// What the controller lays over the grid and the shown effect as one gives way to the other.
#include "app/ZizivEzereViewController.h"

#include "app/ZizivEzereView.h"
#include "capture/sources/SourceHandler.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewAnimator.h"

namespace {

constexpr double pageControlSlideDuration = 0.25;

} // namespace

void ZizivEzereViewController::setPageControlViewHidden(bool hidden, bool animated) {
    // The flag is recorded before the outlet test, so it holds the wanted state even when there is
    // no control to move.
    pageControlViewHidden_ = hidden;
    const auto& control = outlets_.pageControl;
    if (!control) return;
    const auto parent = control->superview();
    const platform::Size area = parent ? parent->bounds().size : control->frame().size;
    const float height = control->frame().height();
    // The hidden frame starts at the parent's lower edge: in a parent 480 high, a control of
    // height 40 stands at y 440 when shown and at 480, just out of view, when hidden.
    const platform::Rect frame = platform::Rect::make(0, area.height - (hidden ? 0 : height), area.width, height);
    auto apply = [&] {
        control->setFrame(frame);
        control->setAlpha(hidden ? 0 : 1);
    };
    if (animated) platform::ViewAnimator::animate(pageControlSlideDuration, apply);
    else platform::ViewAnimator::performWithoutAnimation(apply);
}

void ZizivEzereViewController::transitionToEffectAnimated(bool animated) {
    setPageControlViewHidden(true, animated);
    // Undoes the disabling in menuButtonPressed, so that an effect on show can be left again.
    if (outlets_.menuButton) outlets_.menuButton->setEnabled(true);
    enableDisableButtons();
}

void ZizivEzereViewController::menuButtonPressed() {
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereViewController back");
    stopTutorial();
    if (pbview_) pbview_->back();
    // A second tap must not call back() again while the grid returns; transitionToEffectAnimated
    // enables the button once more.
    if (outlets_.menuButton) outlets_.menuButton->setEnabled(false);
    // While recording the grid keeps the recording's controls rather than its page dots.
    setPageControlViewHidden(SourceHandler::theHandler()->recording(), true);
}
