/*
 * Shows the library picker, reads the bytes of the chosen pictures and hands them to one callback.
 * present stores the callback and hooks up the picker; a finish leads to readPictures, a cancel
 * straight to the callback with an empty list. Neither path takes the picker down here: that is
 * left to dismiss, which also ends the progress overlay.
 */
#include "app/LibraryPictureSourcePicker.h"

#include "library/stores/KZMultipleImagePickerController.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/ProgressHUD.h"

LibraryPictureSourcePicker::LibraryPictureSourcePicker(std::weak_ptr<platform::ViewController> presenter,
                                                       std::shared_ptr<platform::PhotoLibrary> library)
    : presenter_(std::move(presenter)), library_(library ? std::move(library) : platform::PhotoLibrary::shared()) {}

bool LibraryPictureSourcePicker::present(std::function<void()> presented, Finished finished) {
    auto presenter = presenter_.lock();
    // Refused when the presenter is gone or already shows something; neither callback is kept
    // then.
    if (!presenter || presenter->presentedViewController()) return false;
    finished_ = std::move(finished);
    library_->reload();
    auto picker = std::make_shared<KZMultipleImagePickerController>(library_);
    picker->setMediaType(platform::PhotoMediaType::Image);
    picker->setAllowsMultipleSelection(true);
    picker->setShowsNumberOfSelectedAssets(false);
    // This object owns the picker, so strong captures in the picker's delegate would keep both
    // alive in a cycle.
    std::weak_ptr<LibraryPictureSourcePicker> weak = shared_from_this();
    platform::ImagePickerControllerDelegate calls;
    calls.didFinishPickingAssets = [weak](platform::ImagePickerController&, const platform::PhotoAssets& assets) {
        if (auto self = weak.lock()) self->readPictures(assets);
    };
    // Cancelled: nothing picked, nothing stored.
    calls.didCancel = [weak](platform::ImagePickerController&) {
        if (auto self = weak.lock(); self && self->finished_) self->finished_({});
    };
    picker->setDelegate(std::move(calls));
    picker->setModalPresentationStyle(platform::ModalPresentationStyle::FullScreen);
    picker_ = picker;
    presenter->presentViewController(picker, true, std::move(presented));
    return true;
}

void LibraryPictureSourcePicker::readPictures(std::vector<std::shared_ptr<const platform::PhotoAsset>> assets) {
    if (picker_) {
        // With the delegate cleared, a second finish or cancel finds no one to call while the
        // pictures are read.
        picker_->setDelegate({});
        if (picker_->isViewLoaded()) progressHUD_ = platform::ProgressHUD::showHUDAddedTo(picker_->view(), true);
    }
    auto pictures = std::make_shared<std::vector<PickedPicture>>(assets.size());
    // Counts the answers still due: for three pictures it goes 3, 2, 1, 0, and the answer that
    // reaches 0 hands over the list. Each answer fills its own slot, so the picked order holds
    // whichever comes first.
    auto left = std::make_shared<std::size_t>(assets.size());
    std::weak_ptr<LibraryPictureSourcePicker> weak = shared_from_this();
    // An empty list makes no request and so gets no answer; the callback has to run here.
    if (assets.empty() && finished_) finished_({});
    for (std::size_t i = 0; i < assets.size(); ++i)
        library_->requestImageData(
            assets[i], [weak, pictures, left, i](std::optional<std::vector<std::uint8_t>> data, std::string type) {
                (*pictures)[i] = {std::move(data), std::move(type)};
                if (--*left > 0) return;
                if (auto self = weak.lock(); self && self->finished_) self->finished_(*pictures);
            });
}

void LibraryPictureSourcePicker::dismiss() {
    if (progressHUD_) progressHUD_->hide();
    progressHUD_.reset();
    if (picker_ && picker_->presentingViewController()) picker_->dismissViewController(true);
    picker_.reset();
}
