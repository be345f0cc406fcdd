#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ShareActivity.h"

namespace platform {
class ViewController;
}

// The share sheet's "Apply Effects": the album's picture or movie becomes the live source and the
// album closes ("albumViewDismissed" then restarts the frames).
class ApplyEffectsActivity : public platform::ShareActivity {
public:
    // The album's navigation controller, dismissed after the action.
    explicit ApplyEffectsActivity(std::shared_ptr<platform::ViewController> viewController);

    std::string activityType() const override { return "com.quorlan.ApplyEffectsActivity"; }
    std::string activityTitle() const override { return "Apply Effects"; }
    std::shared_ptr<platform::UIImage> activityImage() const override;
    bool canPerformWithActivityItems(const std::vector<platform::ActivityItem>&) const override { return true; }
    void prepareWithActivityItems(const std::vector<platform::ActivityItem>& items) override;
    void performActivity() override;

    const std::optional<platform::ActivityItem>& activityItem() const { return activityItem_; }
    void setActivityItem(std::optional<platform::ActivityItem> item) { activityItem_ = std::move(item); }

private:
    bool applyPicture(const platform::ActivityItem& item);
    bool applyMovie(const platform::ActivityItem& item);

    std::shared_ptr<platform::ViewController> viewController_;
    std::optional<platform::ActivityItem> activityItem_;
};
