/*
 * Builds one square tile of stored pictures and turns taps on it into calls to its delegate. The
 * constructor lays out the subviews without any content; bindFile then fills in the thumbnail and
 * badge and connects the two buttons, so a tile answers no taps before it is bound. The tile
 * decides nothing itself: the delegate says whether a tap shows the tick, and does the removal.
 */
#include "library/stores/PhotoPickerView.h"

#include "library/PhotoPickerDB.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UIImage.h"

PhotoPickerView::PhotoPickerView(std::weak_ptr<PhotoViewDelegate> delegate)
    : View(platform::Rect::make(0, 0, kSide, kSide)), delegate_(std::move(delegate)) {
    using platform::Rect;
    imageView_ = std::make_shared<platform::ImageView>(Rect::make(8, 8, kSide - 16, kSide - 16));
    imageView_->setContentMode(platform::ContentMode::AspectFit);
    addSubview(imageView_);
    videoImageView_ = std::make_shared<platform::ImageView>(Rect::make(8, kSide - 32, 24, 24));
    videoImageView_->setHidden(true);
    addSubview(videoImageView_);
    checkmarkImageView_ = std::make_shared<platform::ImageView>(Rect::make(kSide - 32, kSide - 32, 24, 24));
    checkmarkImageView_->setHidden(true);
    addSubview(checkmarkImageView_);
    // The tap area covers the whole tile. The remove button is added after it and so lies in
    // front, taking the taps in its corner, from x = 135 - 30 = 105 to the right edge.
    overlayButton_ = std::make_shared<platform::Button>(platform::ButtonType::Custom, bounds());
    addSubview(overlayButton_);
    removeButton_ = std::make_shared<platform::Button>(platform::ButtonType::Custom,
                                                       Rect::make(kSide - kRemoveSide, 0, kRemoveSide, kRemoveSide));
    removeButton_->setImage(platform::UIImage::named("remove_photo.png"));
    removeButton_->setAccessibilityLabel("Remove");
    addSubview(removeButton_);
}

void PhotoPickerView::bindFile(const std::string& fileName) {
    fileName_ = fileName;
    setAccessibilityLabel(fileName);
    auto store = PhotoPickerDB::thePhotoDB();
    // Without a store or a stored thumbnail the image view is left as it was.
    if (auto thumbnail = store ? store->thumbnailForFile(fileName) : std::nullopt)
        imageView_->setImage(platform::UIImage::withImage(std::move(*thumbnail)));
    videoImageView_->setHidden(!PhotoPickerDB::isMovieForFile(fileName));
    // The buttons call back once bound: the tile may outlive neither its screen nor itself.
    std::weak_ptr<PhotoPickerView> weak = std::static_pointer_cast<PhotoPickerView>(shared_from_this());
    // The tile must already be owned by a shared_ptr here, or shared_from_this throws. The actions
    // hold it weakly because the tile owns the buttons that own them.
    overlayButton_->addAction(
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->onPhotoTap();
        },
        platform::ControlEvent::TouchUpInside);
    removeButton_->addAction(
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->removePhoto();
        },
        platform::ControlEvent::TouchUpInside);
}

void PhotoPickerView::onPhotoTap() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->selectPhotoView(*this)) checkmarkImageView_->setHidden(false);
}

void PhotoPickerView::removePhoto() {
    // The delegate may drop its pointer to this tile during the call, as a rebuild of the grid
    // does; the pointer locked by the button's action keeps the tile alive until the call returns.
    if (auto delegate = delegate_.lock()) delegate->removePhotoView(*this);
}

void PhotoPickerView::deactivateSeletion() { checkmarkImageView_->setHidden(true); }
