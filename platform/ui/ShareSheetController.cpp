/*
 * Offers sharing activities as a column of buttons in a popover and runs the chosen one. The
 * constructor filters the activities, and loadView, the titles and chooseActivity all use
 * positions in that same list. A tap closes the popover, sets the handlers for failure and
 * completion, and runs the activity with the items. running_ marks the activity in progress until
 * its completion handler clears it.
 */
#include "platform/ui/ShareSheetController.h"

#include "platform/foundation/Localization.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DesktopShareActivities.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/View.h"

namespace platform {

ShareSheetController::ShareSheetController(std::vector<ActivityItem> items,
                                           std::vector<std::shared_ptr<ShareActivity>> applicationActivities)
    : items_(std::move(items)) {
    // The items parameter has been moved from by now, so the tests must use items_. Null entries
    // from the application are skipped.
    for (auto& activity : applicationActivities)
        if (activity && activity->canPerformWithActivityItems(items_)) activities_.push_back(std::move(activity));
    for (auto& activity : makeDesktopShareActivities())
        if (activity->canPerformWithActivityItems(items_)) activities_.push_back(std::move(activity));
}

ShareSheetController::~ShareSheetController() = default;

std::vector<std::string> ShareSheetController::activityTitles() const {
    std::vector<std::string> titles;
    for (const auto& activity : activities_) titles.push_back(activity->activityTitle());
    return titles;
}

void ShareSheetController::loadView() {
    auto root = std::make_shared<View>(Rect::make(0, 0, sheetWidth, rowHeight * float(activities_.size())));
    // The controller owns the rows and the rows own their actions, so a strong pointer in an
    // action would keep the controller alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    for (std::size_t i = 0; i < activities_.size(); ++i) {
        auto row = std::make_shared<Button>(ButtonType::System, Rect::make(0, rowHeight * float(i), sheetWidth, rowHeight));
        row->setTitle(activities_[i]->activityTitle());
        row->setTitleColor(Color::black());
        if (auto image = activities_[i]->activityImage()) row->setImage(image);
        row->setImageContentMode(ContentMode::AspectFit);
        row->setImageEdgeInsets({8, 8, 8, 8});
        row->addAction(
            [weak, i](Control&) {
                if (auto self = std::static_pointer_cast<ShareSheetController>(weak.lock())) self->chooseActivity(i);
            },
            ControlEvent::TouchUpInside);
        root->addSubview(row);
        rows_.push_back(row);
    }
    setView(root);
}

// The controller must be owned by a shared pointer, since shared_from_this throws otherwise. With
// nothing to offer, no popover is made and the result is false.
bool ShareSheetController::presentFromRect(Rect rect, View& view, std::weak_ptr<ViewController> presenter, bool animated) {
    presenter_ = std::move(presenter);
    if (activities_.empty()) return false;
    popover_ = std::make_shared<PopoverController>(std::static_pointer_cast<ViewController>(shared_from_this()));
    popover_->setPopoverContentSize({sheetWidth, rowHeight * float(activities_.size())});
    return popover_->presentFromRect(rect, view, animated);
}

bool ShareSheetController::isShown() const { return popover_ && popover_->isPopoverVisible(); }

void ShareSheetController::dismiss() {
    if (popover_) popover_->dismissPopoverAnimated(false);
}

void ShareSheetController::chooseActivity(std::size_t index) {
    // A second choice is ignored while an activity is still running, as is an index outside the
    // list.
    if (index >= activities_.size() || running_) return;
    dismiss();
    running_ = activities_[index];
    if (auto desktop = std::dynamic_pointer_cast<DesktopShareActivity>(running_)) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // This handler is not cleared after the run, so it holds the controller weakly.
        desktop->setFailureHandler([weak](const std::string& title, const std::string& message) {
            if (auto self = std::static_pointer_cast<ShareSheetController>(weak.lock())) self->reportFailure(title, message);
        });
    }
    if (auto copy = std::dynamic_pointer_cast<CopyToFolderActivity>(running_)) copy->setPresenter(presenter_);
    // Keeps the controller alive until the activity finishes, even if the caller has dropped it.
    // This makes an ownership cycle through the activity's handler, which lasts until
    // activityDidFinish is called and the handler is cleared.
    auto keepAlive = std::static_pointer_cast<ShareSheetController>(shared_from_this());
    running_->setCompletionHandler([keepAlive](ShareActivity& activity, bool completed) {
        // Cleared before the callback, so completion_ already finds no activity running.
        keepAlive->running_.reset();
        if (keepAlive->completion_) keepAlive->completion_(activity.activityType(), completed);
        // Breaks the cycle. activityDidFinish calls a copy of the handler, so the function being
        // run is not destroyed by this.
        activity.setCompletionHandler({});
    });
    running_->run(items_);
}

void ShareSheetController::reportFailure(const std::string& title, const std::string& message) {
    auto presenter = presenter_.lock();
    // With the presenter gone there is nowhere to show the alert, and the failure goes unreported.
    if (!presenter) return;
    presenter->presentViewController(AlertController::withOK(title.empty() ? localized("Failed") : title, message), true);
}

bool ShareSheetController::keyPressed(const KeyPress& press) {
    if (press.key != Key::Escape) return false;
    dismiss();
    return true;
}

} // namespace platform
