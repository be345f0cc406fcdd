/*
 * Hosts a 2D scene inside the effect pipeline. setup makes the director and the scene; after that
 * a draw makes the effect and its director current, rebuilds the layer if a restart is pending,
 * places the scene, advances the scheduler and visits the nodes. The scene's own scale and
 * position carry design units into clip space, so the matrix stacks start at identity. Draws and
 * touches take the same recursive lock, so code called back during a draw may take it again.
 */
#include "effects/games/scenegraph/SceneGraphEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneLayer.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneScheduler.h"
#include "platform/scenegraph/SceneShaderProgram.h"
#include "platform/scenegraph/SceneTextLabel.h"

VANTOR_REGISTER_CLASS(SceneGraphEffect, StandardEffect);

namespace {

// Set by draw and cleared by the destructor of the effect it names.
std::atomic<SceneGraphEffect*> current{nullptr};

void activateFrameworkUnit() { glActiveTexture(GL_TEXTURE0 + platform::SceneShaderProgram::textureUnit); }

} // namespace

SceneGraphEffect::SceneGraphEffect()
{
    // The hook is one for the whole process. It looks up the current effect at each call, so it
    // holds on to no effect and answers 1 when there is none.
    static std::once_flag hookInstalled;
    std::call_once(hookInstalled, [] {
        platform::SceneTextLabel::setScaleHook([] {
            SceneGraphEffect* effect = currentEffect();
            return effect != nullptr ? effect->labelRasterScale() : 1.0f;
        });
    });
}

SceneGraphEffect::~SceneGraphEffect()
{
    // Clears the pointer only if it still names this effect, so another effect that has drawn
    // since stays current. A failed exchange writes the value it found into its first argument,
    // hence the local copy.
    SceneGraphEffect* self = this;
    current.compare_exchange_strong(self, nullptr);
    scene_.reset();
}

SceneGraphEffect* SceneGraphEffect::currentEffect() { return current.load(); }

void SceneGraphEffect::setup()
{
    StandardEffect::setup();
    // The director must exist before createScene, which pushes the scene onto it, and enableRetina
    // runs in between so that its scale is in force before the layer is built.
    director_ = platform::SceneDirector::createNewDirector();
    director_->setRunningThread();
    enableRetina();
    createScene();
}

void SceneGraphEffect::createScene()
{
    std::lock_guard guard(lock_);
    scene_ = platform::Scene::make();
    activateFrameworkUnit();
    // scene_ is already set here because an override adds its layer to sceneNode(), and the layer
    // is in place before the scene's enter calls.
    createLayer();
    scene_->onEnter();
    scene_->onEnterTransitionDidFinish();
    director_->pushScene(scene_);
}

void SceneGraphEffect::scaleSceneForSize(double width, double height, bool avoidToolbar)
{
    const double sw = size().width, sh = size().height;
    if (!scene_ || !(sw > 0) || !(sh > 0) || !(width > 0) || !(height > 0))
        return;
    // A view no taller than the margin would have no height left, so the margin is dropped there.
    double margin = avoidToolbar && fullScreen() ? toolbarMargin : 0;
    if (margin >= sh)
        margin = 0;
    double unit, left, bottom;
    // The tighter side sets unit, the effect units per design unit. For a 480 × 320 design in a
    // 568 × 320 view with the margin of 40, 280 / 568 = 0.49 is below 0.67, so unit = 280 / 320 =
    // 0.875, left = (568 - 420) / 2 = 74 and bottom = 40.
    if (static_cast<float>((sh - margin) / sw) < static_cast<float>(height / width)) {
        unit = (sh - margin) / height;
        left = (sw - width * unit) / 2;
        bottom = margin;
    } else {
        unit = sw / width;
        left = 0;
        bottom = std::max((sh - height * unit) / 2, margin);
    }
    const int flip = EffectEnvironment::current()->yFlip() < 0 ? -1 : 1;
    // Clip space is 2 wide and 2 high, hence the factor 2. With bottom 40 in a height of 320 the
    // origin lands at y = 0.25 - 1 = -0.75, or at 0.75 with a negative y scale when flipped.
    const double scaleX = 2 * unit / sw;
    const double scaleY = 2 * unit / sh * flip;
    scene_->setScaleX(static_cast<float>(scaleX));
    scene_->setScaleY(static_cast<float>(scaleY));
    // The design origin in clip space; mirrored about the centre when the target is flipped.
    scene_->setPosition({static_cast<float>(-1 + left * 2 / sw), static_cast<float>(bottom / unit * scaleY - flip)});
}

