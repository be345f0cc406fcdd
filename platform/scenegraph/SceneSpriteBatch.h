#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenegraph/SceneNode.h"
#include "platform/scenegraph/SceneVertex.h"

namespace platform {

class SceneSprite;
class SceneTexture;

// Sprites of one texture drawn together in a single draw: its children (and theirs) must be
// sprites showing frames of the batch's texture; anything else is refused when added. The
// children keep their own placement, z order, visibility, colour and opacity.
class SceneSpriteBatch : public SceneNode {
public:
    explicit SceneSpriteBatch(std::shared_ptr<SceneTexture> texture);
    static std::shared_ptr<SceneSpriteBatch> withTexture(std::shared_ptr<SceneTexture> texture);
    // nullptr when the picture cannot be loaded.
    static std::shared_ptr<SceneSpriteBatch> withFile(std::string_view bundleName, std::string* error = nullptr);

    using SceneNode::addChild;
    void addChild(const std::shared_ptr<SceneNode>& child, int z, int tag) override;
    void visit() override;

    const std::shared_ptr<SceneTexture>& texture() const { return texture_; }

private:
    bool accepts(const SceneNode& node) const;
    void collect(SceneSprite& sprite, const AffineTransform& toBatch);

    std::shared_ptr<SceneTexture> texture_;
    std::vector<SceneVertex> vertices_;
};

} // namespace platform
