/*
 * Draws a whole tree of sprites with one draw call. addChild admits only subtrees that can share
 * the batch's texture; visit then walks the tree itself, instead of letting each sprite draw, and
 * collect writes every visible sprite's quad into vertices_ in batch space. The order of the
 * vertices is the painting order, so the walk has to follow z order.
 */
#include "platform/scenegraph/SceneSpriteBatch.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneShaderProgram.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {

SceneSpriteBatch::SceneSpriteBatch(std::shared_ptr<SceneTexture> texture) : texture_(std::move(texture)) {}

std::shared_ptr<SceneSpriteBatch> SceneSpriteBatch::withTexture(std::shared_ptr<SceneTexture> texture)
{
    if (!texture)
        return nullptr;
    return std::make_shared<SceneSpriteBatch>(std::move(texture));
}

std::shared_ptr<SceneSpriteBatch> SceneSpriteBatch::withFile(std::string_view bundleName, std::string* error)
{
    return withTexture(SceneTexture::cachedTexture(bundleName, error));
}

// Checks the node and all its descendants. A sprite without a texture passes because it adds no
// quad, yet may place children that do. Textures are compared by pointer, so an equal picture held
// in another texture object is refused.
bool SceneSpriteBatch::accepts(const SceneNode& node) const
{
    const auto* sprite = dynamic_cast<const SceneSprite*>(&node);
    if (sprite == nullptr || (sprite->texture() && sprite->texture() != texture_))
        return false;
    for (const auto& child : node.children())
        if (!accepts(*child))
            return false;
    return true;
}

// A refused child is reported on the standard error and left out; the caller gets no result to
// test.
void SceneSpriteBatch::addChild(const std::shared_ptr<SceneNode>& child, int z, int tag)
{
    if (!child)
        return;
    if (!accepts(*child)) {
        std::fprintf(stderr, "SceneSpriteBatch: only sprites of the batch's own texture can be added\n");
        return;
    }
    SceneNode::addChild(child, z, tag);
}

// Appends the sprite and its descendants, with `toBatch` mapping the sprite's space to the
// batch's. An invisible sprite hides its whole subtree.
void SceneSpriteBatch::collect(SceneSprite& sprite, const AffineTransform& toBatch)
{
    if (!sprite.isVisible())
        return;
    const auto& children = sprite.sortedChildren();
    std::size_t i = 0;
    // Only sprites are let in, but a sprite in the batch may be given other children later.
    const auto collectChild = [&](const std::shared_ptr<SceneNode>& child) {
        // The child's own transform applies first, then the parent's. With plain shifts of (10, 0)
        // and (100, 50), the child's origin lands at (110, 50).
        if (auto* childSprite = dynamic_cast<SceneSprite*>(child.get()))
            collect(*childSprite, child->nodeToParentTransform().concat(toBatch));
    };
    // Children with negative z come before the sprite's own quad and so lie beneath it. For z
    // orders -2, -1, 0, 3 this loop stops at index 2 and the later loop continues from there.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        collectChild(children[i]);
    sprite.appendQuad(vertices_, toBatch);
    for (; i < children.size(); ++i)
        collectChild(children[i]);
}

void SceneSpriteBatch::visit()
{
    if (!isVisible() || !texture_)
        return;
    vertices_.clear();
    for (const auto& child : sortedChildren())
        if (auto* sprite = dynamic_cast<SceneSprite*>(child.get()))
            collect(*sprite, child->nodeToParentTransform());
    const auto program = SceneShaderProgram::spriteProgram();
    // Leaves before the push, so the matrix stack stays balanced.
    if (!program || vertices_.empty())
        return;
    SceneMatrixStack& modelView = SceneMatrixStack::modelView();
    modelView.push();
    // The vertices already include the sprites' transforms, so only the batch's own is added here.
    modelView.multiply(sceneMatrixFromAffine(nodeToParentTransform()));
    program->use();
    program->setUniformsForBuiltins();
    SceneGLState::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sceneDrawTriangles(vertices_, *texture_, SceneGLState::position | SceneGLState::color | SceneGLState::texCoord);
    modelView.pop();
}

} // namespace platform
