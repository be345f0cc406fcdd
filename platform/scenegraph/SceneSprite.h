#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenegraph/SceneNode.h"
#include "platform/scenegraph/SceneVertex.h"

namespace platform {

class SceneShaderProgram;
class SceneSpriteFrame;
class SceneTexture;

// A node that shows a rectangle of a texture (a sprite frame) at its content size, tinted by its
// colour and opacity, blended over what is below. A sprite without a texture draws nothing and
// only carries a placement. The sprites inside a SceneSpriteBatch are drawn by the batch (it
// never visits them).
class SceneSprite : public SceneNode {
public:
    SceneSprite();
    // Textureless, of the given size.
    static std::shared_ptr<SceneSprite> make(Size size = {});
    // The whole picture of a bundle file; nullptr when it cannot be loaded.
    static std::shared_ptr<SceneSprite> withFile(std::string_view bundleName, std::string* error = nullptr);
    static std::shared_ptr<SceneSprite> withTexture(std::shared_ptr<SceneTexture> texture);
    static std::shared_ptr<SceneSprite> withSpriteFrame(std::shared_ptr<SceneSpriteFrame> frame);
    // A frame of SceneSpriteFrames; nullptr when no list had that name.
    static std::shared_ptr<SceneSprite> withSpriteFrameName(std::string_view name);

    const std::shared_ptr<SceneTexture>& texture() const { return texture_; }
    virtual void setTexture(std::shared_ptr<SceneTexture> texture);
    // The rectangle of the texture shown, in its pixels; the content size becomes `untrimmedSize`.
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    void setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }
    Rect textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows a frame: its texture, rectangle, offset and untrimmed size.
    void setDisplayFrame(std::shared_ptr<SceneSpriteFrame> frame);
    // The frame last set (nullptr for a sprite made otherwise).
    const std::shared_ptr<SceneSpriteFrame>& displayFrame() const { return frame_; }

    void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

    void draw() override;
    // The sprite's two triangles in the space `toTarget` maps its own space into.
    void appendQuad(std::vector<SceneVertex>& vertices, const AffineTransform& toTarget) const;

protected:
    virtual std::shared_ptr<SceneShaderProgram> shaderProgram() const;

private:
    std::shared_ptr<SceneTexture> texture_;
    std::shared_ptr<SceneSpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Point frameOffset_;
    std::uint8_t r_ = 255, g_ = 255, b_ = 255;
    std::vector<SceneVertex> vertices_;
};

} // namespace platform
