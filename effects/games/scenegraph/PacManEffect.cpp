/*
 * Draws the maze actors with the effect's own shader and reports the game's state as text. The
 * layer's nodes call drawPlayer and drawGhost during the scene visit; each goes through
 * prepareActorDraw for the program and matrix, picks a picture and a colour matrix, and hands the
 * active texture unit back to the scene. The player is drawn before the ghosts, so it starts the
 * count in actorsDrawn_. The game itself runs in the layer, which createLayer replaces as a whole.
 */
#include "effects/games/scenegraph/PacManEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/scenegraph/Ghost.h"
#include "effects/games/scenegraph/PacMan.h"
#include "effects/games/scenegraph/PacManLayer.h"
#include "effects/games/scenegraph/TileMapInfo.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneShaderProgram.h"

VANTOR_REGISTER_CLASS(PacManEffect, SceneGraphEffect);

using platform::Point;

namespace {

constexpr float ghostHalf = 16, jawLength = 32, jawWidth = 16, mouthPeriod = 0.3f;

} // namespace

void PacManEffect::createShader() { setShader(Shader::swapColorsShader()); }

void PacManEffect::createLayer()
{
    // The earlier layer leaves the scene first, so a second call does not leave two games running
    // side by side.
    if (layer_)
        layer_->removeFromParent(true);
    layer_ = std::make_shared<PacManLayer>();
    sceneNode()->addChild(layer_);
}

void PacManEffect::scaleScene() { scaleSceneForSize(designWidth, designHeight, false); }

std::string PacManEffect::directions() { return platform::localized("Tap where you want to go."); }

// Borrowed from layer_, and null until createLayer has run.
platform::SceneLayer* PacManEffect::touchLayer() { return layer_.get(); }

ColorMatrix PacManEffect::actorColorMatrix(int index)
{
    constexpr float pushed = 0.3f;
    switch (index) {
    case 1: return pushedColorMatrix(1, 1, pushed);
    case 2: return pushedColorMatrix(1, pushed, pushed);
    case 3: return pushedColorMatrix(pushed, 1, 1);
    case 4: return pushedColorMatrix(pushed, pushed, 1);
    case 5: return pushedColorMatrix(1, pushed, 1);
    case 6: {
        ColorMatrix dim{};
        // A diagonal of 0.4 scales each channel alone, so 0.5 becomes 0.2; alpha is scaled as
        // well.
        dim[0] = dim[5] = dim[10] = dim[15] = 0.4f;
        return dim;
    }
    default: return identityColorMatrix();
    }
}

int PacManEffect::ghostMatrixIndex(const Ghost& ghost, float time)
{
    // Ghosts 0 to 3 map to matrices 2 to 5, or to the plain one when the pictures already tell
    // them apart.
    const int own = hasUniqueTextures(5) ? 0 : ghost.index() + 2;
    switch (ghost.activeState()) {
    // In the blinking stage the first half of each second shows the fright colour and the second
    // half the ghost's own: at 7.3 s matrix 1, at 7.8 s its own.
    case Ghost::frightened: return ghost.almostFinished() && std::fmod(time, 1.0f) >= 0.5f ? own : 1;
    case Ghost::eaten: return 6;
    default: return own;
    }
}

