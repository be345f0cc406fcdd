/*
 * Decides who builds the screens shown over the main one. make asks the installed factory first
 * and falls back to a built-in object that wires up the library's own album controllers. The
 * factory is the only shared state, and a mutex guards it.
 */
#include "app/PresentedScreens.h"

#include <mutex>

#include "app/StandInScreen.h"
#include "app/views/KZNavigationController.h"
#include "library/album/AlbumViewController.h"
#include "library/album/PhotoViewerViewController.h"
#include "library/settings/SettingsViewControllerWrapper.h"
#include "platform/foundation/Localization.h"

namespace {

class StandInScreens : public PresentedScreens {
public:
    std::shared_ptr<platform::ViewController> settingsScreen() override {
        return std::make_shared<SettingsViewControllerWrapper>();
    }
    std::shared_ptr<platform::ViewController> photoGrid(Closed closed) override {
        return PhotoViewerViewController::allocPhotoViewerWithNavigation(std::move(closed));
    }
    std::shared_ptr<platform::ViewController> albumPager(int firstPhoto, Closed closed) override {
        auto pager = std::make_shared<AlbumViewController>();
        // The first photo and the closing action belong to the pager, although the caller receives
        // the navigation controller around it.
        pager->setFirstPhoto(firstPhoto);
        pager->setClosedHandler(std::move(closed));
        auto navigation = std::make_shared<KZNavigationController>();
        navigation->setViewControllers({pager});
        return navigation;
    }

private:
    static std::shared_ptr<platform::ViewController> screen(const char* name, const char* message, Closed closed) {
        return std::make_shared<StandInScreen>(platform::localized(name), platform::localized(message), std::move(closed));
    }
};

std::mutex factoryMutex;
PresentedScreens::Factory screensFactory;

} // namespace

std::shared_ptr<PresentedScreens> PresentedScreens::make() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        // Copied under the lock and called outside it, so a factory that itself calls make or
        // setFactory does not deadlock.
        factory = screensFactory;
    }
    // An empty factory and one that answers nullptr both lead to the built-in screens.
    if (factory)
        if (auto screens = factory()) return screens;
    return std::make_shared<StandInScreens>();
}

void PresentedScreens::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    // Only later make calls see the new factory; objects already handed out stay as they are.
    screensFactory = std::move(factory);
}
