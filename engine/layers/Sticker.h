#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"

namespace platform {
class View;
}
class StickerClass;

// One sticker placed by the user over the effect: its kind, its centre (x, y) and full width and
// height in sticker units (StickerClass), the proportions it was placed with, the rotation and
// scaling its editing view gives it (the transform's translation is never drawn) and its colour
// for the kinds that use one. The editing view is the scene's own and is neither archived nor
// looked into here.
//
// Archived as "x", "y", "width", "height", "aspectRatio", "transform" (the text
// "[a, b, c, d, tx, ty]"), "stickerClass" (the kind's restore key) and "color[0]" to "color[2]",
// in that order. A kind that is no longer in the registry decodes as none, and such a sticker
// draws nothing; an archive with a number that is not finite, or no area, gives no sticker.
//
// The editing view changes a sticker on the main thread while render passes draw it, so its
// values are guarded by its own lock.
class Sticker : public platform::Object, public platform::Coding {
public:
    using RGB = std::array<float, 3>;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The colour's red, green and blue; the index is not used (one colour a sticker).
    void setColor(const platform::Color& color, int index);
    // The colour, opaque.
    platform::Color getColorForIndex(int index) const;
    RGB color() const { return get(color_); }
    void setColor(const RGB& color) { set(color_, color); }

    float x() const { return get(x_); }
    void setX(float x) { set(x_, x); }
    float y() const { return get(y_); }
    void setY(float y) { set(y_, y); }
    float width() const { return get(width_); }
    void setWidth(float width) { set(width_, width); }
    float height() const { return get(height_); }
    void setHeight(float height) { set(height_, height); }
    float aspectRatio() const { return get(aspectRatio_); }
    void setAspectRatio(float aspectRatio) { set(aspectRatio_, aspectRatio); }
    platform::AffineTransform transform() const { return get(transform_); }
    void setTransform(const platform::AffineTransform& transform) { set(transform_, transform); }
    std::shared_ptr<StickerClass> stickerClass() const { return get(stickerClass_); }
    void setStickerClass(std::shared_ptr<StickerClass> kind) { set(stickerClass_, std::move(kind)); }
    std::shared_ptr<platform::View> stickerView() const { return get(stickerView_); }
    void setStickerView(std::shared_ptr<platform::View> view) { set(stickerView_, std::move(view)); }

private:
    template <class T>
    T get(const T& field) const {
        std::lock_guard lock(lock_);
        return field;
    }
    template <class T>
    void set(T& field, T value) {
        std::lock_guard lock(lock_);
        field = std::move(value);
    }

    mutable std::mutex lock_;
    RGB color_{};
    float x_ = 0, y_ = 0;
    float width_ = 0, height_ = 0;
    float aspectRatio_ = 0;
    platform::AffineTransform transform_;
    std::shared_ptr<StickerClass> stickerClass_;
    std::shared_ptr<platform::View> stickerView_;
};
