#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/ShareActivity.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class PopoverController;

// The share menu: a popover at the button that asked for it, listing the application's
// activities first and then the desktop's ("Open", "Show in Files", "Copy to Folder…"), those that
// can act on the items. A click closes the popover and runs the activity with the items; an
// activity that fails says why in an alert over the presenter. Escape closes it. Main thread.
class ShareSheetController : public ViewController {
public:
    static constexpr float rowHeight = 44;
    static constexpr float sheetWidth = 260;
    // Told once the chosen activity has finished (not when the menu is closed without a choice).
    using Completion = std::function<void(const std::string& activityType, bool completed)>;

    ShareSheetController(std::vector<ActivityItem> items, std::vector<std::shared_ptr<ShareActivity>> applicationActivities);
    ~ShareSheetController() override;

    const std::vector<ActivityItem>& items() const { return items_; }
    // The activities the menu offers, in order.
    const std::vector<std::shared_ptr<ShareActivity>>& activities() const { return activities_; }
    std::vector<std::string> activityTitles() const;

    // Shows the menu at `rect` of `view`; the activities' alerts and choosers come from `presenter`.
    bool presentFromRect(Rect rect, View& view, std::weak_ptr<ViewController> presenter, bool animated);
    bool isShown() const;
    // As a click on the activity's row.
    void chooseActivity(std::size_t index);
    void dismiss();
    void setCompletionHandler(Completion completion) { completion_ = std::move(completion); }

    bool keyPressed(const KeyPress& press) override;

protected:
    void loadView() override;

private:
    void reportFailure(const std::string& title, const std::string& message);

    std::vector<ActivityItem> items_;
    std::vector<std::shared_ptr<ShareActivity>> activities_;
    std::vector<std::shared_ptr<Button>> rows_;
    std::shared_ptr<PopoverController> popover_;
    std::weak_ptr<ViewController> presenter_;
    Completion completion_;
    // Kept while it runs: the menu may be gone by the time it finishes.
    std::shared_ptr<ShareActivity> running_;
};

} // namespace platform
