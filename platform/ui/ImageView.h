#pragma once

#include <memory>

#include "platform/ui/ContentMode.h"
#include "platform/ui/View.h"

namespace platform {

class UIImage;

// Shows a picture. Touches pass through it unless user interaction is turned on.
class ImageView : public View {
public:
    explicit ImageView(std::shared_ptr<UIImage> image = nullptr);
    explicit ImageView(Rect frame, std::shared_ptr<UIImage> image = nullptr);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    // Multiplies the picture's colours (white leaves them as they are).
    const Color& tintColor() const { return tint_; }
    void setTintColor(Color tint) { tint_ = tint; }

    Size sizeThatFits(Size available) const override;
    void draw(DrawContext& context) const override;

private:
    std::shared_ptr<UIImage> image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Color tint_ = Color::white();
};

} // namespace platform
