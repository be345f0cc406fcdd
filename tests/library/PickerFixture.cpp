/*
 * Drives a photo picker on the main thread by alternating library work, main loop turns and
 * simulated time. A tap goes from the albums list through the opened album to its grid, and the
 * crop editor is then looked up along the chain of presented controllers.
 */
#include "tests/library/PickerFixture.h"

#include <algorithm>

#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/NavigationController.h"

void PickerFixture::settle() {
    // Each turn finishes the queued requests before the loop delivers their answers; repeating
    // lets an answer that starts another request be served too. Four turns run 1.6 seconds of
    // animation.
    for (int turn = 0; turn < 4; ++turn) {
        library->waitForRequests();
        platform::RunLoop::main().runOnce();
        runFor(0.4);
    }
}

void PickerFixture::showRoot() {
    window->setRootViewController(root);
    window->layoutIfNeeded();
}

bool PickerFixture::tapInAll(platform::ImagePickerController& picker, const std::string& fileName) {
    settle();
    auto navigation = picker.albumsNavigationController();
    if (!navigation || navigation->viewControllers().empty()) return false;
    auto albums = std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(navigation->viewControllers().front());
    if (!albums) return false;
    albums->openAlbum(0);
    runFor(0.5);
    auto top = navigation->topViewController();
    auto grid = std::dynamic_pointer_cast<platform::ImagePickerAssetsViewController>(top);
    // The grid may be the top controller itself or the first child of a container.
    if (!grid && !top->childViewControllers().empty())
        grid = std::dynamic_pointer_cast<platform::ImagePickerAssetsViewController>(top->childViewControllers().front());
    if (!grid) return false;
    const auto& items = grid->fetchResult();
    const auto at = std::find_if(items.begin(), items.end(), [&](const auto& a) { return a->path.filename() == fileName; });
    if (at == items.end()) return false;
    // The tap takes a position in the fetch result, so a match in third place taps item 2.
    grid->itemTapped(int(at - items.begin()));
    settle();
    return true;
}

std::shared_ptr<platform::CropViewController> PickerFixture::cropEditor() const {
    // Presented controllers that are not navigation controllers are passed over, and the walk goes
    // on above them.
    for (auto shown = root->presentedViewController(); shown; shown = shown->presentedViewController())
        if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(shown))
            if (auto editor = std::dynamic_pointer_cast<platform::CropViewController>(navigation->topViewController()))
                return editor;
    return nullptr;
}
