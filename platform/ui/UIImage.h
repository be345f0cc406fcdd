#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"
#include "platform/media/Image.h"

namespace platform {

// A picture for views: decoded pixels (shared with the renderer, which uploads them to a texture
// the first time they are drawn) and the size they take in points.
class UIImage {
public:
    // A bundle picture by name, decoded once and kept. A name without an extension also finds
    // "<name>.png". nullptr (with a message) when it is missing or cannot be decoded.
    static std::shared_ptr<UIImage> named(std::string_view name);
    // A picture made at run time; `scale` pixels per point.
    static std::shared_ptr<UIImage> withImage(Image image, float scale = 1);
    // A picture file decoded now, in the call, so that nothing is left to decode when it is first
    // drawn (a pager decodes off the main thread and shows it later). A JPEG is decoded at no
    // more than about `fitSide` pixels a side when one is given. nullptr when it cannot be read.
    static std::shared_ptr<UIImage> imageImmediateLoadWithContentsOfFile(const std::filesystem::path& path,
                                                                         int fitSide = 0);
    // Forgets the pictures `named` has kept (tests that change the bundle folder).
    static void clearNamedCache();

    UIImage(std::shared_ptr<const Image> image, float scale);

    const std::shared_ptr<const Image>& image() const { return image_; }
    // Upright size in points.
    Size size() const;
    float scale() const { return scale_; }
    const std::string& name() const { return name_; }

private:
    std::shared_ptr<const Image> image_;
    float scale_ = 1;
    std::string name_;
};

} // namespace platform
