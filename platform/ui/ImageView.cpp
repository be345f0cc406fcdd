/*
 * Draws a picture in the view's bounds, placed by the content mode and coloured by the tint.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/UIImage.h"

namespace platform {

ImageView::ImageView(std::shared_ptr<UIImage> image) : image_(std::move(image)) {
    setUserInteractionEnabled(false);
    // Without a frame, the view takes the picture's size.
    if (image_) setBounds(Rect{{}, image_->size()});
}

ImageView::ImageView(Rect frame, std::shared_ptr<UIImage> image) : View(frame), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

// With no picture, all the space offered is taken.
Size ImageView::sizeThatFits(Size available) const { return image_ ? image_->size() : available; }

void ImageView::draw(DrawContext& context) const {
    View::draw(context);
    if (!image_) return;
    context.drawImage(placeContent(contentMode_, image_->size(), context.bounds()), *image_, tint_);
}

} // namespace platform
