#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ShareActivity.h"

namespace platform {

class ViewController;

// What an activity could not do, for the sheet to say in an alert.
using ActivityFailureHandler = std::function<void(const std::string& title, const std::string& message)>;

// The desktop's share actions: they act on the items' files as they are (never re-encoded).
class DesktopShareActivity : public ShareActivity {
public:
    bool canPerformWithActivityItems(const std::vector<ActivityItem>& items) const override;
    void prepareWithActivityItems(const std::vector<ActivityItem>& items) override { items_ = items; }
    void setFailureHandler(ActivityFailureHandler handler) { failure_ = std::move(handler); }
    // The commands it would run for the items, one a line, for a dry run.
    virtual std::vector<std::string> commands(const std::vector<ActivityItem>& items) const = 0;

protected:
    std::vector<std::string> paths() const;
    void fail(const std::string& title, const std::string& message);

    std::vector<ActivityItem> items_;
    ActivityFailureHandler failure_;
};

// "Open": each file in its default application.
class OpenFileActivity : public DesktopShareActivity {
public:
    std::string activityType() const override { return "com.quorlan.OpenFile"; }
    std::string activityTitle() const override;
    void performActivity() override;
    std::vector<std::string> commands(const std::vector<ActivityItem>& items) const override;
};

// "Show in Files": the files selected in the file manager (or their folder opened).
class ShowInFilesActivity : public DesktopShareActivity {
public:
    std::string activityType() const override { return "com.quorlan.ShowInFiles"; }
    std::string activityTitle() const override;
    void performActivity() override;
    std::vector<std::string> commands(const std::vector<ActivityItem>& items) const override;
};

// "Copy to Folder…": the files copied, byte for byte, into a folder the user chooses (or one
// given beforehand), each under its own name or with "-2", "-3" ... added, never over a file.
class CopyToFolderActivity : public DesktopShareActivity {
public:
    std::string activityType() const override { return "com.quorlan.CopyToFolder"; }
    std::string activityTitle() const override;
    void performActivity() override;
    std::vector<std::string> commands(const std::vector<ActivityItem>& items) const override;

    // The chooser is presented from this controller.
    void setPresenter(std::weak_ptr<ViewController> presenter) { presenter_ = std::move(presenter); }
    // A folder chosen beforehand: no chooser.
    void setDestination(std::filesystem::path folder) { destination_ = std::move(folder); }
    // The copies made by the last perform.
    const std::vector<std::filesystem::path>& copies() const { return copies_; }

    // Copies every item into the folder; false with the first failure in `problem` (the copies
    // made so far stay).
    static bool copyItems(const std::vector<ActivityItem>& items, const std::filesystem::path& folder,
                          std::vector<std::filesystem::path>& copies, std::string& problem);

private:
    void copyInto(const std::filesystem::path& folder);

    std::weak_ptr<ViewController> presenter_;
    std::optional<std::filesystem::path> destination_;
    std::vector<std::filesystem::path> copies_;
};

// The desktop's activities, in the order the sheet shows them.
std::vector<std::shared_ptr<DesktopShareActivity>> makeDesktopShareActivities();

} // namespace platform
