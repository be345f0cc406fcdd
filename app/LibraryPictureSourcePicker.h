#pragma once

#include <memory>

#include "app/PictureSourcePicker.h"

namespace platform {
class ImagePickerController;
class PhotoLibrary;
struct PhotoAsset;
class ProgressHUD;
class ViewController;
}

// The effect screen's picker of several pictures: the library picker for pictures only, several at
// once, without a count, presented full screen over the main screen. Once the user is done, each
// picture's bytes are read in the order they were picked and handed over together, under a
// progress overlay over the picker, which takes no second finish or cancel meanwhile.
class LibraryPictureSourcePicker : public PictureSourcePicker, public std::enable_shared_from_this<LibraryPictureSourcePicker> {
public:
    explicit LibraryPictureSourcePicker(std::weak_ptr<platform::ViewController> presenter,
                                        std::shared_ptr<platform::PhotoLibrary> library = nullptr);

    bool present(std::function<void()> presented, Finished finished) override;
    void dismiss() override;
    const std::shared_ptr<platform::ImagePickerController>& picker() const { return picker_; }

private:
    void readPictures(std::vector<std::shared_ptr<const platform::PhotoAsset>> assets);

    std::weak_ptr<platform::ViewController> presenter_;
    std::shared_ptr<platform::PhotoLibrary> library_;
    std::shared_ptr<platform::ImagePickerController> picker_;
    std::shared_ptr<platform::ProgressHUD> progressHUD_;
    Finished finished_;
};
