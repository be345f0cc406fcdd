#include "platform/ui/ShareActivity.h"

namespace platform {

void ShareActivity::activityDidFinish(bool completed) {
    if (finished_) return;
    finished_ = true;
    // The handler may let go of the last owner of this activity.
    auto keepAlive = weak_from_this().lock();
    if (auto handler = completion_) handler(*this, completed);
}

void ShareActivity::run(const std::vector<ActivityItem>& items) {
    finished_ = false;
    prepareWithActivityItems(items);
    performActivity();
}

} // namespace platform
