#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Image;
class UIImage;

// One thing being shared: its file, and the decoded picture when the sharer has it at hand (a
// movie, or a picture not decoded yet, has none).
struct ActivityItem {
    std::string path;
    std::shared_ptr<const Image> picture;
};

// An action a share sheet offers for the items being shared. The sheet shows the activities whose
// canPerformWithActivityItems answers true, with their title and picture; the chosen one is
// prepared with the items, then performed, and must call activityDidFinish once it is done (at
// once or later, from the main thread), which tells the sheet.
class ShareActivity : public std::enable_shared_from_this<ShareActivity> {
public:
    using CompletionHandler = std::function<void(ShareActivity& activity, bool completed)>;

    virtual ~ShareActivity() = default;

    // A reverse-domain name that tells the activity apart ("com.example.Open").
    virtual std::string activityType() const = 0;
    virtual std::string activityTitle() const = 0;
    // The picture shown with the title; nullptr for none.
    virtual std::shared_ptr<UIImage> activityImage() const { return nullptr; }
    virtual bool canPerformWithActivityItems(const std::vector<ActivityItem>& items) const = 0;
    virtual void prepareWithActivityItems(const std::vector<ActivityItem>& /*items*/) {}
    virtual void performActivity() = 0;

    // The end of the activity, whether or not it did what it set out to do. Only the first call
    // counts until the activity is prepared again.
    void activityDidFinish(bool completed);
    bool isFinished() const { return finished_; }

    // Sheet side: told of the end; set before performing.
    void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }
    // Prepares and performs, as the sheet does when the activity is chosen.
    void run(const std::vector<ActivityItem>& items);

private:
    CompletionHandler completion_;
    bool finished_ = false;
};

} // namespace platform
