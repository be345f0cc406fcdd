#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class ShareActivity;
class ViewController;
}

// The application's own activities the pager's share menu offers before the desktop's ("Apply
// Effects"), made for the album's navigation controller, which they close. The application fills
// the list at launch; until then there are none. The grid's menu has none. Main thread.
class AlbumShareActivities {
public:
    using Provider = std::function<std::vector<std::shared_ptr<platform::ShareActivity>>(
        const std::shared_ptr<platform::ViewController>& album)>;

    // An empty provider takes the list away again (tests).
    static void install(Provider provider);
    static std::vector<std::shared_ptr<platform::ShareActivity>> forPager(
        const std::shared_ptr<platform::ViewController>& album);
};
