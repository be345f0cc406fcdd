#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/ClassRegistry.h"

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
class UIWindow;
} // namespace platform

// The application delegate: the application loop calls it at launch and at every lifecycle change.
// It starts the outside services, runs the main view controller's one-time set-up, keeps the
// `active` flag the controller consults before it starts frames, and decides whether saved state
// may be restored. Main thread only.
class ZizivEzereAppDelegate : public platform::Object, public std::enable_shared_from_this<ZizivEzereAppDelegate> {
public:
    // What the delegate asks of the window's root view controller.
    class Controller {
    public:
        virtual ~Controller() = default;
        virtual void awakeFromNib() = 0;
        // Whether the set-up could make the GL context.
        virtual bool hasContext() const = 0;
        virtual void stopAnimation() = 0;
        virtual void becameActive() = 0;
        virtual bool shouldSaveApplicationState() const = 0;
        virtual std::string controllerRestorationIdentifier() const = 0;
        virtual void encodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const = 0;
        virtual void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder) = 0;
    };

    // The application's short version string; saved state must carry it to be restored.
    static const char* shortVersionString();
    static constexpr const char* ratingStoreIdentifier = "vantor";
    static constexpr int usesUntilRatingPrompt = 8;
    static constexpr int daysUntilRatingPrompt = 4;

    ZizivEzereAppDelegate();
    ~ZizivEzereAppDelegate() override;

    // Published at the end of launch; nullptr before.
    static std::shared_ptr<ZizivEzereAppDelegate> theAppDelegate();
    static void resetForTesting();

    bool active() const { return active_; }
    const std::shared_ptr<platform::UIWindow>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::UIWindow> window) { window_ = std::move(window); }
    const std::shared_ptr<Controller>& viewController() const { return viewController_; }

    // Launch. Answers false only when the controller could not make its GL context: nothing could
    // ever be drawn, so the application ends with a message instead of going on.
    bool didFinishLaunchingWithOptions();
    // For launches without a window (tests): the controller to take instead of the root one.
    void setViewController(std::shared_ptr<Controller> controller) { viewController_ = std::move(controller); }

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();
    // The application opens no URLs.
    bool openURL(std::string_view url) const;

    // Removes every entry of the application's private temporary folder (never anything outside it);
    // failures are ignored.
    static void clearTempDirectory();

    // --- state restoration
    bool shouldSaveApplicationState() const;
    bool shouldRestoreApplicationState(const platform::KeyedUnarchiver& coder) const;
    void willEncodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const;
    void didDecodeRestorableStateWithCoder(const platform::KeyedUnarchiver&) {}
    // Where the state is kept between runs.
    static std::filesystem::path stateFile();
    // Writes the delegate's and the controller's state, when the controller allows it; answers
    // whether a file was written.
    bool saveApplicationState(const std::filesystem::path& file) const;
    // Gives the controller its saved state when the file holds state of this version; answers
    // whether it was restored.
    bool restoreApplicationState(const std::filesystem::path& file);

private:
    void takeRootViewController();
    void logStartEvent() const;

    bool active_ = false;
    std::shared_ptr<platform::UIWindow> window_;
    std::shared_ptr<Controller> viewController_;
};
