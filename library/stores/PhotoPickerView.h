#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class Button;
class ImageView;
}
class PhotoPickerView;

// What a tile of the More Images screen asks of its screen.
class PhotoViewDelegate {
public:
    virtual ~PhotoViewDelegate() = default;
    virtual void removePhotoView(PhotoPickerView& tile) = 0;
    // Whether a tap picks the tile; the More Images screen answers false.
    virtual bool selectPhotoView(PhotoPickerView& tile) = 0;
};

// One stored picture of the More Images screen: its thumbnail, a movie badge and a tick (never
// shown there), a tap area and a remove button ("remove_photo.png") in its top right corner.
class PhotoPickerView : public platform::View {
public:
    static constexpr float kSide = 135;
    static constexpr float kRemoveSide = 30;

    explicit PhotoPickerView(std::weak_ptr<PhotoViewDelegate> delegate);

    // Shows the store's thumbnail of the name (a thumbnail name is its own thumbnail file).
    void bindFile(const std::string& fileName);
    const std::string& fileName() const { return fileName_; }
    void onPhotoTap();
    void removePhoto();
    void deactivateSeletion();

    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::ImageView>& videoImageView() const { return videoImageView_; }
    const std::shared_ptr<platform::ImageView>& checkmarkImageView() const { return checkmarkImageView_; }
    const std::shared_ptr<platform::Button>& removeButton() const { return removeButton_; }

private:
    std::weak_ptr<PhotoViewDelegate> delegate_;
    std::string fileName_;
    std::shared_ptr<platform::ImageView> imageView_, videoImageView_, checkmarkImageView_;
    std::shared_ptr<platform::Button> overlayButton_, removeButton_;
};
