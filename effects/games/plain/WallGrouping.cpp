/*
 * Groups the panels with an installed function or, failing that, with a built-in one that makes a
 * single pass over them. The installed function is shared by all callers and guarded by one lock.
 */
#include "effects/games/plain/WallGrouping.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex& grouperLock() {
    static std::mutex lock;
    return lock;
}

WallGrouping::Grouper& installed() {
    static WallGrouping::Grouper grouper;
    return grouper;
}

std::vector<WallGrouping::Group> groupByEffectAndPicture(const std::vector<WallGrouping::Panel>& panels,
                                                         int pictureCount) {
    std::vector<WallGrouping::Group> groups;
    // At least 1, so that the remainder below never divides by zero. With 3 pictures, textures 4
    // and 1 both fold to picture 1 and share a group if their effect is the same object.
    const int pictures = std::max(pictureCount, 1);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const int picture = panels[i].texture % pictures;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const WallGrouping::Group& g) {
            return g.effect == panels[i].effect && g.picture == picture;
        });
        // insert returns the new group's position; the old end iterator is no longer valid after
        // the vector grows.
        if (group == groups.end()) group = groups.insert(groups.end(), {panels[i].effect, picture, {}});
        group->panels.push_back(int(i));
    }
    return groups;
}

} // namespace

std::vector<WallGrouping::Group> WallGrouping::group(const std::vector<Panel>& panels, int pictureCount) {
    Grouper grouper;
    {
        std::lock_guard guard(grouperLock());
        // Copied under the lock and called outside it, so a grouper may itself call install or
        // group without a deadlock.
        grouper = installed();
    }
    return grouper ? grouper(panels, pictureCount) : groupByEffectAndPicture(panels, pictureCount);
}

void WallGrouping::install(Grouper grouper) {
    std::lock_guard guard(grouperLock());
    installed() = std::move(grouper);
}