bool PacManEffect::prepareActorDraw()
{
    if (!shader())
        return false;
    loadAttribs();
    const platform::SceneMatrix matrix = platform::sceneModelViewProjection();
    // Loaded for each actor, because the matrix is the scene's current one at the moment of the
    // call.
    glUniformMatrix4fv(shader()->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    return true;
}

void PacManEffect::drawGhost(Ghost& ghost)
{
    if (!prepareActorDraw())
        return;
    Shader& program = *shader();
    float tcoords[8];
    // Fills tcoords, which is why the array is passed without being initialised.
    selectTextureForShader(&program, ghost.index() + 1, tcoords, 1);
    uploadColorMatrix(program, actorColorMatrix(ghostMatrixIndex(ghost, t())));
    // Only the child sprite is moved, not the ghost's node, so its position has to be added to the
    // corners here.
    const Point p = ghost.position();
    const auto corners = cornerStrip(p.x - ghostHalf, p.y - ghostHalf, p.x + ghostHalf, p.y + ghostHalf);
    glDisable(GL_BLEND);
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
    ++actorsDrawn_;
    // The scene's nodes expect their own texture unit to be active; without this, later ones could
    // bind to the wrong unit.
    glActiveTexture(GL_TEXTURE0 + platform::SceneShaderProgram::textureUnit);
}

void PacManEffect::drawPlayer(PacMan& player)
{
    // Reset before the shader check, so a frame without a shader reports 0; a full one reaches 5,
    // the player and four ghosts.
    actorsDrawn_ = 0;
    if (!prepareActorDraw())
        return;
    Shader& program = *shader();
    float crop[8];
    // The ratio falls back to 1 while the width is 0, which avoids a division by zero.
    getTextureCoords(crop, size().width > 0 ? size().height / size().width : 1, -1);
    selectTextureForShader(&program, -1, crop, 0);
    // Computed again because selectTextureForShader takes the same array as output, as drawGhost
    // relies on, and may have overwritten the crop.
    getTextureCoords(crop, size().width > 0 ? size().height / size().width : 1, -1);
    uploadColorMatrix(program, actorColorMatrix(0));

    const float rotation = player.spriteRotation();
    // Converts the stored heading to a drawing angle: left 0 becomes 180, right 180 becomes 360,
    // while up 90 and down 270 already fit.
    const float degrees = rotation == 90 || rotation == 270 ? rotation : rotation + 180;
    const float a = degrees * static_cast<float>(M_PI) / 180;
    const float m = std::fmod(t(), mouthPeriod);
    // Rises and falls in a triangle over 0.3 s. At m = 0.05 or 0.25 each jaw is turned by 6
    // degrees, and at 0.15 by the widest 18, so the mouth opens to 36.
    const float mu = (m <= mouthPeriod / 2 ? m : mouthPeriod - m) * 4 * static_cast<float>(M_PI) / 6;
    const Point p = player.position();
    // The hinge sits at the back of the 32 x 32 square, 16 units behind the centre, so that the
    // closed jaws together fill exactly that square.
    const Point hinge{p.x - 16 * std::cos(a), p.y - 16 * std::sin(a)};
    const float uLeft = crop[0], uRight = crop[2];
    const float middle = (crop[1] + crop[5]) / 2;
    float outerA = crop[1], outerB = crop[5];
    // Heading left the picture is mirrored, not turned upside down.
    if (rotation == 0)
        std::swap(outerA, outerB);

    float positions[24], tcoords[24];
    // Writes one jaw as two triangles, six vertices from index `first`. The inner edge runs from
    // the hinge along `angle` and shows the picture's middle row; `side` picks which way the 16
    // unit width extends, toward the outer row.
    auto jaw = [&](int first, float angle, float side, float outerV) {
        const Point u{std::cos(angle), std::sin(angle)};
        const Point n{-u.y * side, u.x * side};
        const Point e{hinge.x + jawLength * u.x, hinge.y + jawLength * u.y};
        const Point f{e.x + jawWidth * n.x, e.y + jawWidth * n.y};
        const Point g{hinge.x + jawWidth * n.x, hinge.y + jawWidth * n.y};
        const Point corners[6] = {hinge, e, f, hinge, f, g};
        const float texture[12] = {uLeft, middle, uRight, middle, uRight, outerV,
                                   uLeft, middle, uRight, outerV, uLeft, outerV};
        for (int i = 0; i < 6; ++i) {
            positions[2 * (first + i)] = corners[i].x;
            positions[2 * (first + i) + 1] = corners[i].y;
            tcoords[2 * (first + i)] = texture[2 * i];
            tcoords[2 * (first + i) + 1] = texture[2 * i + 1];
        }
    };
    jaw(0, a + mu, 1, outerA);
    jaw(6, a - mu, -1, outerB);
    glDisable(GL_BLEND);
    drawArrays(GL_TRIANGLES, positions, tcoords, 12);
    ++actorsDrawn_;
    glActiveTexture(GL_TEXTURE0 + platform::SceneShaderProgram::textureUnit);
}

std::string PacManEffect::stateDescription() const
{
    GameStateLine line;
    // A ready layer has its map, player and ghosts all set, so the lines below need no further
    // checks.
    if (!layer_ || !layer_->isReady())
        return line.flag("maze", false).text();
    const auto& player = *layer_->player();
    std::vector<int> states, directions, tiles;
    for (const auto& ghost : layer_->ghosts()) {
        states.push_back(ghost->activeState());
        directions.push_back(ghost->direction());
        // Flattened in pairs: ghost i has its column at 2 * i and its row at 2 * i + 1.
        tiles.push_back(ghost->currentTile().x);
        tiles.push_back(ghost->currentTile().y);
    }
    return line.flag("gameOver", layer_->gameOver())
        .number("playerX", player.currentTile().x)
        .number("playerY", player.currentTile().y)
        .number("direction", player.direction())
        .number("left", layer_->map()->collectablesLeft())
        .number("catches", layer_->catches())
        .list("ghostStates", states)
        .list("ghostDirections", directions)
        .list("ghostTiles", tiles)
        .text();
}
