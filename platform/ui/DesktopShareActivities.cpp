/*
 * Offers three share actions on files named by path: opening them, showing them in the file
 * manager and copying them to a folder. The items are stored by prepareWithActivityItems, which
 * has to come before performActivity. A failure goes to the failure handler first, and then
 * activityDidFinish reports the outcome. The commands methods describe the same work as text for
 * the items passed in, without launching or copying.
 */
#include "platform/ui/DesktopShareActivities.h"

#include "platform/foundation/DesktopLauncher.h"
#include "platform/foundation/FreeNameCopy.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/FolderChooserController.h"
#include "platform/ui/NavigationController.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    // The separator goes in only once the line has text, so "a" and "b" give "a b" with no leading
    // space.
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

} // namespace

bool DesktopShareActivity::canPerformWithActivityItems(const std::vector<ActivityItem>& items) const {
    if (items.empty()) return false;
    // One item without a file rules out the whole set, because the actions work on the path of
    // every item.
    for (const ActivityItem& item : items)
        if (item.path.empty()) return false;
    return true;
}

std::vector<std::string> DesktopShareActivity::paths() const {
    std::vector<std::string> paths;
    for (const ActivityItem& item : items_) paths.push_back(item.path);
    return paths;
}

void DesktopShareActivity::fail(const std::string& title, const std::string& message) {
    // The handler is optional; without one the failure shows only in the false given to
    // activityDidFinish.
    if (failure_) failure_(title, message);
}

std::string OpenFileActivity::activityTitle() const { return localized("Open"); }

void OpenFileActivity::performActivity() {
    bool opened = true;
    for (const std::string& path : paths()) {
        const LaunchResult result = DesktopLauncher::shared()->openFile(path);
        if (!result) {
            fail(result.title, result.message);
            opened = false;
            // Stopping at the first failure gives one message at most; files opened before it stay
            // open.
            break;
        }
    }
    activityDidFinish(opened);
}

std::vector<std::string> OpenFileActivity::commands(const std::vector<ActivityItem>& items) const {
    std::vector<std::string> lines;
    for (const ActivityItem& item : items) lines.push_back(joined(DesktopLauncher::openArguments(item.path)));
    return lines;
}

std::string ShowInFilesActivity::activityTitle() const { return localized("Show in Files"); }

void ShowInFilesActivity::performActivity() {
    // All paths go in a single request, so there is one result for the whole set.
    const LaunchResult result = DesktopLauncher::shared()->revealFiles(paths());
    if (!result) fail(result.title, result.message);
    activityDidFinish(bool(result));
}

std::vector<std::string> ShowInFilesActivity::commands(const std::vector<ActivityItem>& items) const {
    std::vector<std::string> paths;
    for (const ActivityItem& item : items) paths.push_back(item.path);
    return {joined(DesktopLauncher::showItemsArguments(paths))};
}

std::string CopyToFolderActivity::activityTitle() const { return localized("Copy to Folder…"); }

void CopyToFolderActivity::performActivity() {
    // Emptied here because copyItems only appends; otherwise copies() would still list those of an
    // earlier run.
    copies_.clear();
    if (destination_) {
        copyInto(*destination_);
        return;
    }
    auto presenter = presenter_.lock();
    if (!presenter) {
        activityDidFinish(false);
        return;
    }
    // The chooser's callback holds the activity weakly: if the activity is gone when the user
    // answers, the answer is dropped. An answer without a folder finishes the activity as not
    // done, with no failure message.
    std::weak_ptr<ShareActivity> weak = weak_from_this();
    auto chooser = std::make_shared<FolderChooserController>(
        localized("Copy Here"), [weak](std::optional<fs::path> folder) {
            auto self = std::static_pointer_cast<CopyToFolderActivity>(weak.lock());
            if (!self) return;
            if (folder) self->copyInto(*folder);
            else self->activityDidFinish(false);
        });
    presenter->presentViewController(NavigationController::withRoot(chooser), true);
}

void CopyToFolderActivity::copyInto(const fs::path& folder) {
    std::string problem;
    const bool copied = copyItems(items_, folder, copies_, problem);
    if (!copied) fail(localized("Copy Failed"), problem);
    activityDidFinish(copied);
}

bool CopyToFolderActivity::copyItems(const std::vector<ActivityItem>& items, const fs::path& folder,
                                     std::vector<fs::path>& copies, std::string& problem) {
    for (const ActivityItem& item : items) {
        std::error_code error;
        // The error code is filled in by the copy and supplies the reason in the message below.
        const auto copy = copyToFreeName(item.path, folder, error);
        if (!copy) {
            problem = fs::path(item.path).filename().string() + " could not be copied to " + folder.string() + ": " +
                      error.message() + ".";
            return false;
        }
        // Recorded one by one, so after a failure on the third item the list still names the first
        // two copies.
        copies.push_back(*copy);
    }
    return true;
}

std::vector<std::string> CopyToFolderActivity::commands(const std::vector<ActivityItem>& items) const {
    std::vector<std::string> lines;
    // With no folder set beforehand the word FOLDER stands in its place, as the chooser is not
    // shown here.
    const std::string folder = destination_ ? destination_->string() : std::string("FOLDER");
    for (const ActivityItem& item : items) lines.push_back("copy " + item.path + " " + folder);
    return lines;
}

std::vector<std::shared_ptr<DesktopShareActivity>> makeDesktopShareActivities() {
    // New objects on each call, so items and handlers set on one set do not reach another.
    return {std::make_shared<OpenFileActivity>(), std::make_shared<ShowInFilesActivity>(),
            std::make_shared<CopyToFolderActivity>()};
}

} // namespace platform