platform::Size SceneGraphEffect::scaleSizeToPixels(platform::Size designSize) const
{
    if (!scene_)
        return {};
    // Half the scene's scale times a design length is the share of the view it covers, so the
    // result follows the last placement; fabs drops the flip.
    const float factor = scaleFactor();
    return {std::trunc(fullSize().width * (designSize.width * std::fabs(scene_->scaleX()) * 0.5f) * factor),
            std::trunc(fullSize().height * (designSize.height * std::fabs(scene_->scaleY()) * 0.5f) * factor)};
}

float SceneGraphEffect::labelRasterScale()
{
    if (!fullScreen())
        return 1;
    const float screenScale = scaleFactor() > 0 ? scaleFactor() : 1;
    return EffectEnvironment::current()->isPhone() ? screenScale : 2 * screenScale;
}

void SceneGraphEffect::draw()
{
    std::lock_guard guard(lock_);
    if (!director_ || !scene_)
        return;
    current = this;
    platform::SceneDirector::setSharedDirector(director_);
    director_->setRunningThread();
    director_->setSize(fullSize());
    // The flag is cleared before the rebuild, so a restart asked for during the update or visit
    // below waits for the next draw and does not pull the layer out in mid-traversal.
    if (restartFlag_.exchange(false))
        createLayer();
    computeExtents();
    scaleScene();

    activateFrameworkUnit();
    // Whatever the pipeline drew before may have changed any GL state the framework recorded.
    platform::SceneGLState::forget();
    // Scheduled callbacks run before the visit, so what they change shows in this same frame.
    director_->scheduler().update(dt());

    platform::SceneMatrixStack& projection = platform::SceneMatrixStack::projection();
    platform::SceneMatrixStack& modelView = platform::SceneMatrixStack::modelView();
    projection.push();
    projection.loadIdentity();
    modelView.push();
    modelView.loadIdentity();
    scene_->visit();
    modelView.pop();
    projection.pop();

    // Left as the pipeline expects: its unit for uploads active, no blending, and none of the
    // framework's arrays enabled behind the pipeline's own attribute table.
    activateFrameworkUnit();
    glDisable(GL_BLEND);
    platform::SceneGLState::resetVertexAttribs();
}

platform::Point SceneGraphEffect::scenePointForEffectPoint(platform::Point effectPoint) const
{
    // An extent that is not positive counts as 1, which avoids dividing by zero. With extents 1
    // and 1.5, the point (0.5, -0.75) becomes (0.5, -0.5), or (0.5, 0.5) when flipped.
    const float extentX = maxX() > 0 ? maxX() : 1;
    const float extentY = maxY() > 0 ? maxY() : 1;
    const int flip = EffectEnvironment::current()->yFlip() < 0 ? -1 : 1;
    return {effectPoint.x / extentX, effectPoint.y / extentY * static_cast<float>(flip)};
}

void SceneGraphEffect::sendTouch(platform::SceneLayer& layer, TouchPhase phase, platform::Point effectPoint)
{
    std::lock_guard guard(lock_);
    if (!layer.isTouchEnabled())
        return;
    const std::vector<platform::SceneTouch> touches{{scenePointForEffectPoint(effectPoint)}};
    switch (phase) {
    case TouchPhase::Began: layer.touchesBegan(touches); break;
    case TouchPhase::Moved: layer.touchesMoved(touches); break;
    case TouchPhase::Ended: layer.touchesEnded(touches); break;
    }
}

void SceneGraphEffect::touch(const platform::Touch&, platform::Point point)
{
    platform::SceneLayer* layer = touchLayer();
    if (!layer)
        return;
    EffectSceneServices::current()->disableUI(*this);
    // Kept because touchDone brings no position of its own.
    lastTouch_ = point;
    sendTouch(*layer, TouchPhase::Began, point);
}

void SceneGraphEffect::touchMoved(const platform::Touch&, platform::Point point)
{
    lastTouch_ = point;
    if (platform::SceneLayer* layer = touchLayer())
        sendTouch(*layer, TouchPhase::Moved, point);
}

void SceneGraphEffect::touchDone(const platform::Touch&)
{
    if (platform::SceneLayer* layer = touchLayer())
        sendTouch(*layer, TouchPhase::Ended, lastTouch_);
}
