/*
 * Makes an effect from its class name, sets it up to fill the target and draws it as a scene.
 * advanceTime stores the step and frame, and draw passes them on to the effect, so a second draw
 * after one advanceTime gives it the same step again.
 */
#include "RecordEffectScene.h"

#include <GLES2/gl2.h>

#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "platform/foundation/ClassRegistry.h"

std::shared_ptr<RecordEffectScene> RecordEffectScene::make(const std::string& effectName, platform::Size size,
                                                           std::string& problem) {
    auto& registry = platform::ClassRegistry::shared();
    if (!registry.isKindOfClass(effectName, "Effect")) {
        problem = "no effect named " + effectName;
        return nullptr;
    }
    auto effect = registry.createAs<Effect>(effectName);
    // A name can pass the kind check and still yield no object.
    if (!effect) {
        problem = effectName + " cannot be made by name";
        return nullptr;
    }
    effect->setUniqueName(effectName);
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setScaleFactor(1);
    effect->setStableScaleFactor(1);
    effect->createShader();
    effect->setup();
    effect->setRestoreKey(effectName);
    effect->setFullScreen(true);
    effect->setEffectMods(std::make_shared<EffectMods>());
    auto scene = std::make_shared<RecordEffectScene>();
    scene->effect_ = std::move(effect);
    return scene;
}

void RecordEffectScene::advanceTime(float dt, std::int64_t frame) {
    Scene::advanceTime(dt, frame);
    dt_ = dt;
    frame_ = frame;
}

void RecordEffectScene::draw() {
    if (!effect_) return;
    effect_->setSourceTextureUnit(0);
    effect_->advanceTime(dt_, frame_);
    effect_->processWithEmbed(true, false, true, true);
    // Keeps arrays left enabled by the effect out of later drawing; OpenGL ES 2 guarantees at
    // least these eight.
    for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
}
