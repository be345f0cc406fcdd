/*
 * Runs the application's launch and its moves between foreground and background. Launch starts the
 * logging services, sets up the controller, and only with a working GL context goes on to the
 * rating prompt, publishes the delegate and tidies the temporary folder. Later calls start or stop
 * the controller's frames and keep the active flag in step, so the order of the statements within
 * each matters.
 */
#include "app/ZizivEzereAppDelegate.h"

#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "library/settings/ConfiguredPage.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageLog.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <system_error>

VANTOR_REGISTER_ROOT_CLASS(ZizivEzereAppDelegate);

namespace {

std::shared_ptr<ZizivEzereAppDelegate>& publishedDelegate() {
    // This strong reference keeps the delegate alive until resetForTesting or the end of the
    // process.
    static std::shared_ptr<ZizivEzereAppDelegate> delegate;
    return delegate;
}

void startOutsideServices() {
    platform::CrashReporter::shared().start();
    platform::UsageLog::shared().start();
}

// The desktop mixes every application's sound already: the ambient category asks for nothing more.
void setAmbientAudioSession() {}

const char* choice(bool on, const char* yes, const char* no) { return on ? yes : no; }

} // namespace

ZizivEzereAppDelegate::ZizivEzereAppDelegate() = default;
ZizivEzereAppDelegate::~ZizivEzereAppDelegate() = default;

std::shared_ptr<ZizivEzereAppDelegate> ZizivEzereAppDelegate::theAppDelegate() { return publishedDelegate(); }

void ZizivEzereAppDelegate::resetForTesting() { publishedDelegate().reset(); }

bool ZizivEzereAppDelegate::didFinishLaunchingWithOptions() {
    startOutsideServices();
    setAmbientAudioSession();
    takeRootViewController();
    // A missing controller fails the launch just like a missing context. Returning here leaves the
    // delegate unpublished and the temporary folder untouched.
    if (!viewController_ || !viewController_->hasContext()) return false;
    logStartEvent();
    auto& prompt = platform::RatingPrompt::shared();
    // The limits and the show hook are set before appLaunched counts this launch, so the prompt
    // already has them if it is due now.
    prompt.configure(ratingStoreIdentifier, usesUntilRatingPrompt, daysUntilRatingPrompt);
    // The rating page is configured in the user defaults; without one the prompt shows nothing.
    prompt.setShowHook([] { openConfiguredPage(ratingPageKey); });
    prompt.appLaunched(true);
    publishedDelegate() = shared_from_this();
    // A restored movie source still plays its file from the temporary folder.
    auto mainSource = SourceHandler::currentMainSource();
    if (!mainSource || !mainSource->isVideo()) clearTempDirectory();
    return true;
}

void ZizivEzereAppDelegate::takeRootViewController() {
    if (window_) {
        // A root of another type leaves a controller given through setViewController in place.
        if (auto root = std::dynamic_pointer_cast<Controller>(window_->rootViewController())) viewController_ = root;
    }
    // The set-up has to run before launch asks hasContext, which reports its result.
    if (viewController_) viewController_->awakeFromNib();
}

void ZizivEzereAppDelegate::logStartEvent() const {
    platform::UsageLog::shared().logEvent(
        "start", {{"event_category", "ui_action"},
                  {"grid_version", choice(oldEffectsGrid, "oldGrid", "newGrid")},
                  {"video_show_buttons", choice(videoShowButtons, "videoShowButtons", "noVideoShowButtons")},
                  {"video_fast_switch", choice(videoFastSwitch, "videoFastSwitch", "noVideoFastSwitch")}});
}

void ZizivEzereAppDelegate::applicationWillResignActive() {
    platform::CrashReporter::shared().leaveBreadcrumb("willResignActive");
    // Frames stop before anyone learns that the application is no longer active.
    if (viewController_) viewController_->stopAnimation();
    active_ = false;
    // Posted last, so an observer that asks active() already gets false.
    platform::NotificationCenter::defaultCenter().post("applicationWillResignActive", this);
}

void ZizivEzereAppDelegate::applicationDidEnterBackground() {
    platform::CrashReporter::shared().leaveBreadcrumb("didEnterBackground");
}

void ZizivEzereAppDelegate::applicationWillEnterForeground() {
    platform::CrashReporter::shared().leaveBreadcrumb("willEnterForeground");
    // Set before the prompt is told, so code that consults the flag during the return sees true.
    active_ = true;
    platform::RatingPrompt::shared().appEnteredForeground(true);
}

void ZizivEzereAppDelegate::applicationDidBecomeActive() {
    platform::CrashReporter::shared().leaveBreadcrumb("didBecomeActive");
    // The controller consults the flag before it starts frames, so it must be true before
    // becameActive. Setting it again also covers a call that no applicationWillEnterForeground
    // preceded.
    active_ = true;
    if (viewController_) viewController_->becameActive();
}

void ZizivEzereAppDelegate::applicationWillTerminate() {
    platform::CrashReporter::shared().leaveBreadcrumb("willTerminate");
    // Termination may come without a resignation first, so frames are stopped here too.
    if (viewController_) viewController_->stopAnimation();
}

void ZizivEzereAppDelegate::applicationDidReceiveMemoryWarning() {
    platform::CrashReporter::shared().debugLog("app memory warning");
}

bool ZizivEzereAppDelegate::openURL(std::string_view) const { return false; }

void ZizivEzereAppDelegate::clearTempDirectory() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = platform::Directories::temporary();
    // Only a real folder of our own is emptied; a link could point anywhere.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    // The error code replaces exceptions: a folder that cannot be opened gives no iterations, and
    // a failed step ends the loop.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // A separate code for each entry, so one that cannot be removed does not stop the loop
        // through error.
        std::error_code ignored;
        // remove_all removes a link itself, never what it points to.
        fs::remove_all(entry->path(), ignored);
    }
}
