/*
 * Keeps the list of picked items, tells the delegate of picks and their undoing, and shows the
 * albums' navigation controller as a child. Each grid it makes points back at the picker, so the
 * selection lives here and outlasts any one grid. Finishing and cancelling only call the delegate;
 * closing the picker is left to that call. The picker must be owned by a shared_ptr, since these
 * paths use shared_from_this.
 */
#include "platform/ui/ImagePickerController.h"

#include <algorithm>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform {

// A null library means the shared one, so photoLibrary() can dereference without a check.
ImagePickerController::ImagePickerController(std::shared_ptr<PhotoLibrary> library)
    : library_(library ? std::move(library) : PhotoLibrary::shared()) {}

ImagePickerController::~ImagePickerController() = default;

// Items match by identifier, not by pointer, so two objects for the same item count as one.
bool ImagePickerController::isSelected(const PhotoAsset& asset) const {
    return std::any_of(selected_.begin(), selected_.end(),
                       [&](const auto& s) { return s->localIdentifier == asset.localIdentifier; });
}

void ImagePickerController::toggleAsset(const std::shared_ptr<const PhotoAsset>& asset) {
    if (!asset) return;
    if (isSelected(*asset)) {
        deselectAsset(asset);
        return;
    }
    const ImagePickerControllerDelegate& calls = delegate();
    // Asked before anything changes: a refusal in single selection leaves the old item picked.
    if (calls.shouldSelectAsset && !calls.shouldSelectAsset(*this, *asset)) return;
    if (!allowsMultipleSelection_) {
        // One at a time: the new item takes the place of the old.
        while (!selected_.empty()) deselectAsset(selected_.front());
    } else if (maximumNumberOfSelection_ > 0 && int(selected_.size()) >= maximumNumberOfSelection_) {
        // At the maximum the tap is dropped with no further call: with a maximum of 3, a fourth
        // item changes nothing.
        return;
    }
    selected_.push_back(asset);
    // The call may end the pick and drop the picker: keep it alive through it.
    auto self = shared_from_this();
    if (const auto& didSelect = delegate().didSelectAsset) didSelect(*this, *asset);
}

void ImagePickerController::deselectAsset(const std::shared_ptr<const PhotoAsset>& asset) {
    const auto kept = std::remove_if(selected_.begin(), selected_.end(),
                                     [&](const auto& s) { return s->localIdentifier == asset->localIdentifier; });
    // An item that was not picked ends here, so the delegate hears only of real changes.
    if (kept == selected_.end()) return;
    selected_.erase(kept, selected_.end());
    auto self = shared_from_this();
    if (const auto& didDeselect = delegate().didDeselectAsset) didDeselect(*this, *asset);
}

void ImagePickerController::finishPicking() {
    const int count = int(selected_.size());
    // At least one item is needed even when the minimum is 0, so an empty selection cannot finish.
    if (count < std::max(1, minimumNumberOfSelection_)) return;
    if (maximumNumberOfSelection_ > 0 && count > maximumNumberOfSelection_) return;
    auto self = shared_from_this();
    // A copy, so the delegate's list stays whole if the call empties or changes the selection.
    const PhotoAssets picked = selected_;
    if (const auto& didFinish = delegate().didFinishPickingAssets) didFinish(*this, picked);
}

void ImagePickerController::cancelPicking() {
    auto self = shared_from_this();
    if (const auto& didCancel = delegate().didCancel) didCancel(*this);
}

std::shared_ptr<ViewController> ImagePickerController::makeAssetsViewController(const PhotoCollection& album) {
    auto grid = std::make_shared<ImagePickerAssetsViewController>();
    // The grid takes a weak pointer; a strong one would form a cycle, as the picker holds the
    // navigation controller that holds the grid.
    grid->setImagePickerController(std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    grid->setAssetCollection(album);
    grid->setTitle(album.localizedTitle);
    return grid;
}

void ImagePickerController::loadView() {
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setBackgroundColor(Color::grey(0.1f));
    root->setAutoresizingMask(Autoresizing::FlexibleSize);
    setView(root);
}

void ImagePickerController::viewDidLoad() { setUpAlbumsViewController(); }

void ImagePickerController::setUpAlbumsViewController() {
    auto albums = std::make_shared<ImagePickerAlbumsViewController>(
        std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    setAlbumsNavigationController(NavigationController::withRoot(albums));
}

// Replaces the child controller; null just takes the old one away. The new one joins as a child
// before its view is sized to the picker's and added.
void ImagePickerController::setAlbumsNavigationController(std::shared_ptr<NavigationController> navigation) {
    if (albumsNavigation_) albumsNavigation_->removeFromParentViewController();
    albumsNavigation_ = std::move(navigation);
    if (!albumsNavigation_) return;
    addChildViewController(albumsNavigation_);
    albumsNavigation_->view()->setFrame(view()->bounds());
    albumsNavigation_->view()->setAutoresizingMask(Autoresizing::FlexibleSize);
    view()->addSubview(albumsNavigation_->view());
}

// The navigation controller gets the key first. Return counts as handled even when finishPicking
// declines because of the selection's size.
bool ImagePickerController::keyPressed(const KeyPress& press) {
    if (press.repeat) return false;
    if (albumsNavigation_ && albumsNavigation_->keyPressed(press)) return true;
    if (press.key == Key::Return) {
        finishPicking();
        return true;
    }
    if (press.key != Key::Escape) return false;
    // Back to the albums first, then out.
    if (albumsNavigation_ && albumsNavigation_->viewControllers().size() > 1) {
        // Leaving a grid drops its picks, with no didDeselectAsset calls. With a grid open over
        // the albums, one Escape lands here and the next cancels.
        removeAllSelectedAssets();
        albumsNavigation_->popViewController(true);
        return true;
    }
    cancelPicking();
    return true;
}

} // namespace platform
