#pragma once

#include <functional>
#include <memory>

#include "platform/media/PhotoAsset.h"
#include "platform/ui/CropViewController.h"
#include "platform/ui/ImagePickerController.h"

namespace platform {
class PhotoLibrary;
class ProgressHUD;
class ViewController;
}
class ImagePicker;

// Told when a picked picture or movie has become the live source.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void doneWithImagePicker(ImagePicker& picker) = 0;
};

// Makes one item of the photo library the live source: a photo through the crop editor as a still
// picture, an animated GIF as an animated picture, a movie as a movie. It also crops the current
// library picture again. The owner sets the view controller that presents the pickers and the
// delegate, calls pickImage or recropImage, and keeps the picker until doneWithImagePicker. However
// the pick ended (a choice, a cancel, or the alert that nothing can be picked), the main screen is
// told once (imagePickerFinished), or `closed` runs instead.
class ImagePicker : public platform::CropViewControllerDelegate, public std::enable_shared_from_this<ImagePicker> {
public:
    static constexpr const char* kHelpPath = "/apps/VantorBooth/photos.html";

    explicit ImagePicker(std::shared_ptr<platform::PhotoLibrary> library = nullptr);
    ~ImagePicker() override;

    // Nothing in the system asks for it; kept as the one library of the process.
    static std::shared_ptr<platform::PhotoLibrary> assetsLibrary();

    // 0 the photo library, 1 the camera; both open the library picker when they can.
    void doImagePickerWithSourceType(int sourceType);
    void pickImage() { doImagePickerWithSourceType(0); }
    // Crops the current library picture again; false (nothing happens) unless the live source is a
    // picture from the library.
    bool recropImage();

    void imagePickerDidFinishPickingAssets(platform::ImagePickerController& picker,
                                           const std::vector<std::shared_ptr<const platform::PhotoAsset>>& assets);
    void cropViewControllerDidFinishCroppingImage(platform::CropViewController& editor, const platform::Image& image,
                                                  platform::Rect cropRect) override;
    void cropViewControllerDidCancel(platform::CropViewController& editor) override;

    std::shared_ptr<platform::ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<platform::ViewController> controller) { viewController_ = std::move(controller); }
    std::shared_ptr<ImagePickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    const std::shared_ptr<const platform::PhotoAsset>& asset() const { return asset_; }
    const std::shared_ptr<platform::ImagePickerController>& libraryPicker() const { return libraryPicker_; }

private:
    void presentLibraryPicker();
    void pickedGif();
    void pickedPhoto();
    void pickedMovie();
    void requestImageForCrop(std::shared_ptr<platform::ViewController> presenter, bool overPicker);
    void showCropEditor(const platform::Image& image, const std::shared_ptr<platform::ViewController>& presenter);
    void pickFailed();
    void closeAll(bool animated, bool tellDelegate);
    void hideProgress();
    void closed();
    platform::ImagePickerControllerDelegate pickerCalls();

    std::shared_ptr<platform::PhotoLibrary> library_;
    std::shared_ptr<const platform::PhotoAsset> asset_;
    std::weak_ptr<platform::ViewController> viewController_;
    std::weak_ptr<ImagePickerDelegate> delegate_;
    std::function<void()> closed_;
    std::shared_ptr<platform::ImagePickerController> libraryPicker_;
    std::shared_ptr<platform::ProgressHUD> progress_;
    bool ended_ = false;
};
