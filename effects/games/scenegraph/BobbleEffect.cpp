/*
 * Gathers the bubbles met while the scene is visited and paints them afterwards, sorted by colour,
 * as textured fans. draw() lets the base class go over the scene first, during which the bubble
 * nodes call back into drawBubble() and fill draws_; drawBubbles() then empties that list, so
 * nothing carries over to the next frame. The fan built once in setup() supplies both the vertices
 * and the directions for the texture coordinates. The rules of the game live in the layer, which
 * this class creates, hands touches to and reports on.
 */
#include "effects/games/scenegraph/BobbleEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/games/GameStateLine.h"
#include "effects/games/scenegraph/BobbleLayer.h"
#include "effects/games/scenegraph/SceneCallbackNode.h"
#include "effects/games/scenegraph/SubClass.h"
#include "platform/foundation/Localization.h"
#include "engine/render/Shader.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneMatrixStack.h"

VANTOR_REGISTER_CLASS(BobbleEffect, SceneGraphEffect);

void BobbleEffect::setup()
{
    SceneGraphEffect::setup();
    unitPoints_[0] = unitPoints_[1] = 0;
    fanVertices_[0] = fanVertices_[1] = bubbleRadius;
    for (int k = 1; k < fanPoints; ++k) {
        // Point 0 is the centre, and the 20 rim points span 19 equal steps. The last one, k = 20,
        // lands on 19 · 2π / 19 = 2π, on top of the first, which closes the disc.
        const float phi = static_cast<float>(k - 1) * 2 * static_cast<float>(M_PI) / (fanPoints - 2);
        const std::size_t i = static_cast<std::size_t>(2 * k);
        unitPoints_[i] = std::cos(phi);
        unitPoints_[i + 1] = std::sin(phi);
        // Moves the unit circle from -1 ... 1 to 0 ... 37, so the disc fills the node's content
        // box measured from its corner instead of its centre.
        fanVertices_[i] = (unitPoints_[i] + 1) * bubbleRadius;
        fanVertices_[i + 1] = (unitPoints_[i + 1] + 1) * bubbleRadius;
    }
}

void BobbleEffect::createShader() { setShader(Shader::swapColorsShader()); }

void BobbleEffect::createLayer()
{
    // The old layer has to leave the scene before the pointer is replaced, or both would stay
    // children of the scene node.
    if (layer_)
        layer_->removeFromParent(true);
    layer_ = std::make_shared<BobbleLayer>();
    sceneNode()->addChild(layer_);
}

void BobbleEffect::scaleScene() { scaleSceneForSize(BobbleLayer::designWidth, BobbleLayer::designHeight, false); }

void BobbleEffect::draw()
{
    SceneGraphEffect::draw();
    drawBubbles();
}

std::string BobbleEffect::directions()
{
    return platform::localized("Tap where you want to shoot the bubble to get three or more of the same color.");
}

platform::SceneLayer* BobbleEffect::touchLayer() { return layer_.get(); }

void BobbleEffect::drawBubble(SceneCallbackNode& node)
{
    // The record shares ownership, so the node lives until it is drawn even if it leaves the scene
    // first. The matrix must be taken now, as it holds only for the node being visited.
    draws_.push_back({node.shared_from_this(), platform::sceneModelViewProjection()});
}

// Colour 1 and values outside 2 to 8 get the identity, so the first picture keeps its own colours.
ColorMatrix BobbleEffect::bubbleColorMatrix(int color)
{
    constexpr float pushed = 0.4f, light = 0.7f;
    switch (color) {
    case 2: return pushedColorMatrix(1, pushed, pushed);
    case 3: return pushedColorMatrix(pushed, 1, pushed);
    case 4: return pushedColorMatrix(1, 1, pushed);
    case 5: return pushedColorMatrix(pushed, 1, 1);
    case 6: return pushedColorMatrix(pushed, pushed, 1);
    case 7: return pushedColorMatrix(1, pushed, 1);
    case 8: return pushedColorMatrix(1, light, pushed);
    default: return identityColorMatrix();
    }
}

void BobbleEffect::drawBubbles()
{
    bubblesDrawn_ = picturesChosen_ = 0;
    // The records go even when nothing can be drawn, otherwise they would pile up from frame to
    // frame.
    if (draws_.empty() || !shader()) {
        draws_.clear();
        return;
    }
    Shader& program = *shader();
    loadAttribs();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool untinted = hasUniqueTextures(9);
    const int matrixUniform = program.uniformWithNameQuiet("matrix");
    std::array<float, 2 * fanPoints> tcoords{};
    for (int color = 1; color <= 8; ++color) {
        bool chosen = false;
        for (const BobbleDraw& record : draws_) {
            // The units digit of a tag is the colour whatever the bubble's role: 1234 in the field
            // and 394 on the launcher both give 4.
            if (record.node->tag() % 10 != color)
                continue;
            if (!chosen) {
                float corners[8];
                selectTextureForShader(&program, color - 1, corners, 1);
                // Half the extent between two opposite corners of the chosen picture scales the
                // unit circle around (0.5, 0.5), so the disc shows the middle of the picture. The
                // vertical part is subtracted because v runs against the scene's y.
                const float hx = (corners[6] - corners[0]) / 2, hy = (corners[7] - corners[1]) / 2;
                for (int k = 0; k < fanPoints; ++k) {
                    const std::size_t i = static_cast<std::size_t>(2 * k);
                    tcoords[i] = 0.5f + hx * unitPoints_[i];
                    tcoords[i + 1] = 0.5f - hy * unitPoints_[i + 1];
                }
                chosen = true;
                ++picturesChosen_;
            }
            ColorMatrix tint = untinted ? identityColorMatrix() : bubbleColorMatrix(color);
            // The node's opacity becomes the alpha factor, 51 giving 0.2, which is how the fade of
            // a burst bubble reaches the screen.
            tint[15] = static_cast<float>(record.node->opacity()) / 255;
            uploadColorMatrix(program, tint);
            glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, record.matrix.data());
            drawArrays(GL_TRIANGLE_FAN, fanVertices_.data(), tcoords.data(), fanPoints);
            ++bubblesDrawn_;
        }
    }
    glDisable(GL_BLEND);
    draws_.clear();
}

std::string BobbleEffect::stateDescription() const
{
    GameStateLine line;
    line.number("level", SubClass::sharedSubClass().m_nlevel);
    // Without a ready layer there is no game to describe, so the line ends after the level and
    // field=false.
    if (!layer_ || !layer_->isReady())
        return line.flag("field", false).text();
    // The grid is flattened from row 0, the bottom, upwards: cell (r, c) is entry 8r + c of 136.
    std::vector<int> cells;
    for (const auto& row : layer_->grid())
        cells.insert(cells.end(), row.begin(), row.end());
    return line.number("bubbles", static_cast<int>(layer_->fieldCount()))
        .number("falling", static_cast<int>(layer_->fallingCount()))
        .number("ready", layer_->readyColor())
        .number("next", layer_->nextColor())
        .decimal("angle", layer_->angle(), 1)
        .flag("flying", layer_->shotInFlight())
        .number("bursts", layer_->bursts())
        .number("moveClip", layer_->moveClip())
        .number("seconds", layer_->secondsCounter())
        .number("waiting", layer_->waitingTime())
        .list("grid", cells)
        .text();
}
