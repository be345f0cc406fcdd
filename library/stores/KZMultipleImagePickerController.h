#pragma once

#include <memory>

#include "platform/ui/ImagePickerController.h"

// The one picker through which the system chooses pictures and movies of the photo library. Over
// the plain picker it puts itself between the picker and the caller (it is the picker's delegate
// and passes each call on to the caller's), finishes at the first tap when at most one item may be
// chosen, lists an album newest first and only of the media type asked for, and wraps the grid in
// a container whose bar slides up once something is picked (swiping right on it, or its Done,
// finishes). Made from the storyboard "KZMultipleImagePicker".
class KZMultipleImagePickerController : public platform::ImagePickerController {
public:
    static constexpr const char* kStoryboard = "KZMultipleImagePicker";
    static constexpr const char* kAlbumsNavigation = "QBAlbumsNavigationController";
    static constexpr const char* kAssetsWrapper = "KZAssetsViewWrapperViewController";

    explicit KZMultipleImagePickerController(std::shared_ptr<platform::PhotoLibrary> library = nullptr);

    // The delegate the picker talks to: the picker's own calls once its view has loaded, none before.
    const platform::ImagePickerControllerDelegate& delegate() const override;
    // A caller that sets the delegate sets the original delegate.
    void setDelegate(platform::ImagePickerControllerDelegate delegate) override { originalDelegate_ = std::move(delegate); }
    const platform::ImagePickerControllerDelegate& originalDelegate() const { return originalDelegate_; }
    void setOriginalDelegate(platform::ImagePickerControllerDelegate delegate) { originalDelegate_ = std::move(delegate); }

    // The bar and the title of the open album after a change of selection.
    void updateStateWithImagePickerController(platform::ImagePickerController& picker);
    // "%ld Items Selected" filled with n.
    static std::string itemsSelectedTitle(std::size_t count);

    std::shared_ptr<platform::ViewController> makeAssetsViewController(const platform::PhotoCollection& album) override;

protected:
    void viewDidLoad() override;
    void setUpAlbumsViewController() override;

private:
    platform::ImagePickerControllerDelegate ownCalls() ;

    platform::ImagePickerControllerDelegate pickerDelegate_;
    platform::ImagePickerControllerDelegate originalDelegate_;
};
