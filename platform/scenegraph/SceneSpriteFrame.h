#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

namespace platform {

class SceneTexture;

// A picture inside a texture: its rectangle in texture pixels (origin at the texture's top left,
// the picture's own width and height), whether it is stored turned a quarter clockwise (it then
// covers height × width pixels), the offset of its centre from the centre of the untrimmed
// picture (y up) and the untrimmed picture's size, which sprites showing it take as their size.
class SceneSpriteFrame {
public:
    SceneSpriteFrame(std::shared_ptr<SceneTexture> texture, Rect rect, bool rotated, Point offset,
                     Size originalSize)
        : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize)
    {
    }
    // The whole rectangle, untrimmed.
    static std::shared_ptr<SceneSpriteFrame> make(std::shared_ptr<SceneTexture> texture, Rect rect)
    {
        return std::make_shared<SceneSpriteFrame>(std::move(texture), rect, false, Point{}, rect.size);
    }

    const std::shared_ptr<SceneTexture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Point offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    std::shared_ptr<SceneTexture> texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
};

} // namespace platform
