// `album share`: album items through the share menu's activities, as a click on one does: the
// desktop's act on the album files as they are; apply renders the picture with an effect, as the
// main screen shows it once "Apply Effects" has made it the source.
#include <iostream>

#include "AlbumRoutes.h"
#include "Commands.h"
#include "library/album/AlbumShareItems.h"
#include "platform/ui/DesktopShareActivities.h"

namespace {

// Relies on AlbumRoutes::check having limited the activities: whatever is not open or reveal is
// taken as copy:DIR, so "copy:prints" gives the destination "prints".
std::shared_ptr<platform::DesktopShareActivity> activityFor(const std::string& name) {
    if (name == "open") return std::make_shared<platform::OpenFileActivity>();
    if (name == "reveal") return std::make_shared<platform::ShowInFilesActivity>();
    auto copy = std::make_shared<platform::CopyToFolderActivity>();
    copy->setDestination(name.substr(std::string("copy:").size()));
    return copy;
}

// Turns the one album picture into an ordinary one-frame render. The items must not be empty,
// which the caller's count comparison and the required name ensure; an item without a picture is
// refused as a movie.
int apply(const std::vector<platform::ActivityItem>& items, const AlbumOptions& options, const EffectName& effect) {
    if (!items.front().picture) return fail(options.names.front() + " is a movie: Apply Effects takes a picture here");
    RenderOptions render;
    render.effect = effect;
    render.in = {items.front().path};
    render.out = options.out;
    render.frames = 1;
    if (options.dryRun) {
        std::cout << "render " << effect.text() << " " << items.front().path << " " << options.out.string() << "\n";
        return exitOk;
    }
    return renderCommand(render);
}

} // namespace

int albumShareCommand(const AlbumOptions& options, const std::optional<EffectName>& effect) {
    std::string problem;
    // Every name is looked up before anything runs, so one unknown name stops the whole call with
    // nothing shared.
    for (const std::string& name : options.names)
        if (!albumFile(name, problem)) return fail(problem);
    const auto items = albumShareItems(options.names);
    // Fewer items than names means some were left out; the call fails rather than share only a
    // part.
    if (items.size() != options.names.size()) return fail("an album picture could not be read");
    if (options.activity == "apply") return apply(items, options, *effect);

    // From here the activity is open, reveal or copy, since apply has returned above.
    auto activity = activityFor(options.activity);
    if (options.dryRun) {
        for (const std::string& line : activity->commands(items)) std::cout << line << "\n";
        return exitOk;
    }
    std::string failure;
    activity->setFailureHandler([&](const std::string& title, const std::string& message) {
        failure = title.empty() ? message : title + ": " + message;
    });
    // Starts false, so an activity that returns without calling its completion handler counts as
    // failed. Both handlers write to locals by reference and must be set before run.
    bool completed = false;
    activity->setCompletionHandler([&](platform::ShareActivity&, bool done) { completed = done; });
    activity->run(items);
    if (!completed) return fail(failure.empty() ? "the activity did not finish" : failure);
    // Only the copy activity yields new files, whose paths are printed; for the others the cast
    // gives null.
    if (auto copy = std::dynamic_pointer_cast<platform::CopyToFolderActivity>(activity))
        for (const auto& path : copy->copies()) std::cout << path.string() << "\n";
    return exitOk;
}
