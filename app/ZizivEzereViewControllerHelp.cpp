/*
 * Gives each numbered step of the help overlay its caption, its button and the rectangle to point
 * at. Steps up to 5 belong to the main bar, 6 to 10 to the footer and later ones to the header.
 * helpStepButton does this mapping for both getButtonRect and scrollTopBar. Scrolling the header
 * stores its goal in headerScrollTarget_, which getButtonRect uses while the scroll is still
 * running, so a step's scroll should be started before its rectangle is asked for.
 */
#include "app/ZizivEzereViewController.h"

#include <algorithm>

#include "app/HelpViewInterface.h"
#include "app/views/AttachedView.h"
#include "app/views/FlashAndCamView.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewAnimator.h"

using platform::Rect;

namespace {

constexpr double headerScrollDuration = 0.3;

bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

} // namespace

// --- captions and places for the help overlay

std::string ZizivEzereViewController::getHelpText(int step) const {
    // Captions that depend on the mode or the source are settled first and override the table
    // below.
    if (step == 9 && inVideoMode_) return platform::localized("Take Photos");
    if (step == 6) {
        auto source = SourceHandler::currentMainSource();
        if (!(source && source->isCamera())) return platform::localized("Live Camera");
    }
    if (step == 3 && inVideoMode_) return platform::localized("Take Video");
    // Steps count from 1 and the table from 0, so step 1 reads entry 0; a step outside the table
    // gives an empty caption.
    if (step < 1 || step > int(tutorialText_.size())) return {};
    return tutorialText_[std::size_t(step - 1)];
}

std::shared_ptr<platform::Button> ZizivEzereViewController::helpStepButton(int step) const {
    const auto& o = outlets_;
    const AttachedView* bar = step <= 5 ? o.mainBarView.get() : step <= 10 ? o.footerView.get() : o.headerView.get();
    // Turns the step into a place within its bar: step 7 is index 1 of the footer, step 12 index 1
    // of the header. Step 0 gives -1 and so no button.
    const int index = step <= 5 ? step - 1 : step <= 10 ? step - 6 : step - 11;
    if (!bar || index < 0) return nullptr;
    const auto& buttons = bar->sortedButtons();
    return std::size_t(index) < buttons.size() ? buttons[std::size_t(index)] : nullptr;
}

Rect ZizivEzereViewController::getButtonRect(int step) const {
    auto button = helpStepButton(step);
    auto overlay = helpView_ ? helpView_->view() : nullptr;
    // An empty rectangle tells the caller that there is nothing to point at.
    if (!button || !overlay) return {};
    Rect rect = button->convertRectToView(button->bounds(), overlay.get());
    auto bar = button->superview();
    if (step > 10) {
        // The header may still be on its way to the scroll that shows this button.
        const bool scrolling =
            bar && platform::ViewAnimator::shared().isAnimating(*bar, platform::AnimatableProperty::ContentOffset);
        if (scrolling && headerScrollTarget_) {
            // Takes off the part of the scroll still to come: with a target of 200 and the bar now
            // at 50, the rectangle moves 150 to the left, where the button will come to rest.
            rect.origin.x -= headerScrollTarget_->x - bar->bounds().origin.x;
            rect.origin.y -= headerScrollTarget_->y - bar->bounds().origin.y;
        }
        return rect;
    }
    // The arrows of the bottom bars end at the bar's edge, not at the button's inset.
    if (!bar || !bar->superview()) return rect;
    const Rect barRect = bar->superview()->convertRectToView(bar->frame(), overlay.get());
    if (isLandscape(statusBarOrientation_)) rect.origin.x = barRect.minX();
    else rect.origin.y = barRect.minY();
    return rect;
}

void ZizivEzereViewController::scrollTopBar(int step) {
    if (step <= 10) return;
    auto button = helpStepButton(step);
    if (!button || !outlets_.headerView) return;
    scrollRectToVisibleAndChangeContentOffsetImmediately(button->frame(), *outlets_.headerView);
}

platform::Point ZizivEzereViewController::offsetShowing(Rect rect, const platform::ScrollView& scrollView) {
    const platform::Point offset = scrollView.contentOffset();
    const platform::Size size = scrollView.bounds().size;
    // Moves only as far as needed. With offset 100 and width 300, a rect from 450 to 500 gives
    // 200, one from 40 to 90 gives 40, and one already in view leaves 100. A rect wider than the
    // view ends up with its far edge showing.
    platform::Point target{std::min(rect.minX(), offset.x), std::min(rect.minY(), offset.y)};
    if (rect.maxX() > target.x + size.width) target.x = rect.maxX() - size.width;
    if (rect.maxY() > target.y + size.height) target.y = rect.maxY() - size.height;
    return target;
}

void ZizivEzereViewController::scrollRectToVisibleAndChangeContentOffsetImmediately(Rect rect,
                                                                                    platform::ScrollView& scrollView) {
    const platform::Point target = offsetShowing(rect, scrollView);
    // Only the header's goal is kept, as getButtonRect corrects for no other scroll.
    if (&scrollView == outlets_.headerView.get()) headerScrollTarget_ = target;
    platform::ViewAnimator::animate(headerScrollDuration,
                                    [&scrollView, target] { scrollView.setContentOffset(target); });
}

std::shared_ptr<platform::View> ZizivEzereViewController::flashAndCamView() const { return outlets_.flashAndCamView; }
