/*
 * Runs a share activity through its life: asked whether it can take the items, prepared with them,
 * performed, then ended by a completion handler. The test activity can end inside performActivity
 * or be left pending, so that both immediate and later ends are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/Image.h"
#include "platform/ui/ShareActivity.h"

using platform::ActivityItem;
using platform::ShareActivity;

namespace {

// Takes pictures only; finishes at once unless told to wait.
class PictureActivity : public ShareActivity {
public:
    std::string activityType() const override { return "com.example.Picture"; }
    std::string activityTitle() const override { return "Picture"; }
    // One picture anywhere among the items is enough; the others need none.
    bool canPerformWithActivityItems(const std::vector<ActivityItem>& items) const override {
        for (const auto& item : items)
            if (item.picture) return true;
        return false;
    }
    void prepareWithActivityItems(const std::vector<ActivityItem>& items) override { prepared = items; }
    void performActivity() override {
        ++performed;
        if (finishAtOnce) activityDidFinish(true);
    }

    std::vector<ActivityItem> prepared;
    int performed = 0;
    bool finishAtOnce = true;
};

TEST(ShareActivity, RunPreparesThenPerformsAndTheEndIsToldOnce) {
    auto activity = std::make_shared<PictureActivity>();
    auto picture = std::make_shared<platform::Image>(platform::Image::blank(2, 2));
    const std::vector<ActivityItem> items{{"/album/a.mov", nullptr}, {"/album/b.jpg", picture}};
    EXPECT_TRUE(activity->canPerformWithActivityItems(items));
    EXPECT_FALSE(activity->canPerformWithActivityItems({items[0]}));

    std::vector<bool> ends;
    activity->setCompletionHandler([&](ShareActivity&, bool completed) { ends.push_back(completed); });
    activity->finishAtOnce = false;
    activity->run(items);
    ASSERT_EQ(activity->prepared.size(), 2u);
    EXPECT_EQ(activity->prepared[1].path, "/album/b.jpg");
    EXPECT_TRUE(ends.empty()) << "a later end is not told early";
    activity->activityDidFinish(false);
    // The run has already ended, so this second end is dropped and the first result, false,
    // stands.
    activity->activityDidFinish(true);
    EXPECT_EQ(ends, std::vector<bool>{false});

    // Run again, it may finish again.
    activity->finishAtOnce = true;
    // Starting anew allows one more end, which comes before run() returns because the activity now
    // finishes at once.
    activity->run(items);
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    EXPECT_EQ(activity->performed, 2);
}

TEST(ShareActivity, AHandlerThatDropsTheActivityLeavesItWhole) {
    auto activity = std::make_shared<PictureActivity>();
    std::shared_ptr<ShareActivity> owner = activity;
    std::weak_ptr<ShareActivity> weak = activity;
    // Leaves owner as the only strong reference, so the handler's reset drops the last one a
    // caller holds.
    activity.reset();
    owner->setCompletionHandler([&](ShareActivity& finished, bool) {
        owner.reset();
        EXPECT_EQ(finished.activityTitle(), "Picture");
    });
    // The call goes through a plain pointer because the handler empties owner while run() is still
    // on the stack. The activity must outlive the handler, which still reads its title, and be
    // gone once run() has returned.
    auto* raw = owner.get();
    raw->run({});
    EXPECT_TRUE(weak.expired());
}

} // namespace
