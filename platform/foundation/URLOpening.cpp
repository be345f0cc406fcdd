#include "platform/foundation/URLOpening.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <string>

extern char** environ;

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

bool openWithXdgOpen(std::string_view url) {
    std::string link(url);
    char program[] = "xdg-open";
    char* argv[] = {program, link.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the page to the browser and returns; reap it so no zombie stays.
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool openURL(std::string_view url) {
    if (!url.starts_with("https://") || url.size() <= 8) return false;
    URLOpener opener;
    {
        std::lock_guard lock(openerLock());
        opener = installed();
    }
    return opener ? opener(url) : openWithXdgOpen(url);
}

URLOpener setURLOpener(URLOpener opener) {
    std::lock_guard lock(openerLock());
    URLOpener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

} // namespace platform
