/*
 * Keeps the one presenter through which alerts and web pages reach the user, and builds the help
 * page's address. While none is installed, the first request creates a presenter that logs the
 * alert and cancels it at once.
 */
#include "capture/sources/CameraAlertPresenter.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/CrashReporter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <mutex>

extern char** environ;

namespace {

constexpr const char* defaultHelpSite = "https://www.quorlan.com";

// Without a user interface there is nobody to answer: the alert is written down and counts as cancelled.
class LoggingAlertPresenter final : public CameraAlertPresenter {
public:
    void showAlert(Alert alert) override {
        const std::string line = "Alert: " + alert.title + " - " + alert.message;
        platform::CrashReporter::shared().debugLog(line);
        std::fprintf(stderr, "%s\n", line.c_str());
        // Runs before showAlert() returns, so a caller must not hold a lock that its completion
        // takes.
        if (alert.completion) alert.completion(-1);
    }

    // The browser is started with a fixed argument list, never through a shell.
    void openURL(const std::string& url) override {
        // Anything but a web address is dropped without a word, so no file or other scheme reaches
        // the opener.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
        char program[] = "xdg-open";
        std::string argument = url;
        char* argv[] = {program, argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0) {
            int status = 0;
            // Collects the finished child so it does not linger as a zombie; the caller waits
            // until it exits.
            waitpid(pid, &status, 0);
        }
    }
};

std::mutex presenterMutex;
std::shared_ptr<CameraAlertPresenter> installed;

} // namespace

std::shared_ptr<CameraAlertPresenter> CameraAlertPresenter::current() {
    // Test and creation share one lock, so two first callers get the same presenter.
    std::lock_guard lock(presenterMutex);
    if (!installed) installed = std::make_shared<LoggingAlertPresenter>();
    return installed;
}

void CameraAlertPresenter::install(std::shared_ptr<CameraAlertPresenter> presenter) {
    std::lock_guard lock(presenterMutex);
    installed = std::move(presenter);
}

std::string photosHelpPageURL() {
    std::string site = platform::UserDefaults::standard().stringForKey("helpSiteURL");
    if (site.empty()) site = defaultHelpSite;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/apps/VantorBooth/photos.html";
}
