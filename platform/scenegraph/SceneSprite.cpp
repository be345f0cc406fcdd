/*
 * Describes a rectangle of a texture and turns it into two tinted triangles. The factories all end
 * in the setters, which store the texture, rectangle, rotation and offset without any GL work;
 * appendQuad reads that state later and computes positions and texture coordinates from it. draw
 * calls appendQuad with the identity because the model-view matrix already places the node, while
 * a caller with another transform can gather several sprites into one vertex list.
 */
#include "platform/scenegraph/SceneSprite.h"

#include <GLES2/gl2.h>


#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneShaderProgram.h"
#include "platform/scenegraph/SceneSpriteFrame.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {

SceneSprite::SceneSprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<SceneSprite> SceneSprite::make(Size size)
{
    auto sprite = std::make_shared<SceneSprite>();
    sprite->setContentSize(size);
    return sprite;
}

std::shared_ptr<SceneSprite> SceneSprite::withFile(std::string_view bundleName, std::string* error)
{
    auto texture = SceneTexture::cachedTexture(bundleName, error);
    return texture ? withTexture(std::move(texture)) : nullptr;
}

std::shared_ptr<SceneSprite> SceneSprite::withTexture(std::shared_ptr<SceneTexture> texture)
{
    if (!texture)
        return nullptr;
    auto sprite = std::make_shared<SceneSprite>();
    // The size is read before the move, since the move leaves `texture` empty.
    const Size size = texture->contentSize();
    sprite->setTexture(std::move(texture));
    sprite->setTextureRect(Rect{{0, 0}, size});
    return sprite;
}

std::shared_ptr<SceneSprite> SceneSprite::withSpriteFrame(std::shared_ptr<SceneSpriteFrame> frame)
{
    if (!frame)
        return nullptr;
    auto sprite = std::make_shared<SceneSprite>();
    sprite->setDisplayFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<SceneSprite> SceneSprite::withSpriteFrameName(std::string_view name)
{
    return withSpriteFrame(SceneSpriteFrames::shared().spriteFrameByName(name));
}

void SceneSprite::setTexture(std::shared_ptr<SceneTexture> texture) { texture_ = std::move(texture); }

void SceneSprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize)
{
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

// A null frame is ignored and the sprite keeps what it showed. After the move the parameter is
// empty, so the remaining values are read through frame_.
void SceneSprite::setDisplayFrame(std::shared_ptr<SceneSpriteFrame> frame)
{
    if (!frame)
        return;
    frame_ = std::move(frame);
    texture_ = frame_->texture();
    frameOffset_ = frame_->offset();
    setTextureRect(frame_->rect(), frame_->isRotated(), frame_->originalSize());
}

void SceneSprite::setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    r_ = r;
    g_ = g;
    b_ = b;
}

void SceneSprite::appendQuad(std::vector<SceneVertex>& vertices, const AffineTransform& toTarget) const
{
    // The pixel sizes are divisors below, so a texture without pixels must add no vertices.
    if (!texture_ || texture_->pixelsWide() <= 0 || texture_->pixelsHigh() <= 0)
        return;
    const Size content = contentSize();
    const float w = rect_.size.width, h = rect_.size.height;
    // Centres the trimmed rectangle in the content box, then shifts it by the frame's offset. With
    // content 100 x 80, a rectangle of 60 x 40 and offset (5, -3), x1 is 5 + 20 = 25 and y1 is -3
    // + 20 = 17, so the quad runs to (85, 57).
    const float x1 = frameOffset_.x + (content.width - w) / 2;
    const float y1 = frameOffset_.y + (content.height - h) / 2;
    const float x2 = x1 + w, y2 = y1 + h;

    const float texW = static_cast<float>(texture_->pixelsWide());
    const float texH = static_cast<float>(texture_->pixelsHigh());
    // The rectangle keeps the upright width and height even when the picture is stored turned, so
    // the sides swap only for the texture lookup. A turned 60 x 40 frame at (10, 20) covers x 10
    // to 50 and y 20 to 80 in the texture.
    const float across = rectRotated_ ? h : w;
    const float down = rectRotated_ ? w : h;
    const float left = rect_.origin.x / texW, right = (rect_.origin.x + across) / texW;
    const float top = rect_.origin.y / texH, bottom = (rect_.origin.y + down) / texH;
    // Texture coordinates of the corners bottom left, bottom right, top left, top right; a frame
    // stored turned a quarter clockwise has its bottom edge along the region's left side.
    struct UV {
        float u, v;
    };
    UV corners[4];
    if (rectRotated_) {
        corners[0] = {left, top};
        corners[1] = {left, bottom};
        corners[2] = {right, top};
        corners[3] = {right, bottom};
    } else {
        // Node space has y up but the texture's rows run downwards, so the bottom corners take the
        // larger v.
        corners[0] = {left, bottom};
        corners[1] = {right, bottom};
        corners[2] = {left, top};
        corners[3] = {right, top};
    }
    const Point positions[4] = {toTarget.apply({x1, y1}), toTarget.apply({x2, y1}), toTarget.apply({x1, y2}),
                                toTarget.apply({x2, y2})};
    const std::uint8_t alpha = opacity();
    // Opacity goes into alpha alone and the colour is not multiplied by it; the source-alpha blend
    // in draw does that.
    const auto vertex = [&](int i) {
        return SceneVertex{positions[i].x, positions[i].y, r_, g_, b_, alpha, corners[i].u, corners[i].v};
    };
    // Both triangles share the diagonal from corner 1 to corner 2 and wind the same way.
    for (const int i : {0, 1, 2, 2, 1, 3})
        vertices.push_back(vertex(i));
}

std::shared_ptr<SceneShaderProgram> SceneSprite::shaderProgram() const { return SceneShaderProgram::spriteProgram(); }

void SceneSprite::draw()
{
    if (!texture_)
        return;
    // Virtual, so a subclass can change the shading and keep this geometry and drawing.
    const auto program = shaderProgram();
    if (!program)
        return;
    vertices_.clear();
    appendQuad(vertices_, AffineTransform::identity());
    // The program must be current first, because GL writes uniforms to the current program.
    program->use();
    program->setUniformsForBuiltins();
    SceneGLState::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sceneDrawTriangles(vertices_, *texture_, SceneGLState::position | SceneGLState::color | SceneGLState::texCoord);
}

} // namespace platform
