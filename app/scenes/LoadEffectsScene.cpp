/*
 * Builds the app's effects from a table of text entries, a few per drawn frame, so that a loading
 * screen can keep drawing meanwhile. Each draw works through entries until its time is used up,
 * then queues a progress report to the main thread. An entry is parsed, matched to a registered
 * class, set up, drawn once and added to the list. The draw after the last entry hands the list to
 * the receiver, and later draws do nothing.
 */
#include "app/scenes/LoadEffectsScene.h"

#include <GLES2/gl2.h>

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectRegistry.h"
#include "app/scenes/EffectsLoadedReceiver.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/layers/Background.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"

VANTOR_REGISTER_CLASS(LoadEffectsScene, Scene);

LoadEffectsScene::LoadEffectsScene() {
    // The table ends with a null entry.
    for (int i = 0; effectRegistry[i]; ++i) entries_.emplace_back(effectRegistry[i]);
    beforeStep_ = [] { Background::backgrounds(); };
}

LoadEffectsScene::~LoadEffectsScene() = default;

// "Name(arg)" gives "Name" and "arg"; the last character is dropped without a look at what it is.
// "Name()" gives an empty argument, which still leads to setupWithArg, whereas a bare "Name" gives
// none and leads to setup.
LoadEffectsScene::Entry LoadEffectsScene::parseEntry(const std::string& entry) {
    const auto open = entry.find('(');
    if (open == std::string::npos) return {entry, std::nullopt};
    const std::size_t end = entry.size() - 1;
    return {entry.substr(0, open), end > open ? entry.substr(open + 1, end - open - 1) : std::string()};
}

// The plain name wins over the prefixed ones; an empty result means that no candidate is a
// registered Effect.
std::string LoadEffectsScene::resolveClassName(const std::string& name) {
    const auto& registry = platform::ClassRegistry::shared();
    for (const std::string& candidate : {name, "Vantor." + name, "VantorPro." + name})
        if (registry.isKindOfClass(candidate, "Effect")) return candidate;
    return {};
}

// Keeps the low 32 bits as a signed value, so 0x80000000 comes out negative. A name not in the
// table gives no value, and buildEntry then leaves the effect's flags alone.
std::optional<std::int32_t> LoadEffectsScene::flagsForName(const std::string& name) {
    for (int i = 0; effectFlagsTable[i].name; ++i)
        if (name == effectFlagsTable[i].name)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(effectFlagsTable[i].flags & 0xffffffffu));
    return std::nullopt;
}

bool LoadEffectsScene::isGroupClass(const std::string& className) {
    const auto& registry = platform::ClassRegistry::shared();
    return registry.respondsToClassOperation(className, multiEffectListOperationName) &&
           !registry.respondsToClassOperation(className, notMultiEffectOperationName);
}

void LoadEffectsScene::handOver() {
    done_ = true;
    std::weak_ptr<EffectsLoadedReceiver> receiver = vc_;
    // The list is copied into the task and the receiver held weakly, so the task needs nothing
    // from the scene when it runs.
    platform::dispatchAsyncMain([receiver, list = effects_] {
        if (auto vc = receiver.lock()) vc->effectsLoaded(list);
    });
}

void LoadEffectsScene::draw() {
    if (done_) return;
    if (!sharedShadersLoaded_) {
        // Every effect made below finds the shared programs.
        Shader::loadSharedShaders();
        sharedShadersLoaded_ = true;
    }
    const std::shared_ptr<ZizivEzereView> view = this->view();
    platform::Size bounds = fallbackBounds_;
    float contentScale = 1;
    if (view) {
        view->setEffectRectForTouches(view->bounds());
        view->setEffectRect(view->bounds());
        bounds = view->bounds().size;
        contentScale = view->contentScaleFactor();
    }
    // Handing over takes a draw of its own, after the progress report of the last step has been
    // queued. An empty table gets here on the first draw.
    if (effectIndex_ >= static_cast<std::int32_t>(entries_.size())) {
        handOver();
        return;
    }
    if (beforeStep_) beforeStep_();
    const bool retina = retinaQuery_ ? retinaQuery_() : (view && view->hasRetinaDisplay());
    const double start = platform::Clock::current().now();
    // Starts anew with every step, so at most one effect is preloaded per draw.
    bool preloaded = false;
    while (effectIndex_ < static_cast<std::int32_t>(entries_.size())) {
        // A quarter of the view, centred: 400 by 800 gives a viewport of 100 by 200 at (150, 300),
        // matching the size set in buildEntry. It is set for each entry, so a viewport changed by
        // the previous effect doesn't carry over.
        glViewport(static_cast<GLint>(3 * bounds.width / 8), static_cast<GLint>(3 * bounds.height / 8),
                   static_cast<GLsizei>(bounds.width / 4), static_cast<GLsizei>(bounds.height / 4));
        const std::string entry = entries_[static_cast<std::size_t>(effectIndex_++)];
        // An entry whose class does not exist is skipped within the step: it did no work, and a
        // step of its own would cost a whole frame of the loading screen.
        if (!buildEntry(entry, bounds, contentScale, retina, preloaded)) continue;
        // Checked after the work, so a step builds at least one effect if any is left, and a slow
        // one may overrun the limit.
        if (platform::Clock::current().now() - start > stepSeconds) break;
    }
    reportProgress();
}

void LoadEffectsScene::reportProgress() const {
    std::weak_ptr<EffectsLoadedReceiver> receiver = vc_;
    platform::dispatchAsyncMain([receiver, done = effectIndex_, entries = static_cast<int>(entries_.size())] {
        if (auto vc = receiver.lock()) vc->effectsLoadingProgress(done, entries);
    });
}

bool LoadEffectsScene::buildEntry(const std::string& entry, platform::Size bounds, float contentScale, bool retina,
                                  bool& preloaded) {
    const Entry parsed = parseEntry(entry);
    const std::string className = resolveClassName(parsed.name);
    auto& registry = platform::ClassRegistry::shared();
    const bool group = !className.empty() && isGroupClass(className);
    // A group class is not created itself: a MultiEffect stands in and receives the class name as
    // its argument.
    std::shared_ptr<Effect> effect =
        className.empty() ? nullptr : registry.createAs<Effect>(group ? "MultiEffect" : className);
    if (!effect) {
        platform::CrashReporter::shared().debugLog("LoadEffectsScene: no effect class " + parsed.name +
                                                   ", entry skipped");
        return false;
    }
    const std::optional<std::string> argument = group ? std::optional<std::string>(className) : parsed.argument;
    effect->setUniqueName(parsed.name);
    effect->setSize({bounds.width / 4, bounds.height / 4});
    effect->setStableSize(bounds);
    effect->setFullSize(bounds);
    effect->setScaleFactor(contentScale);
    effect->setFullScreen(false);
    effect->createShader();
    if (argument)
        effect->setupWithArg(*argument);
    else
        effect->setup();
    if (!preloaded && effect->needsPreload()) {
        effect->preload();
        preloaded = true;
    }
    effect->draw();
    effects_.push_back(effect);
    if (auto multi = std::dynamic_pointer_cast<MultiEffect>(effect))
        multi->addEmbeddable();
    else
        effect->addEmbeddable();
    effect->addEffect();
    // The key is the whole entry, the unique name only the part before the bracket, so "Name(a)"
    // and "Name(b)" are given the same name but different keys.
    effect->setRestoreKey(entry);
    if (const std::optional<std::int32_t> flags = flagsForName(parsed.name)) effect->setFlags(*flags);
    if (retina) effect->setUseRetina(true);
    return true;
}
