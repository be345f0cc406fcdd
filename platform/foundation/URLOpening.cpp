/*
 * Passes https links to the installed opener, or to the shared DesktopLauncher when there is none.
 */
#include "platform/foundation/URLOpening.h"

#include <mutex>

#include "platform/foundation/DesktopLauncher.h"

namespace platform {

namespace {

std::mutex& openerLock() {
    static std::mutex lock;
    return lock;
}

URLOpener& installed() {
    static URLOpener opener;
    return opener;
}

} // namespace

bool openURL(std::string_view url) {
    if (!url.starts_with("https://") || url.size() <= 8) return false;
    URLOpener opener;
    {
        // Only the copy is made under the lock, so an opener may itself call setURLOpener.
        std::lock_guard lock(openerLock());
        opener = installed();
    }
    return opener ? opener(url) : DesktopLauncher::shared()->openURL(url).started;
}

URLOpener setURLOpener(URLOpener opener) {
    std::lock_guard lock(openerLock());
    URLOpener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

} // namespace platform
