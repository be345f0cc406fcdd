/*
 * Draws the picture through a heat colour map and lays the scripted scene over it. A draw first
 * advances the display time that the layer reads to pace its typed columns, then renders the
 * picture with the shader borrowed from a ThermalEffect, and last lets SceneGraphEffect::draw run
 * the timers and visit the nodes. That visit calls back into drawImageNode, which paints a stored
 * picture with the same shader. When a restart is pending, createLayer swaps in a fresh layer,
 * while the display time and the counters run on.
 */
#include "effects/games/scenegraph/TerminatorEffect.h"

#include <GLES2/gl2.h>

#include "capture/sources/SourceHandler.h"
#include "effects/color/ThermalEffect.h"
#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/scenegraph/SceneCallbackNode.h"
#include "effects/games/scenegraph/TerminatorLayer.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneShaderProgram.h"

VANTOR_REGISTER_CLASS(TerminatorEffect, SceneGraphEffect);

namespace {

// A grid cell plays the display this many times slower.
constexpr float thumbnailSlowdown = 5;

bool recording()
{
    const auto handler = SourceHandler::theHandler();
    return handler && handler->recording();
}

} // namespace

void TerminatorEffect::createShader()
{
    SceneGraphEffect::createShader();
    thermal_ = ThermalEffect::redThermalEffect();
    if (thermal_)
        thermal_->createShader();
}

void TerminatorEffect::setup()
{
    SceneGraphEffect::setup();
    if (thermal_)
        thermal_->setup();
}

void TerminatorEffect::createLayer()
{
    if (layer_)
        layer_->removeFromParent(true);
    layer_ = std::make_shared<TerminatorLayer>(*this);
    ++layersMade_;
    sceneNode()->addChild(layer_);
}

// The margin is dropped while recording, so the placement can change between two draws when a
// recording starts or stops.
void TerminatorEffect::scaleScene() { scaleSceneForSize(designWidth, designHeight, !recording()); }

void TerminatorEffect::draw()
{
    // Scaled before the display time is advanced and before the base class passes dt() to the
    // scheduler, so both slow down alike: 1/60 s becomes 1/300 s.
    if (!fullScreen())
        setDt(dt() / thumbnailSlowdown);
    displayTime_ += dt();
    if (thermal_ && thermal_->shader()) {
        // The size is copied before the thermal effect loads its attributes. Its shader then
        // becomes this effect's own, which standardDraw and drawImageNode use.
        thermal_->copySizeFrom(*this);
        thermal_->loadAttribs();
        setShader(thermal_->shader());
    }
    if (shader()) {
        loadAttribs();
        standardDraw();
    }
    SceneGraphEffect::draw();
}

void TerminatorEffect::pickNewImage() { image_ = randomNext(); }

void TerminatorEffect::drawImageNode(SceneCallbackNode&)
{
    const auto store = PictureStoreInterface::userPictures();
    if (!store || store->count() < 1 || !shader() || !thermal_)
        return;
    platform::SceneGLState::resetVertexAttribs();
    // Read during the visit, so it includes the node's current position and scale, and the picture
    // grows with the zoom action.
    const platform::SceneMatrix matrix = platform::sceneModelViewProjection();
    thermal_->loadAttribs();
    loadAttribs();
    float tcoords[8];
    // pictureAspect is height over width, 137 / 200 = 0.685, and so matches the quad below, which
    // spans -100 to 100 by -68.5 to 68.5 about the node's origin.
    selectTextureForShader(shader().get(), image_, tcoords, pictureAspect);
    const auto corners = cornerStrip(-pictureWidth / 2, -pictureHeight / 2, pictureWidth / 2, pictureHeight / 2);
    glUniformMatrix4fv(shader()->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    glDisable(GL_BLEND);
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
    ++picturesDrawn_;
    glActiveTexture(GL_TEXTURE0 + platform::SceneShaderProgram::textureUnit);
}

std::string TerminatorEffect::stateDescription() const
{
    GameStateLine line;
    line.decimal("time", static_cast<float>(displayTime_)).number("cycle", layersMade_);
    if (!layer_ || !layer_->isReady())
        return line.flag("display", false).text();
    // Indexed by the HudSlot value, so the prefixes must stay in that enum's order.
    static const char* const keys[hudSlotCount] = {"tl", "br", "c", "cbl"};
    line.flag("display", true);
    for (int i = 0; i < hudSlotCount; ++i) {
        const AnimationInfo& slot = layer_->slot(static_cast<HudSlot>(i));
        line.number(std::string(keys[i]) + "Lines", static_cast<int>(slot.labels.size()))
            .flag(std::string(keys[i]) + "Typing", slot.typing);
    }
    return line.number("cues", layer_->cuesRun())
        .number("labels", static_cast<int>(layer_->labelTexts().size()))
        .flag("picture", layer_->pictureNode() != nullptr)
        .number("picturesDrawn", picturesDrawn_)
        .flag("crossHair", layer_->hasCrossHair())
        .text();
}
